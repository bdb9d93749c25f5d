#pragma once

#include <vector>

namespace morvak::dsp
{
// The discrete Fourier transform of a real signal of a power-of-two length, with the spectrum in
// separate real and imaginary arrays of size / 2 + 1 bins. It runs as a complex transform of half
// the length (radix 2, four butterflies at a time, tables made up front) and allocates nothing once constructed, whatever the
// size: the framework's transforms of more than 128 points may allocate scratch memory as they
// run, which the audio thread must never do.
class RealFourierTransform
{
public:
    // size: a power of two, at least 4. Allocates.
    explicit RealFourierTransform (int size);

    int getSize() const noexcept { return size; }

    // x: size samples; re, im: size / 2 + 1 bins each.
    void forward (const float* x, float* re, float* im) noexcept;

    // The inverse of forward: re and im (size / 2 + 1 bins of a real signal's spectrum) to size
    // samples, scaled so that inverse (forward (x)) is x.
    void inverse (const float* re, const float* im, float* x) noexcept;

private:
    void transformHalf (bool inverseDirection) noexcept;
    void transformShort (float direction) noexcept;

    const int size;
    const int half;
    std::vector<int> bitReversed;          // of the half-size transform
    std::vector<float> halfCos, halfSin;   // e^(-2 pi i t / half), t < half / 2
    std::vector<float> splitCos, splitSin; // e^(-2 pi i k / size), k <= half
    std::vector<float> stageCos, stageSin; // halfCos, halfSin as each pass of 8 points or more reads them
    std::vector<float> zr, zi;             // the half-size transform's data
};
} // namespace morvak::dsp
