#pragma once

#include "dsp/pedals/PedalBoardDsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Shared helpers of the pedal tests: one place that knows each pedal's knobs and voicings, so the
// tests can run every pedal from a table.
namespace pedaltest
{
// Up to five knobs, in the order of the pedal's own update:
//   Scream    drive, tone, level, mix          voicing 1 = Focus
//   Snarl     dist, tone, level, mix           voicing 1 = Orange
//   Hyper     fuzz, tone, burn, mix            voicing 1 = Square
//   Chaos     dist, low, high, level, mix      voicing 1 = Crush
//   Merciless drive, tone, level               (one voicing)
//   OD-X      drive, tone, level, bass         voicing 1 = Push
//   Swole     sustain, filter, loudness, mix   voicing = 2 x Crunch + Scoop
using Knobs = std::array<float, 5>;

struct Voicing
{
    int pedalIndex;
    int voicing;
    std::string name;
};

// Every pedal with every voicing.
const std::vector<Voicing>& allVoicings();
// The voicing of that name; throws std::invalid_argument for an unknown one.
const Voicing& voicingNamed (const std::string& name);

int numKnobs (int pedalIndex);
// The index of the mix knob, or -1 when the pedal has none.
int mixKnob (int pedalIndex);
// The drive knob full, fully wet, tone and level in the middle: how the pedal is driven hardest.
Knobs fullDriveKnobs (int pedalIndex);

// Hands the knobs and voicing to the pedal the way the per-piece parameter hand-over does.
void configure (morvak::dsp::PedalBase& pedal, int pedalIndex, const Knobs& knobs, int voicing);

// One pedal model owned by itself.
class TestPedal
{
public:
    explicit TestPedal (int pedalIndex);

    void prepare (double sampleRate, int blockSize);
    void configure (const Knobs& knobs, int voicing) { pedaltest::configure (*pedal, index, knobs, voicing); }
    morvak::dsp::PedalBase& get() { return *pedal; }

private:
    int index;
    std::unique_ptr<morvak::dsp::PedalBase> pedal;
};

// Signals, numSamples long, the same on every channel.
juce::AudioBuffer<float> sine (int numChannels, int numSamples, double frequency, double sampleRate, float amplitude);
juce::AudioBuffer<float> logSweep (int numChannels, int numSamples, double sampleRate, float amplitude);
juce::AudioBuffer<float> whiteNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed);

// Each channel of a holds the same bits as the same channel of b, over a's length.
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// A view of samples [start, start + length) of the buffer, sharing its memory.
juce::AudioBuffer<float> slice (juce::AudioBuffer<float>& buffer, int start, int length);

// Amplitude of the frequency component in channel 0 over [start, start + length), Hann-windowed.
double
componentAmplitude (const juce::AudioBuffer<float>& buffer, int start, int length, double frequency, double sampleRate);
} // namespace pedaltest
