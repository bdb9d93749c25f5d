#pragma once

// How the editor's timer turns published levels and parameter values into film-strip frames.
// A host or a broken signal can publish anything: values below 0, above 1 or NaN are limited
// before they pick a frame.
namespace MeterFrames
{
// The level limited to 0..1; NaN gives 0.
float clampLevel (float level) noexcept;

// The frame of a strip of frameCount frames for a level: (frames - 1) x level rounded half away
// from zero, limited to the strip.
int frameForLevel (float level, int frameCount) noexcept;

// The lit LED of the amplifier-profile strip for an "ampProfile" value of 1..9.
int ampProfileFrame (float profileValue, int frameCount) noexcept;
} // namespace MeterFrames
