#pragma once

// The tuner's slide-in: from design y -180 (just above the canvas) down to design y 520 in
// 280 ms with a quartic ease-out. There is no slide-out; the tuner is hidden at once.
namespace TunerSlide
{
constexpr double durationMs = 280.0;
constexpr int designX = 100;
constexpr int designWidth = 1800;
constexpr int designHeight = 180;
constexpr int restingDesignY = 520;

// Slide progress 0..1 after elapsedMs (negative gives 0).
double progressAfter (double elapsedMs) noexcept;

// The tuner's design y after elapsedMs.
int designYAfter (double elapsedMs) noexcept;
} // namespace TunerSlide
