#include "dsp/convolution/RealFourierTransform.h"

#include "dsp/convolution/FourLanes.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// X[k] = E[k] + W^k O[k], with E and O (the transforms of the even and odd samples) taken apart
// from Z[k] and the conjugate of Z[half - k]; written once for a float and for lanes of them.
template <typename T>
void joinHalves (T zkr, T zki, T zcr, T zci, T wr, T wi, T& outRe, T& outIm) noexcept
{
    const T er = 0.5f * (zkr + zcr), ei = 0.5f * (zki + zci);
    const T or_ = 0.5f * (zki - zci), oi = -0.5f * (zkr - zcr);
    outRe = er + wr * or_ - wi * oi;
    outIm = ei + wr * oi + wi * or_;
}

// E[k] = (X[k] + conj X[half - k]) / 2 and O[k] = (X[k] - conj X[half - k]) / (2 W^k), then
// Z[k] = E[k] + i O[k].
template <typename T>
void splitHalves (T xr, T xi, T cr, T ci, T wr, T wi, T& outRe, T& outIm) noexcept
{
    const T er = 0.5f * (xr + cr), ei = 0.5f * (xi + ci);
    const T dr = 0.5f * (xr - cr), di = 0.5f * (xi - ci);
    const T or_ = dr * wr - di * wi, oi = dr * wi + di * wr;
    outRe = er - oi;
    outIm = ei + or_;
}

// a, b = a + w b, a - w b, as one butterfly of a radix-2 pass: the product first, then the sums.
inline void butterfly (fourLanes::Lanes& ar,
                       fourLanes::Lanes& ai,
                       fourLanes::Lanes& br,
                       fourLanes::Lanes& bi,
                       fourLanes::Lanes wr,
                       fourLanes::Lanes wi) noexcept
{
    const fourLanes::Lanes vr = br * wr - bi * wi;
    const fourLanes::Lanes vi = br * wi + bi * wr;
    br = ar - vr;
    bi = ai - vi;
    ar = ar + vr;
    ai = ai + vi;
}

fourLanes::Lanes reversed (fourLanes::Lanes lanes) noexcept
{
    return __builtin_shufflevector (lanes, lanes, 3, 2, 1, 0);
}
} // namespace

RealFourierTransform::RealFourierTransform (int sizeToUse)
    : size (sizeToUse),
      half (sizeToUse / 2),
      bitReversed (static_cast<size_t> (half)),
      halfCos (static_cast<size_t> (half / 2)),
      halfSin (static_cast<size_t> (half / 2)),
      splitCos (static_cast<size_t> (half + 1)),
      splitSin (static_cast<size_t> (half + 1)),
      stageCos (static_cast<size_t> (std::max (0, half - fourLanes::width))),
      stageSin (stageCos.size()),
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
    // The twiddles of the pass whose butterflies span s samples start at s - 4: 4, then 8, ...
    for (int span = fourLanes::width; span < half; span <<= 1)
        for (int j = 0; j < span; ++j)
        {
            const int t = j * (half / (2 * span));
            stageCos[static_cast<size_t> (span - fourLanes::width + j)] = halfCos[static_cast<size_t> (t)];
            stageSin[static_cast<size_t> (span - fourLanes::width + j)] = halfSin[static_cast<size_t> (t)];
        }
    for (int k = 0; k <= half; ++k)
    {
        splitCos[static_cast<size_t> (k)] = static_cast<float> (std::cos (twoPi * k / size));
        splitSin[static_cast<size_t> (k)] = static_cast<float> (-std::sin (twoPi * k / size));
    }
}

// The transform of two points (a size of 4), whose one butterfly does not fill the lanes.
void RealFourierTransform::transformShort (float direction) noexcept
{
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

void RealFourierTransform::transformHalf (bool inverseDirection) noexcept
{
    using namespace fourLanes;
    const float direction = inverseDirection ? -1.0f : 1.0f;
    float* re = zr.data();
    float* im = zi.data();

    if (half < width)
    {
        transformShort (direction);
        return;
    }

    // The two first passes together on each run of four points, the butterflies' partners
    // brought side by side: a - v is taken as a + (-1) v, which rounds alike.
    {
        const float c0 = halfCos[0], s0 = direction * halfSin[0];
        const float c1 = halfCos[static_cast<size_t> (half / 4)],
                    s1 = direction * halfSin[static_cast<size_t> (half / 4)];
        const Lanes firstCos = broadcast (c0), firstSin = broadcast (s0);
        const Lanes firstSign { 1.0f, -1.0f, 1.0f, -1.0f };
        const Lanes secondCos { c0, c1, c0, c1 }, secondSin { s0, s1, s0, s1 };
        const Lanes secondSign { 1.0f, 1.0f, -1.0f, -1.0f };
        for (int start = 0; start < half; start += width)
        {
            Lanes r = load (re + start), m = load (im + start);
            {
                const Lanes ar = __builtin_shufflevector (r, r, 0, 0, 2, 2);
                const Lanes ai = __builtin_shufflevector (m, m, 0, 0, 2, 2);
                const Lanes br = __builtin_shufflevector (r, r, 1, 1, 3, 3);
                const Lanes bi = __builtin_shufflevector (m, m, 1, 1, 3, 3);
                r = ar + firstSign * (br * firstCos - bi * firstSin);
                m = ai + firstSign * (br * firstSin + bi * firstCos);
            }
            {
                const Lanes ar = __builtin_shufflevector (r, r, 0, 1, 0, 1);
                const Lanes ai = __builtin_shufflevector (m, m, 0, 1, 0, 1);
                const Lanes br = __builtin_shufflevector (r, r, 2, 3, 2, 3);
                const Lanes bi = __builtin_shufflevector (m, m, 2, 3, 2, 3);
                r = ar + secondSign * (br * secondCos - bi * secondSin);
                m = ai + secondSign * (br * secondSin + bi * secondCos);
            }
            store (re + start, r);
            store (im + start, m);
        }
    }

    // The rest four butterflies at a time, with each pass's twiddles side by side; every lane
    // computes what the passes above do for one butterfly. Two passes run together on each four
    // runs of points they share, so the data is loaded and stored once for both.
    const Lanes sign = broadcast (direction);
    int span = width;
    for (; 4 * span <= half; span *= 4)
    {
        const float* firstCos = stageCos.data() + (span - width);
        const float* firstSin = stageSin.data() + (span - width);
        const float* secondCos = stageCos.data() + (2 * span - width);
        const float* secondSin = stageSin.data() + (2 * span - width);
        for (int start = 0; start < half; start += 4 * span)
        {
            for (int j = 0; j < span; j += width)
            {
                float* r = re + start + j;
                float* m = im + start + j;
                Lanes r0 = load (r), m0 = load (m), r1 = load (r + span), m1 = load (m + span);
                Lanes r2 = load (r + 2 * span), m2 = load (m + 2 * span);
                Lanes r3 = load (r + 3 * span), m3 = load (m + 3 * span);
                const Lanes wr = load (firstCos + j), wi = sign * load (firstSin + j);
                butterfly (r0, m0, r1, m1, wr, wi);
                butterfly (r2, m2, r3, m3, wr, wi);
                butterfly (r0, m0, r2, m2, load (secondCos + j), sign * load (secondSin + j));
                butterfly (r1, m1, r3, m3, load (secondCos + span + j), sign * load (secondSin + span + j));
                store (r, r0);
                store (m, m0);
                store (r + span, r1);
                store (m + span, m1);
                store (r + 2 * span, r2);
                store (m + 2 * span, m2);
                store (r + 3 * span, r3);
                store (m + 3 * span, m3);
            }
        }
    }
    if (2 * span <= half)
    {
        const float* cosines = stageCos.data() + (span - width);
        const float* sines = stageSin.data() + (span - width);
        for (int start = 0; start < half; start += 2 * span)
        {
            for (int j = 0; j < span; j += width)
            {
                float* r = re + start + j;
                float* m = im + start + j;
                Lanes r0 = load (r), m0 = load (m), r1 = load (r + span), m1 = load (m + span);
                butterfly (r0, m0, r1, m1, load (cosines + j), sign * load (sines + j));
                store (r, r0);
                store (m, m0);
                store (r + span, r1);
                store (m + span, m1);
            }
        }
    }
}

void RealFourierTransform::forward (const float* x, float* re, float* im) noexcept
{
    using namespace fourLanes;
    // The even samples as the real part, the odd ones as the imaginary part, in bit-reversed
    // order as the passes want them.
    for (int n = 0; n < half; ++n)
    {
        const int from = bitReversed[static_cast<size_t> (n)];
        zr[static_cast<size_t> (n)] = x[2 * from];
        zi[static_cast<size_t> (n)] = x[2 * from + 1];
    }
    transformHalf (false);

    const float* z = zr.data();
    const float* y = zi.data();
    joinHalves (z[0], y[0], z[0], -y[0], splitCos[0], splitSin[0], re[0], im[0]);
    int k = 1;
    for (; k + width <= half; k += width)
    {
        const int c = half - k - (width - 1);
        Lanes outRe, outIm;
        joinHalves (load (z + k),
                    load (y + k),
                    reversed (load (z + c)),
                    -reversed (load (y + c)),
                    load (splitCos.data() + k),
                    load (splitSin.data() + k),
                    outRe,
                    outIm);
        store (re + k, outRe);
        store (im + k, outIm);
    }
    for (; k <= half; ++k)
    {
        const int a = k % half;
        const int b = (half - k) % half;
        joinHalves (z[a],
                    y[a],
                    z[b],
                    -y[b],
                    splitCos[static_cast<size_t> (k)],
                    splitSin[static_cast<size_t> (k)],
                    re[k],
                    im[k]);
    }
}

void RealFourierTransform::inverse (const float* re, const float* im, float* x) noexcept
{
    using namespace fourLanes;
    // Z is stored in bit-reversed order, as the passes want it; its inverse holds the even
    // samples in the real part and the odd ones in the imaginary part.
    const int* order = bitReversed.data();
    float* z = zr.data();
    float* y = zi.data();
    splitHalves (re[0], im[0], re[half], -im[half], splitCos[0], -splitSin[0], z[order[0]], y[order[0]]);
    int k = 1;
    for (; k + width <= half; k += width)
    {
        const int c = half - k - (width - 1);
        Lanes outRe, outIm;
        splitHalves (load (re + k),
                     load (im + k),
                     reversed (load (re + c)),
                     -reversed (load (im + c)),
                     load (splitCos.data() + k),
                     -load (splitSin.data() + k),
                     outRe,
                     outIm);
        for (int lane = 0; lane < width; ++lane)
        {
            z[order[k + lane]] = outRe[lane];
            y[order[k + lane]] = outIm[lane];
        }
    }
    for (; k < half; ++k)
        splitHalves (re[k],
                     im[k],
                     re[half - k],
                     -im[half - k],
                     splitCos[static_cast<size_t> (k)],
                     -splitSin[static_cast<size_t> (k)],
                     z[order[k]],
                     y[order[k]]);
    transformHalf (true);

    const float scale = 1.0f / static_cast<float> (half);
    int n = 0;
    for (; n + width <= half; n += width)
    {
        const Lanes evens = load (z + n) * scale, odds = load (y + n) * scale;
        store (x + 2 * n, __builtin_shufflevector (evens, odds, 0, 4, 1, 5));
        store (x + 2 * n + width, __builtin_shufflevector (evens, odds, 2, 6, 3, 7));
    }
    for (; n < half; ++n)
    {
        x[2 * n] = z[n] * scale;
        x[2 * n + 1] = y[n] * scale;
    }
}
} // namespace morvak::dsp
