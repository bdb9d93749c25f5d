/*
 * Feeds impulses, noise, chords and synthetic notes to the pitch shifter and checks its delay,
 * pitch accuracy, peak level, step size and handling of sample rates. The signal tests prepare a
 * fresh engine, request a shift and then push samples through one at a time, by processSample for
 * mono or processFrame for stereo. The pitch tests share one path: a table of PitchCase values
 * feeds makeSignal, its signal runs through a new engine for each shift, and the strongest
 * spectral peak after a settling time is compared with the expected frequency.
 */
#include "dsp/pitch/PitchShifterEngine.h"
#include "tests/dsp/pitch/SpectrumPeak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace morvak::dsp
{
namespace
{

constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

// ---------------------------------------------------------------------------------------------
// At 0 semitones the engine is a plain delay of one hop, four samples and the default period.

struct DelayCase
{
    double sampleRate;
    // May be fractional, in which case the test expects the impulse to be split over two
    // neighbouring samples.
    double realDelay; // samples
};

class PitchShifterEngineDelay : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P (PitchShifterEngineDelay, ImpulseComesOutAtTheRealDelay)
{
    const auto [rate, delay] = GetParam();
    PitchShifterEngine engine;
    engine.prepare (rate, 1);
    engine.requestSemitones (0);

    // The 64 extra samples let the loop below also catch stray output after the impulse.
    const int length = static_cast<int> (delay) + 64;
    std::vector<float> out (static_cast<std::size_t> (length));
    for (int i = 0; i < length; ++i)
        out[static_cast<std::size_t> (i)] = engine.processSample (i == 0 ? 1.0f : 0.0f);

    // Linear interpolation shares the impulse by distance: a delay of 1150.4 gives 0.6 at sample
    // 1150, 0.4 at 1151 and zero elsewhere. Whole delays need no interpolation and are compared
    // exactly; fractional ones get a small tolerance for rounded weights.
    const auto whole = static_cast<int> (delay);
    const double fraction = delay - whole;
    for (int i = 0; i < length; ++i)
    {
        double expected = 0.0;
        if (i == whole)
            expected = 1.0 - fraction;
        else if (i == whole + 1)
            expected = fraction;
        if (fraction == 0.0)
            EXPECT_EQ (out[static_cast<std::size_t> (i)], static_cast<float> (expected)) << "sample " << i;
        else
            EXPECT_NEAR (out[static_cast<std::size_t> (i)], expected, 1e-6) << "sample " << i;
    }
    // The latency the engine reports is a separate figure from the delay measured above: four
    // samples at each of these rates, against a delay of more than a thousand.
    EXPECT_EQ (engine.getLatencySamples(), 4);
}

INSTANTIATE_TEST_SUITE_P (Rates,
                          PitchShifterEngineDelay,
                          ::testing::Values (DelayCase { 44100.0, 1150.4 },
                                             DelayCase { 48000.0, 1252.0 },
                                             DelayCase { 96000.0, 2500.0 }),
                          [] (const ::testing::TestParamInfo<DelayCase>& rateCase)
                          { return "At" + std::to_string (std::lround (rateCase.param.sampleRate)); });

TEST (PitchShifterEngine, ZeroSemitonesNeverJumpsEvenOnAttacks)
{
    // Bursts of noise and low tones raise onset and note events; at ratio 1 none may move a head.
    PitchShifterEngine engine;
    engine.prepare (48000.0, 2);
    engine.requestSemitones (0);

    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const int length = 48000;
    std::vector<float> left (length), right (length);
    for (int i = 0; i < length; ++i)
    {
        // Tone and noise alternate every 6000 samples, starting with tone. Each stretch is longer
        // than the delay of 1252 samples, so the output gets to play the inside of a stretch and
        // not just its edges.
        const bool burst = (i / 6000) % 2 == 1;
        const float tone = 0.5f * static_cast<float> (std::sin (twoPi * 98.0 * i / 48000.0));
        left[static_cast<std::size_t> (i)] = burst ? noise (random) : tone;
        // The tone is inverted on the right and the noise is drawn separately for each side, so
        // swapped or mixed channels would fail the comparison. During the tone the sum of both
        // sides is zero.
        right[static_cast<std::size_t> (i)] = burst ? 0.5f * noise (random) : -tone;
    }

    // The delay listed for 48000 Hz in the table above. It is a whole number, so the output can be
    // compared exactly, and a read head that moved would show up as a mismatch.
    const int delay = 1252;
    for (int i = 0; i < length; ++i)
    {
        // processFrame writes its result over its arguments, so it gets copies; the originals are
        // needed later as the expected output.
        float l = left[static_cast<std::size_t> (i)];
        float r = right[static_cast<std::size_t> (i)];
        engine.processFrame (l, r);
        const float expectedLeft = i >= delay ? left[static_cast<std::size_t> (i - delay)] : 0.0f;
        const float expectedRight = i >= delay ? right[static_cast<std::size_t> (i - delay)] : 0.0f;
        ASSERT_EQ (l, expectedLeft) << "sample " << i;
        ASSERT_EQ (r, expectedRight) << "sample " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Pitch accuracy: the fundamental of the shifted output, measured after the tracker has settled.

enum class Waveform
{
    // The values index the name arrays in operator<< and pitchCaseName, so order and length must
    // match in all three places.
    sine,
    sawtooth,
    pluckedString
};

struct PitchCase
{
    double sampleRate;
    Waveform waveform;
    double frequency;
};

// GoogleTest uses this to print the parameter of a failed case.
std::ostream& operator<< (std::ostream& stream, const PitchCase& c)
{
    const char* names[] = { "sine ", "sawtooth ", "plucked string " };
    return stream << names[static_cast<int> (c.waveform)] << c.frequency << " Hz at " << c.sampleRate << " Hz";
}

// Sine, or a sawtooth made of its harmonics below 5 kHz (amplitudes 1/k), with peak near 0.5; or a
// string plucked near the bridge, whose harmonics below 5 kHz start bright and die away faster the
// higher they are.
std::vector<float> makeSignal (const PitchCase& c, int length)
{
    // 110 Hz gives 45 harmonics. With all of them below 5 kHz, even a shift up an octave stays
    // below 10 kHz, well under half of the lowest rate tested.
    const int harmonics = c.waveform == Waveform::sine ? 1 : static_cast<int> (5000.0 / c.frequency);
    const bool plucked = c.waveform == Waveform::pluckedString;
    constexpr double pluckPosition = 0.15;
    std::vector<std::complex<double>> rotation, phasor;
    std::vector<double> amplitude;
    for (int k = 1; k <= harmonics; ++k)
    {
        // The time in which a harmonic falls to 1/e. For a 55 Hz string the first takes about 1.05
        // s and the 40th, at 2200 Hz, about 0.18 s.
        const double decaySeconds = 1.2 / (1.0 + k * c.frequency / 400.0);
        const double decay = plucked ? std::exp (-1.0 / (decaySeconds * c.sampleRate)) : 1.0;
        // One complex multiplication per sample both turns the phasor by the harmonic's angle and
        // shrinks it by its decay, which spares a sine call per harmonic. Phasors start at 1 + 0i,
        // so their imaginary parts, and with them the signal, start at zero.
        rotation.push_back (std::polar (decay, twoPi * k * c.frequency / c.sampleRate));
        phasor.emplace_back (1.0, 0.0);
        // The pluck position weights the harmonics: the first three get about 0.454, 0.405 and
        // 0.329, and the 20th almost nothing. The fundamental must stay the strongest, because the
        // strongest peak of the output is compared with the shifted fundamental.
        amplitude.push_back ((plucked ? std::sin (k * juce::MathConstants<double>::pi * pluckPosition) : 1.0) / k);
    }
    // A full sawtooth sum peaks near pi / 2, so 0.3 brings it to about 0.47.
    const double scale = c.waveform == Waveform::sine ? 0.5 : (plucked ? 0.5 : 0.3);
    std::vector<float> signal (static_cast<std::size_t> (length));
    for (auto& sample : signal)
    {
        double value = 0.0;
        for (std::size_t k = 0; k < phasor.size(); ++k)
        {
            value += phasor[k].imag() * amplitude[k];
            phasor[k] *= rotation[k];
        }
        sample = static_cast<float> (scale * value);
    }
    return signal;
}

// The fundamental of the output, shifted by each of the shifts, after the tracker has settled;
// anything but a sine runs through the linked stereo form, with a quieter copy on the right.
void expectShiftedFundamentals (const PitchCase& c, std::initializer_list<int> shifts, double lowestHz)
{
    // The first 0.3 s are processed but not measured. The window is the largest power of two
    // within 0.75 s: 32768 samples at 48000 Hz, where the limit is 36000. The input is exactly as
    // long as both together, so the measurement ends on its last sample.
    const auto settle = static_cast<int> (0.3 * c.sampleRate);
    int window = 1;
    while (window * 2 <= static_cast<int> (0.75 * c.sampleRate))
        window *= 2;
    const std::vector<float> input = makeSignal (c, settle + window);

    const bool linked = c.waveform != Waveform::sine;
    for (const int shift : shifts)
    {
        SCOPED_TRACE (::testing::Message() << "shift " << shift);
        PitchShifterEngine engine;
        engine.prepare (c.sampleRate, linked ? 2 : 1);
        engine.requestSemitones (shift);

        std::vector<float> output (input.size());
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            // Only the left output is measured; the right one is dropped.
            if (linked)
            {
                float left = input[i], right = 0.5f * input[i];
                engine.processFrame (left, right);
                output[i] = left;
            }
            else
            {
                output[i] = engine.processSample (input[i]);
            }
        }

        const double target = c.frequency * std::pow (2.0, shift / 12.0);
        const double measured = test::strongestPeakHz (output.data() + settle, window, c.sampleRate, lowestHz);
        // Five cents is a frequency ratio of about 1.0029, or 1.3 Hz at 440 Hz.
        EXPECT_NEAR (test::centsBetween (measured, target), 0.0, 5.0) << "measured " << measured << " Hz";
    }
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so
// frequencies are rounded: 82.41 becomes Sine82HzAt44100. Two frequencies of one waveform that
// round to the same number would clash.
std::string pitchCaseName (const ::testing::TestParamInfo<PitchCase>& info)
{
    const PitchCase& c = info.param;
    const char* names[] = { "Sine", "Sawtooth", "PluckedString" };
    return std::string (names[static_cast<int> (c.waveform)]) + std::to_string (std::lround (c.frequency)) + "HzAt"
           + std::to_string (std::lround (c.sampleRate));
}

class PitchShifterEngineAccuracy : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (PitchShifterEngineAccuracy, FundamentalWithinFiveCents)
{
    // The search floor of 20 Hz lies below the lowest target, 82.41 Hz an octave down, which is
    // 41.2 Hz.
    expectShiftedFundamentals (GetParam(), { -12, -7, -5, -1, 1, 5, 7, 12 }, 20.0);
}

// Seven signals at three rates make 21 cases, each run with eight shifts.
std::vector<PitchCase> pitchCases()
{
    std::vector<PitchCase> cases;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const double frequency : { 82.41, 146.83, 261.63, 493.88, 880.0 })
            cases.push_back ({ rate, Waveform::sine, frequency });
        for (const double frequency : { 110.0, 220.0 })
            cases.push_back ({ rate, Waveform::sawtooth, frequency });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Table, PitchShifterEngineAccuracy, ::testing::ValuesIn (pitchCases()), pitchCaseName);

// Bright low notes, where the high band carries a burst of harmonics on every cycle: E1, A1, B1
// and D2 of basses, baritones and seven-strings, shifted the ways their players shift.
class PitchShifterEngineLowNoteAccuracy : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (PitchShifterEngineLowNoteAccuracy, FundamentalWithinFiveCents)
{
    // An octave below 41.2 Hz is 20.6 Hz, so the search has to start lower than in the test above.
    expectShiftedFundamentals (GetParam(), { -12, -5, -2, 7 }, 15.0);
}

// Three rates, two waveforms and four notes make 24 cases.
std::vector<PitchCase> lowNoteCases()
{
    std::vector<PitchCase> cases;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const Waveform waveform : { Waveform::sawtooth, Waveform::pluckedString })
            for (const double frequency : { 41.2, 55.0, 61.74, 73.42 })
                cases.push_back ({ rate, waveform, frequency });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Table,
                          PitchShifterEngineLowNoteAccuracy,
                          ::testing::ValuesIn (lowNoteCases()),
                          pitchCaseName);

// ---------------------------------------------------------------------------------------------
// Splices: a jump crossfades two interpolated reads, so the output stays within the input's peak
// and its sample-to-sample step within that of the shifted signal plus the crossfade's own slope.

TEST (PitchShifterEngine, SplicesStayBoundedAndNeverExceedTheInputPeak)
{
    const double rate = 48000.0;
    const std::array<double, 2> frequencies { 196.0, 246.94 }; // a chord: no single period fits
    const std::array<double, 2> amplitudes { 0.45, 0.35 };
    const int hop = 96;

    for (const int shift : { -12, -5, 7, 12 })
    {
        SCOPED_TRACE (::testing::Message() << "shift " << shift);
        PitchShifterEngine engine;
        engine.prepare (rate, 1);
        engine.requestSemitones (shift);
        const double ratio = std::pow (2.0, shift / 12.0);

        double slope = 0.0;
        for (std::size_t k = 0; k < frequencies.size(); ++k)
            slope += amplitudes[k] * twoPi * ratio * frequencies[k] / rate;
        const double peak = amplitudes[0] + amplitudes[1];
        // The two reads of a crossfade can differ by up to twice the peak, and pi / (2 * hop) is
        // the steepest slope of a raised-cosine fade lasting one hop. With a peak of 0.8 and a hop
        // of 96 the fade adds about 0.026 per sample; an octave up, the signal's own slope adds
        // about 0.046.
        const double stepBound = slope + 2.0 * peak * juce::MathConstants<double>::pi / (2.0 * hop);

        float previous = 0.0f;
        float inputPeak = 0.0f;
        float outputPeak = 0.0f;
        double largestStep = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            double x = 0.0;
            for (std::size_t k = 0; k < frequencies.size(); ++k)
                x += amplitudes[k] * std::sin (twoPi * frequencies[k] * i / rate);
            const float out = engine.processSample (static_cast<float> (x));
            // Measured on the float the engine receives, since the two sines need not reach their
            // summed peak of 0.8 together.
            inputPeak = std::max (inputPeak, std::abs (static_cast<float> (x)));
            outputPeak = std::max (outputPeak, std::abs (out));
            largestStep = std::max (largestStep, static_cast<double> (std::abs (out - previous)));
            previous = out;
        }
        // The margin only covers rounding; crossfade weights adding up to clearly more than 1
        // would break it.
        EXPECT_LE (outputPeak, inputPeak * (1.0f + 1e-6f));
        EXPECT_LE (largestStep, stepBound * 1.01);
    }
}

TEST (PitchShifterEngine, NoiseWithChangingShiftsNeverExceedsTheInputPeak)
{
    PitchShifterEngine engine;
    engine.prepare (44100.0, 2);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-0.8f, 0.8f);
    std::uniform_int_distribution<int> semitones (-12, 12);

    float outputPeak = 0.0f;
    for (int i = 0; i < 44100; ++i)
    {
        // A new shift about every 45 ms, the first before any audio goes in, so shifts also change
        // while earlier sound is still playing out.
        if (i % 2000 == 0)
            engine.requestSemitones (semitones (random));
        float left = noise (random), right = noise (random);
        engine.processFrame (left, right);
        outputPeak = std::max ({ outputPeak, std::abs (left), std::abs (right) });
    }
    // Compared with the limit of the noise range, not with a measured peak.
    EXPECT_LE (outputPeak, 0.8f * (1.0f + 1e-6f));
}

TEST (PitchShifterEngine, SampleRateIsClamped)
{
    // NaN and infinity fall back to 48000, while finite rates are held between 8000 and 768000. An
    // ordinary clamp would let NaN through, as its comparisons are all false.
    EXPECT_EQ (PitchShifterEngine::clampSampleRate (std::nan ("")), 48000.0);
    EXPECT_EQ (PitchShifterEngine::clampSampleRate (std::numeric_limits<double>::infinity()), 48000.0);
    EXPECT_EQ (PitchShifterEngine::clampSampleRate (1000.0), 8000.0);
    EXPECT_EQ (PitchShifterEngine::clampSampleRate (1.0e6), 768000.0);
    EXPECT_EQ (PitchShifterEngine::clampSampleRate (44100.0), 44100.0);
}

TEST (PitchShifterEngine, InvalidRateLeavesTheEngineUnprepared)
{
    for (const double rate : { 0.0, -48000.0, std::nan ("") })
    {
        PitchShifterEngine engine;
        // The valid call comes first so that the test shows a bad rate undoing an earlier
        // preparation; on a fresh engine, a prepare that merely returned early would pass too. NaN
        // is refused here although clampSampleRate would turn it into 48000.
        engine.prepare (48000.0, 2);
        engine.prepare (rate, 2);
        EXPECT_FALSE (engine.isPrepared()) << rate;
        EXPECT_EQ (engine.getLatencySamples(), 0);
    }
}

} // namespace
} // namespace morvak::dsp
