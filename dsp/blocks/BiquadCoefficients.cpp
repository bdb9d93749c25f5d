/*
 * Designs filter sections for Biquad from a frequency, a q or slope, and a gain. Each design takes
 * the cosine and sine of its angle, derives a bandwidth term from the sine, and passes six raw
 * coefficients through normalised. The functions share no state, so a design depends on its
 * arguments alone.
 */
#include "dsp/blocks/BiquadCoefficients.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586476925;

struct Angle
{
    double cosine;
    double sine;
};

Angle angleOf (double frequency, double sampleRate)
{
    // The cap keeps the angle below pi: at 48000 Hz it is 23520 Hz, or 0.98 pi. At pi itself the
    // sine and alpha would be 0, putting the poles on the unit circle.
    const auto w0 = twoPi * std::min (frequency, 0.49 * sampleRate) / sampleRate;
    return { std::cos (w0), std::sin (w0) };
}

BiquadCoefficients normalised (double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Biquad::process has no a0 term, so the division happens once here; a1 and a2 keep their
    // signs because process subtracts them.
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

// The floors that keep a design away from a degenerate section.
double atLeast (double frequency, double lowest)
{
    return std::max (frequency, lowest);
}

double limitedQ (double q)
{
    // Keeps alpha finite, since q is a divisor; a zero or negative q becomes 0.05.
    return std::max (q, 0.05);
}

double shelfAmplitude (double gainDb)
{
    // Dividing by 40 instead of 20 gives the square root of the linear gain: 12 dB gives about 2,
    // and the designs apply it twice to reach about 4.
    return std::pow (10.0, gainDb / 40.0);
}

double shelfAlpha (double sine, double amplitude, double slope)
{
    // A slope above 0 and up to 1 keeps the root's argument at 2 or more; a steeper slope with a
    // large gain can make it negative, which gives NaN.
    return sine / 2.0 * std::sqrt ((amplitude + 1.0 / amplitude) * (1.0 / slope - 1.0) + 2.0);
}
} // namespace

BiquadCoefficients BiquadCoefficients::lowPass (double frequency, double q, double sampleRate)
{
    const auto [c, s] = angleOf (atLeast (frequency, 10.0), sampleRate);
    const auto alpha = s / (2.0 * limitedQ (q));
    return normalised ((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::highPass (double frequency, double q, double sampleRate)
{
    const auto [c, s] = angleOf (atLeast (frequency, 5.0), sampleRate);
    const auto alpha = s / (2.0 * limitedQ (q));
    return normalised ((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::bandPass (double frequency, double q, double sampleRate)
{
    const auto [c, s] = angleOf (frequency, sampleRate);
    // Here q is used without a floor, so it must be above 0.
    const auto alpha = s / (2.0 * q);
    return normalised (alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::peaking (double frequency, double q, double gainDb, double sampleRate)
{
    const auto [c, s] = angleOf (atLeast (frequency, 10.0), sampleRate);
    const auto alpha = s / (2.0 * limitedQ (q));
    const auto amplitude = shelfAmplitude (gainDb);
    // At 0 dB the amplitude is 1 and numerator equals denominator, so the section passes its input
    // unchanged.
    return normalised (1.0 + alpha * amplitude,
                       -2.0 * c,
                       1.0 - alpha * amplitude,
                       1.0 + alpha / amplitude,
                       -2.0 * c,
                       1.0 - alpha / amplitude);
}

BiquadCoefficients BiquadCoefficients::lowShelf (double frequency, double slope, double gainDb, double sampleRate)
{
    const auto [c, s] = angleOf (frequency, sampleRate);
    const auto a = shelfAmplitude (gainDb);
    const auto twoRootAAlpha = 2.0 * std::sqrt (a) * shelfAlpha (s, a, slope);
    // At 0 Hz the sums are 4a^2(1 - c) over 4(1 - c), a gain of a squared, which is the full
    // gainDb; at half the sample rate the gain is 1.
    return normalised (a * ((a + 1.0) - (a - 1.0) * c + twoRootAAlpha),
                       2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                       a * ((a + 1.0) - (a - 1.0) * c - twoRootAAlpha),
                       (a + 1.0) + (a - 1.0) * c + twoRootAAlpha,
                       -2.0 * ((a - 1.0) + (a + 1.0) * c),
                       (a + 1.0) + (a - 1.0) * c - twoRootAAlpha);
}

BiquadCoefficients BiquadCoefficients::highShelf (double frequency, double slope, double gainDb, double sampleRate)
{
    const auto [c, s] = angleOf (frequency, sampleRate);
    const auto a = shelfAmplitude (gainDb);
    const auto twoRootAAlpha = 2.0 * std::sqrt (a) * shelfAlpha (s, a, slope);
    // The low shelf mirrored in frequency: the sign of c and of both middle coefficients is
    // flipped.
    return normalised (a * ((a + 1.0) + (a - 1.0) * c + twoRootAAlpha),
                       -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                       a * ((a + 1.0) + (a - 1.0) * c - twoRootAAlpha),
                       (a + 1.0) - (a - 1.0) * c + twoRootAAlpha,
                       2.0 * ((a - 1.0) - (a + 1.0) * c),
                       (a + 1.0) - (a - 1.0) * c - twoRootAAlpha);
}
} // namespace morvak::dsp
