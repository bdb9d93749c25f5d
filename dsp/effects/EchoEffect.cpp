/*
 * Each sample, the echo reads both delay lines at a gliding, fractional position, filters what it
 * read, and writes the input plus the saturated feedback back into the lines. The setters only
 * store targets, apart from setTone, which redesigns the filters, and the first setStereo after a
 * reset, which also sets the ping-pong glide. prepare must come first, since it allocates the
 * lines, and process does nothing while they are empty. Switching off fades the echo out before
 * process starts to return early.
 */
#include "dsp/effects/EchoEffect.h"

#include "dsp/blocks/DelayReadPoint.h"
#include "dsp/blocks/GlideRun.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{

namespace
{
// The lengths rise from entry to entry, so turning the time knob up never shortens a synced delay.
// Entry 13 is one beat.
constexpr std::array<double, echoNoteDivisionCount> noteDivisionBeats {
    1.0 / 24.0, 1.0 / 16.0, 1.0 / 12.0, 3.0 / 32.0, 1.0 / 8.0, 1.0 / 6.0, 3.0 / 16.0,
    1.0 / 4.0,  1.0 / 3.0,  3.0 / 8.0,  1.0 / 2.0,  2.0 / 3.0, 3.0 / 4.0, 1.0,
    4.0 / 3.0,  3.0 / 2.0,  2.0,        8.0 / 3.0,  3.0,       4.0,       6.0,
};

// ln cosh x, evaluated on |x|: exact form for larger inputs, a series near zero.
double logCosh (double x) noexcept
{
    // ln cosh is even, so the absolute value is enough. The form for larger inputs follows from
    // cosh a = e^a (1 + e^(-2a)) / 2 and never computes cosh itself, which would overflow.
    const double a = std::abs (x);
    if (a >= 0.5)
        return std::log1p (std::exp (-2.0 * a)) + a - 0.6931471805599453;

    // Near zero the exact form would subtract almost equal numbers and lose digits. At 0.1 the
    // series gives 0.005 - 0.0000083, about 0.0049917.
    const double a2 = a * a;
    return a2 * (0.5 + a2 * (-1.0 / 12.0 + a2 * (1.0 / 45.0 + a2 * (-17.0 / 2520.0 + a2 * (31.0 / 14175.0)))));
}
} // namespace

int echoSyncDivisionIndex (float time)
{
    // A NaN fails the comparison and becomes 0, so the conversion to int below gets a finite
    // number. A time of 0.5 gives index 10, half a beat.
    const float clamped = time > 0.0f ? std::min (time, 1.0f) : 0.0f;
    return std::clamp (static_cast<int> (std::round (clamped * 20.0f)), 0, echoNoteDivisionCount - 1);
}

double echoNoteDivisionBeats (int index)
{
    return noteDivisionBeats[static_cast<size_t> (std::clamp (index, 0, echoNoteDivisionCount - 1))];
}

void EchoEffect::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    // At 48 kHz this is 288008 samples, of which getLongestDelaySamples allows 288004 as a delay.
    lineLength = 8 + static_cast<int> (6.0 * sampleRate);

    for (auto& line : lines)
        line.assign (static_cast<size_t> (lineLength), 0.0f);

    for (auto& blocker : dcBlocker)
        blocker.setPole (MonoDcBlocker::poleFor (sampleRate));

    delaySmoothing.setCoefficient (Smoother<float>::coefficientFor (0.090, sampleRate));
    pingPongSmoothing.setCoefficient (Smoother<float>::coefficientFor (0.020, sampleRate));
    mixSmoothing.setCoefficient (Smoother<float>::coefficientFor (0.015, sampleRate));
    feedbackSmoothing.setCoefficient (Smoother<float>::coefficientFor (0.025, sampleRate));
    fadeSmoothing.setCoefficient (Smoother<float>::coefficientFor (0.008, sampleRate));

    // No knob value lies near -1, so setTone cannot skip its work here: the filters depend on the
    // sample rate and have to be designed anew. The tone then stands at 0.5 until the next
    // setTone.
    lastTone = -1.0f;
    setTone (0.5f);
    reset();
}

void EchoEffect::reset()
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);

    toneFilters.reset();
    for (int c = 0; c < 2; ++c)
    {
        writeIndex[static_cast<size_t> (c)] = 0;
        saturator[static_cast<size_t> (c)] = {};
        dcBlocker[static_cast<size_t> (c)].reset();
    }

    // The delay jumps to its target, because a gliding read position would bend the pitch, while
    // mix, feedback and fade rise from 0.
    delaySmoothing.setCurrent (delayTarget);
    mixSmoothing.setCurrent (0.0f);
    feedbackSmoothing.setCurrent (0.0f);
    fadeSmoothing.setCurrent (0.0f);
    pingPongInitialised = false;
}

// Takes a tone of 0..1. The high-pass moves from 100 to 250 Hz and the low-pass from 1450 to 17400
// Hz; at 0.5 they sit near 135 and 4620 Hz. The limit of 0.45 of the sample rate matters at low
// rates: at 32 kHz it holds the low-pass at 14400 Hz.
void EchoEffect::setTone (float tone)
{
    if (std::abs (tone - lastTone) < 1.0e-4f)
        return;

    lastTone = tone;
    const double t = tone;
    const auto highPassHz = static_cast<float> (100.0 * std::pow (2.5, std::pow (t, 1.6)));
    const auto lowPassHz =
        static_cast<float> (std::min (1450.0 * std::pow (12.0, std::pow (t, 1.1)), 0.45 * sampleRate));
    toneFilters.setCoefficients (BiquadCoefficients::highPass (highPassHz, 0.7071f, sampleRate),
                                 BiquadCoefficients::lowPass (lowPassHz, 0.7071f, sampleRate));
}

void EchoEffect::setTime (float time, bool synced, double bpm) noexcept
{
    if (bpm > 1.0 && std::isfinite (bpm))
        tempoBpm = std::clamp (bpm, 20.0, 400.0);

    const float knob = std::clamp (time, 0.0f, 1.0f);
    // With the knob at 0.5 and 120 BPM, synced gives 0.5 beat = 0.25 s and unsynced gives 0.62 s.
    // Six beats at 20 BPM would be 18 s, which setDelaySamples cuts to the line's limit.
    const double seconds = synced ? echoNoteDivisionBeats (echoSyncDivisionIndex (knob)) * 60.0 / tempoBpm
                                  : 0.04 + 1.16 * static_cast<double> (knob);
    setDelaySamples (seconds * sampleRate);
}

void EchoEffect::setDelaySamples (double samples) noexcept
{
    delayTarget =
        samples < 2.0 ? 2.0f : static_cast<float> (std::min (samples, static_cast<double> (getLongestDelaySamples())));
}

void EchoEffect::setFeedback (float feedback) noexcept
{
    // Staying below 1 makes the repeats die away even with the knob at its maximum.
    feedbackTarget = 0.99f * std::clamp (feedback, 0.0f, 1.0f);
}

void EchoEffect::setMix (float mix) noexcept
{
    // A knob at 0.4 gives 0.5. This scales the echo alone; the dry signal keeps its full level at
    // every setting.
    mixTarget = std::min (1.0f, 1.25f * std::clamp (mix, 0.0f, 1.0f));
}

void EchoEffect::setPingPong (bool shouldPingPong) noexcept
{
    pingPong = shouldPingPong;
    pingPongTarget = (stereo && pingPong) ? 1.0f : 0.0f;
}

// After a reset, call setPingPong before this: the first call jumps to the target as it stands,
// and a later change of mode would glide.
void EchoEffect::setStereo (bool shouldBeStereo) noexcept
{
    stereo = shouldBeStereo;
    pingPongTarget = (stereo && pingPong) ? 1.0f : 0.0f;
    if (!pingPongInitialised)
    {
        pingPongSmoothing.setCurrent (pingPongTarget);
        pingPongInitialised = true;
    }
}

// Returns the average of tanh over the step from the previous input to this one, found as the
// difference of ln cosh divided by the step. From 0 to a feedback signal of 1, v is 0.5 and the
// result 0.1201 / 0.5 = 0.240. Call it once per sample and channel, in order, as it depends on the
// stored previous input.
inline float EchoEffect::saturate (SaturatorState& state, float feedbackSignal) noexcept
{
    // First-order antiderivative anti-aliasing of tanh on half the feedback signal.
    const float v = feedbackSignal * 0.5f;
    const double antiderivative = logCosh (v);
    const double step = static_cast<double> (v) - static_cast<double> (state.previousInput);

    // For a tiny step the quotient would be mostly rounding error, or 0 / 0 for equal inputs, so
    // tanh at the midpoint takes its place.
    const double z = std::abs (step) >= 1.0e-5
                         ? (antiderivative - state.previousAntiderivative) / step
                         : std::tanh (0.5 * (static_cast<double> (state.previousInput) + static_cast<double> (v)));

    state.previousInput = v;
    state.previousAntiderivative = antiderivative;
    return static_cast<float> (z);
}

void EchoEffect::process (juce::AudioBuffer<float>& buffer)
{
    const float fadeTarget = enabled ? 1.0f : 0.0f;
    if (!enabled && fadeSmoothing.getCurrent() <= 1.0e-5f)
        return;

    // Without prepare the lines are empty; there is nothing to read or write.
    if (lines[0].empty() || lines[1].empty())
        return;

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    if (numChannels < 1)
        return;

    float* out0 = buffer.getWritePointer (0);
    // Channels beyond the second are left untouched. A single channel has no second line to bounce
    // to, so its ping-pong goal is 0.
    if (numChannels == 2)
        processSamples<2> (out0, buffer.getWritePointer (1), numSamples, fadeTarget, pingPongTarget);
    else
        processSamples<1> (out0, nullptr, numSamples, fadeTarget, 0.0f);
}

template <int channelCount>
void EchoEffect::processSamples (
    float* out0, float* out1, int numSamples, float fadeTarget, float pingPongGoal) noexcept
{
    const double longestDelay = static_cast<double> (lineLength - 4);

    // The glides, filters, saturators and write indices run on local copies, which stay in
    // registers: the lines' stores could otherwise alias the members, and each sample would
    // wait on its state's round trip.
    auto localDelaySmoothing = delaySmoothing;
    auto localFeedbackSmoothing = feedbackSmoothing;
    auto localMixSmoothing = mixSmoothing;
    auto localFadeSmoothing = fadeSmoothing;
    auto localPingPongSmoothing = pingPongSmoothing;
    auto localDcBlocker = dcBlocker;
    auto localSaturator = saturator;
    auto localWriteIndex = writeIndex;
    const std::array<float*, 2> lineData { lines[0].data(), lines[1].data() };

    // The runs leave the glides as their steps would before the glides are stored back.
    {
        GlideRun delayGlide (localDelaySmoothing, delayTarget);
        GlideRun feedbackGlide (localFeedbackSmoothing, feedbackTarget);
        GlideRun mixGlide (localMixSmoothing, mixTarget);
        GlideRun fadeGlide (localFadeSmoothing, fadeTarget);
        GlideRun pingPongGlide (localPingPongSmoothing, pingPongGoal);
        // Unlike the copied states, this run works on the member filters and writes their states
        // back when the block closes.
        EchoTone::Run toneRun (toneFilters, channelCount == 2);

        for (int i = 0; i < numSamples; ++i)
        {
            const float delaySamples = delayGlide.step();
            const float fb = feedbackGlide.step();
            const float mix = mixGlide.step();
            const float fade = fadeGlide.step();
            const float p = pingPongGlide.step();

            // Limited again here because prepare leaves the delay target in samples as it was: a
            // target of 576004 set at 96 kHz would overrun the 288008 samples of a line at 48 kHz.
            const double delay =
                delaySamples < 2.0f ? 2.0 : std::min (longestDelay, static_cast<double> (delaySamples));

            // Both inputs are kept before anything is written, since the buffers are processed in
            // place and the second channel still needs x0 after out0 has changed.
            const float x0 = out0[i];
            const float x1 = channelCount == 2 ? out1[i] : 0.0f;

            std::array<float, 2> raw {};
            for (int c = 0; c < channelCount; ++c)
            {
                const auto ci = static_cast<size_t> (c);
                const auto point = delayReadPoint (localWriteIndex[ci], delay, lineLength);
                // The sample after the line's last one is its first. With values 0.2 and 0.6 and a
                // fraction of 0.25 the read gives 0.3.
                const int next = point.index + 1 < lineLength ? point.index + 1 : 0;
                const float a = lineData[ci][point.index];
                raw[ci] = a + (lineData[ci][next] - a) * point.fraction;
            }

            const auto toned = toneRun.process (raw[0], raw[1]);
            // At full ping-pong the second channel's echo is its line's unfiltered output: each
            // round trip through both lines is filtered once, in the first line.
            const std::array<float, 2> wet { toned.left,
                                             channelCount == 2 ? toned.right + p * (raw[1] - toned.right) : 0.0f };

            for (int c = 0; c < channelCount; ++c)
            {
                const auto ci = static_cast<size_t> (c);
                float u = 0.0f;
                float s = 0.0f;

                if constexpr (channelCount == 1)
                {
                    u = x0;
                    s = fb * wet[0];
                }
                else
                {
                    const float mono = (x0 + x1) * 0.5f;
                    // At full ping-pong the mono sum enters the first line and nothing enters the
                    // second. Without stereo both lines get the same mono input.
                    if (stereo)
                        u = c == 0 ? x0 + p * (mono - x0) : (1.0f - p) * x1;
                    else
                        u = mono;

                    const float own = fb * wet[ci];
                    // Crossing from the first line to the second is not scaled by the feedback, so
                    // a round trip through both lines is scaled once. With fb at 0.5, and filters
                    // and saturation aside, an echo of 1 on the left is followed by 1 on the right
                    // and 0.5 on the left.
                    const float cross = c == 0 ? fb * wet[1] : wet[0];
                    s = own + p * (cross - own);
                }

                // The factor 2 undoes the halving in saturate, so quiet feedback passes at about
                // unit gain while loud feedback stays within -2..2 ahead of the blocker.
                const float y = localDcBlocker[ci].process (2.0f * saturate (localSaturator[ci], s));

                auto& write = localWriteIndex[ci];
                // The input joins after the saturator, so the first repeat is not saturated. The
                // write follows this sample's reads from both lines.
                lineData[ci][write] = flushTiny (y + u);
                write = write + 1 < lineLength ? write + 1 : 0;

                const float x = c == 0 ? x0 : x1;
                float* out = c == 0 ? out0 : out1;
                // Equals x + fade * mix * wet: with x 0.5, wet 0.4, mix 0.5 and a full fade the
                // output is 0.7.
                out[i] = fade * (mix * wet[ci] + x) + (1.0f - fade) * x;
            }
        }
    }

    // Must stay after the block above, whose end brings the copied glides up to date.
    delaySmoothing = localDelaySmoothing;
    feedbackSmoothing = localFeedbackSmoothing;
    mixSmoothing = localMixSmoothing;
    fadeSmoothing = localFadeSmoothing;
    pingPongSmoothing = localPingPongSmoothing;
    dcBlocker = localDcBlocker;
    saturator = localSaturator;
    writeIndex = localWriteIndex;
}

} // namespace morvak::dsp
