#pragma once

// The tuner display's own data, compiled in beside (not into) the named resource lookup: its
// faceplate picture and its seven-segment display typeface.
namespace TunerData
{
extern const unsigned char tunerFaceplatePng[];
extern const int tunerFaceplatePngSize;
extern const unsigned char tunerDisplayTtf[];
extern const int tunerDisplayTtfSize;
} // namespace TunerData
