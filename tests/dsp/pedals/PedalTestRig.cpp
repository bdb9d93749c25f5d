/*
 * Maps a pedal number to one of seven pedal classes and supplies the signals and measurements that
 * the pedal tests need. The number picks the class that the TestPedal constructor builds, and the
 * same number later picks the static_cast in prepare and configure, so the three switches must
 * agree on what each number means. The voicing table lists the voicing values that configure
 * decodes. The signal makers return buffers that own their samples, while slice returns a view
 * that depends on its argument.
 */
#include "dsp/pedals/PedalTestRig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace pedaltest
{
using namespace morvak::dsp;

const std::vector<Voicing>& allVoicings()
{
    // Built on the first call and kept until the program ends, so the references that voicingNamed
    // hands out stay valid. Pedal 4 has a single row because configure ignores its voicing.
    static const std::vector<Voicing> voicings {
        { 0, 0, "Scream" },      { 0, 1, "ScreamFocus" }, { 1, 0, "Snarl" },
        { 1, 1, "SnarlOrange" }, { 2, 0, "Hyper" },       { 2, 1, "HyperSquare" },
        { 3, 0, "Chaos" },       { 3, 1, "ChaosCrush" },  { 4, 0, "Merciless" },
        { 5, 0, "Odx" },         { 5, 1, "OdxPush" },     { 6, 0, "Swole" },
        { 6, 1, "SwoleScoop" },  { 6, 2, "SwoleCrunch" }, { 6, 3, "SwoleCrunchScoop" },
    };
    return voicings;
}

Knobs fullDriveKnobs (int pedalIndex)
{
    // The unused fifth slot is 0 here; the general path below would leave it at 0.5.
    if (pedalIndex == 6)
        return { 1.0f, 0.5f, 0.5f, 1.0f, 0.0f }; // Swole: sustain, filter, loudness, mix

    Knobs knobs { 1.0f, 0.5f, 0.5f, 0.5f, 0.5f };
    // Pedals 4 and 5 yield -1, which as a size_t would index far outside the array, hence the
    // test. For pedal 3, slot 4 becomes 1 while its level in slot 3 stays at 0.5.
    if (mixKnob (pedalIndex) >= 0)
        knobs[static_cast<size_t> (mixKnob (pedalIndex))] = 1.0f;
    return knobs;
}

const Voicing& voicingNamed (const std::string& name)
{
    // The match is exact and case-sensitive. Names are unique in the table, so the first hit is
    // the only one.
    for (const auto& voicing : allVoicings())
        if (voicing.name == name)
            return voicing;

    // The exception text is the requested name, so a misspelt one can be read from the failure.
    throw std::invalid_argument (name);
}

int numKnobs (int pedalIndex)
{
    // The count is how many leading slots of Knobs configure reads for that pedal, so the two must
    // change together.
    switch (pedalIndex)
    {
        case 3:
            return 5;
        case 4:
            return 3;
        default:
            return 4;
    }
}

int mixKnob (int pedalIndex)
{
    // Must follow the slot order used in configure: slot 3 reaches setMix for pedal 6, and slot 4
    // is the last knob handed to pedal 3.
    switch (pedalIndex)
    {
        case 0:
        case 1:
        case 2:
        case 6:
            return 3;
        case 3:
            return 4;
        default:
            return -1;
    }
}

// The casts are unchecked: the object must really be of the class that pedalIndex stands for, or
// the behaviour is undefined. TestPedal keeps this rule by passing the index it was built with.
void configure (PedalBase& pedal, int pedalIndex, const Knobs& k, int voicing)
{
    const auto on = voicing != 0;

    switch (pedalIndex)
    {
        case 0:
            static_cast<PedalScream&> (pedal).update (k[0], k[1], k[2], k[3], on);
            break;
        case 1:
            static_cast<PedalSnarl&> (pedal).update (k[0], k[1], k[2], k[3], on);
            break;
        case 2:
            static_cast<PedalHyper&> (pedal).update (k[0], k[1], k[2], k[3], on);
            break;
        case 3:
            static_cast<PedalChaos&> (pedal).update (k[0], k[1], k[2], k[3], k[4], on);
            break;
        case 4:
            static_cast<PedalMerciless&> (pedal).update (k[0], k[1], k[2]);
            break;
        case 5:
            static_cast<PedalOdx&> (pedal).update (k[0], k[1], k[2], k[3], on);
            break;
        default:
        {
            // The voicing is read as two bits: 2 sets crunch alone, 1 scoop alone, 3 both. The
            // level depends on both flags as well as on its knob, so it has to be worked out again
            // when only the voicing changes.
            auto& swole = static_cast<PedalSwole&> (pedal);
            const auto crunch = (voicing & 2) != 0;
            const auto scoop = (voicing & 1) != 0;
            swole.setCrunch (crunch);
            swole.setSustainGain (PedalSwole::sustainGainFor (k[0]));
            swole.updateFilter (k[1], scoop);
            swole.setLevel (PedalSwole::levelFor (k[2], crunch, scoop));
            swole.setMix (std::clamp (k[3], 0.0f, 1.0f));
            break;
        }
    }
}

// Any number outside 0 to 5 builds a PedalSwole; prepare and configure use the same default, so
// object and cast still match.
TestPedal::TestPedal (int pedalIndex) : index (pedalIndex)
{
    switch (pedalIndex)
    {
        case 0:
            pedal = std::make_unique<PedalScream>();
            break;
        case 1:
            pedal = std::make_unique<PedalSnarl>();
            break;
        case 2:
            pedal = std::make_unique<PedalHyper>();
            break;
        case 3:
            pedal = std::make_unique<PedalChaos>();
            break;
        case 4:
            pedal = std::make_unique<PedalMerciless>();
            break;
        case 5:
            pedal = std::make_unique<PedalOdx>();
            break;
        default:
            pedal = std::make_unique<PedalSwole>();
            break;
    }
}

void TestPedal::prepare (double sampleRate, int blockSize)
{
    switch (index)
    {
        case 0:
            static_cast<PedalScream&> (*pedal).prepare (sampleRate, blockSize);
            break;
        case 1:
            static_cast<PedalSnarl&> (*pedal).prepare (sampleRate, blockSize);
            break;
        case 2:
            static_cast<PedalHyper&> (*pedal).prepare (sampleRate, blockSize);
            break;
        case 3:
            static_cast<PedalChaos&> (*pedal).prepare (sampleRate, blockSize);
            break;
        case 4:
            static_cast<PedalMerciless&> (*pedal).prepare (sampleRate, blockSize);
            break;
        case 5:
            static_cast<PedalOdx&> (*pedal).prepare (sampleRate, blockSize);
            break;
        default:
            static_cast<PedalSwole&> (*pedal).prepare (sampleRate, blockSize);
            break;
    }
}

juce::AudioBuffer<float> sine (int numChannels, int numSamples, double frequency, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // The phase comes from i each time instead of a running sum, so rounding errors do not
        // pile up. At 1000 Hz and a rate of 48000, sample 12 is a quarter cycle in and equals the
        // amplitude.
        const auto value =
            amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate);

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, value);
    }

    return buffer;
}

juce::AudioBuffer<float> logSweep (int numChannels, int numSamples, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    const auto duration = numSamples / sampleRate;
    const auto low = 20.0;
    // Keeps the top of the sweep below half the sample rate: 20000 Hz at 48000, but 19845 Hz at
    // 44100.
    const auto high = std::min (20000.0, 0.45 * sampleRate);
    // Chosen so that low * exp (rate * duration) equals high, which gives each octave the same
    // time.
    const auto rate = std::log (high / low) / duration;
    double phase = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        // Summing the momentary frequency keeps the pitch on the curve; the sine of frequency
        // times time would sweep too fast.
        phase += 2.0 * juce::MathConstants<double>::pi * low * std::exp (rate * i / sampleRate) / sampleRate;
        const auto value = amplitude * (float) std::sin (phase);

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, value);
    }

    return buffer;
}

juce::AudioBuffer<float> whiteNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // One generator fills channel 0, then channel 1 and so on, so the channels differ from each
    // other, and the same seed and sizes repeat the whole buffer.
    juce::Random random (seed);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

// Compares bytes, not values: 0.0f and -0.0f differ, and NaNs with equal bits match. Only a's
// sizes are used, so b must have at least as many channels and samples.
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (
                a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples())
            != 0)
            return false;

    return true;
}

juce::AudioBuffer<float> slice (juce::AudioBuffer<float>& buffer, int start, int length)
{
    // Nothing is copied, so the view must not outlive the buffer, and start + length must stay
    // within it.
    return juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
}

double
componentAmplitude (const juce::AudioBuffer<float>& buffer, int start, int length, double frequency, double sampleRate)
{
    double real = 0.0, imaginary = 0.0, windowSum = 0.0;
    const auto* samples = buffer.getReadPointer (0);

    for (int i = 0; i < length; ++i)
    {
        // The window is 0 at both ends, so length must be at least 3 for windowSum to be above
        // zero.
        const auto window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (length - 1));
        const auto angle = 2.0 * juce::MathConstants<double>::pi * frequency * (start + i) / sampleRate;
        real += window * samples[start + i] * std::cos (angle);
        imaginary += window * samples[start + i] * std::sin (angle);
        windowSum += window;
    }

    // A sine of amplitude A at this frequency correlates to about A / 2 times the window sum,
    // whatever its phase; doubling and dividing by the sum give back A.
    return 2.0 * std::sqrt (real * real + imaginary * imaginary) / windowSum;
}
} // namespace pedaltest
