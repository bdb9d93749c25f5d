#include "dsp/convolution/RealFourierTransform.h"

#include <cmath>
#include <utility>

namespace morvak::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
}

RealFourierTransform::RealFourierTransform (int sizeToUse)
    : size (sizeToUse),
      half (sizeToUse / 2),
      bitReversed (static_cast<size_t> (half)),
      halfCos (static_cast<size_t> (half / 2)),
      halfSin (static_cast<size_t> (half / 2)),
      splitCos (static_cast<size_t> (half + 1)),
      splitSin (static_cast<size_t> (half + 1)),
      zr (static_cast<size_t> (half)),
      zi (static_cast<size_t> (half))
{
    int bits = 0;
    while ((1 << bits) < half)
        ++bits;
    for (int n = 0; n < half; ++n)
    {
        int reversed = 0;
        for (int b = 0; b < bits; ++b)
            reversed |= ((n >> b) & 1) << (bits - 1 - b);
        bitReversed[static_cast<size_t> (n)] = reversed;
    }
    for (int t = 0; t < half / 2; ++t)
    {
        halfCos[static_cast<size_t> (t)] = static_cast<float> (std::cos (twoPi * t / half));
        halfSin[static_cast<size_t> (t)] = static_cast<float> (-std::sin (twoPi * t / half));
    }
    for (int k = 0; k <= half; ++k)
    {
        splitCos[static_cast<size_t> (k)] = static_cast<float> (std::cos (twoPi * k / size));
        splitSin[static_cast<size_t> (k)] = static_cast<float> (-std::sin (twoPi * k / size));
    }
}

void RealFourierTransform::transformHalf (bool inverseDirection) noexcept
{
    for (int n = 0; n < half; ++n)
    {
        const int m = bitReversed[static_cast<size_t> (n)];
        if (m > n)
        {
            std::swap (zr[static_cast<size_t> (n)], zr[static_cast<size_t> (m)]);
            std::swap (zi[static_cast<size_t> (n)], zi[static_cast<size_t> (m)]);
        }
    }

    const float direction = inverseDirection ? -1.0f : 1.0f;
    float* re = zr.data();
    float* im = zi.data();
    for (int length = 2; length <= half; length <<= 1)
    {
        const int step = half / length;
        const int span = length / 2;
        for (int start = 0; start < half; start += length)
        {
            for (int j = 0; j < span; ++j)
            {
                const float wr = halfCos[static_cast<size_t> (j * step)];
                const float wi = direction * halfSin[static_cast<size_t> (j * step)];
                const int a = start + j;
                const int b = a + span;
                const float vr = re[b] * wr - im[b] * wi;
                const float vi = re[b] * wi + im[b] * wr;
                re[b] = re[a] - vr;
                im[b] = im[a] - vi;
                re[a] += vr;
                im[a] += vi;
            }
        }
    }
}

void RealFourierTransform::forward (const float* x, float* re, float* im) noexcept
{
    // The even samples as the real part, the odd ones as the imaginary part.
    for (int n = 0; n < half; ++n)
    {
        zr[static_cast<size_t> (n)] = x[2 * n];
        zi[static_cast<size_t> (n)] = x[2 * n + 1];
    }
    transformHalf (false);

    // X[k] = E[k] + W^k O[k], with E and O (the transforms of the even and odd samples) taken
    // apart from Z[k] and the conjugate of Z[half - k].
    for (int k = 0; k <= half; ++k)
    {
        const int a = k % half;
        const int b = (half - k) % half;
        const float zkr = zr[static_cast<size_t> (a)], zki = zi[static_cast<size_t> (a)];
        const float zcr = zr[static_cast<size_t> (b)], zci = -zi[static_cast<size_t> (b)];
        const float er = 0.5f * (zkr + zcr), ei = 0.5f * (zki + zci);
        const float or_ = 0.5f * (zki - zci), oi = -0.5f * (zkr - zcr);
        const float wr = splitCos[static_cast<size_t> (k)], wi = splitSin[static_cast<size_t> (k)];
        re[k] = er + wr * or_ - wi * oi;
        im[k] = ei + wr * oi + wi * or_;
    }
}

void RealFourierTransform::inverse (const float* re, const float* im, float* x) noexcept
{
    // E[k] = (X[k] + conj X[half - k]) / 2 and O[k] = (X[k] - conj X[half - k]) / (2 W^k), then
    // Z[k] = E[k] + i O[k], whose inverse holds the even and odd samples.
    for (int k = 0; k < half; ++k)
    {
        const float xr = re[k], xi = im[k];
        const float cr = re[half - k], ci = -im[half - k];
        const float er = 0.5f * (xr + cr), ei = 0.5f * (xi + ci);
        const float dr = 0.5f * (xr - cr), di = 0.5f * (xi - ci);
        const float wr = splitCos[static_cast<size_t> (k)], wi = -splitSin[static_cast<size_t> (k)];
        const float or_ = dr * wr - di * wi, oi = dr * wi + di * wr;
        zr[static_cast<size_t> (k)] = er - oi;
        zi[static_cast<size_t> (k)] = ei + or_;
    }
    transformHalf (true);

    const float scale = 1.0f / static_cast<float> (half);
    for (int n = 0; n < half; ++n)
    {
        x[2 * n] = zr[static_cast<size_t> (n)] * scale;
        x[2 * n + 1] = zi[static_cast<size_t> (n)] * scale;
    }
}
} // namespace morvak::dsp
