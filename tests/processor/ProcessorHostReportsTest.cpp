/*
 * Compares the latency and tail length the processor reports with tables of expected values, and
 * the latency also with a delay measured from rendered audio. For that measurement,
 * playThroughAmplifier renders the same line at different sample rates, and the 48 kHz rendering,
 * which reports no latency, is the reference for the others. Latency is read after prepare,
 * because it depends on the rate, while the tail cases read straight after setting parameters.
 */
#include "processor/ProcessorRig.h"
#include "support/DelayMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// What the processor reports to the host: its latency and its tail.
namespace
{
struct LatencyCase
{
    double rate;
    int latency;
};

TEST (ProcessorEndToEnd, ReportsTheResamplersLatencyOnlyAwayFrom48kHz)
{
    // The delay the converters to and from 48 kHz really have, when the rate is more than 0.5 Hz
    // away from it: the interpolators, the silence the output store starts with and the low-pass
    // filters (the resampler's impulse tests measure it).
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    // One rig runs through all the rates in order, and 44100 comes first and last, so a latency
    // left over from an earlier rate would show. 48000.4 and 47999.6 lie inside the 0.5 Hz band
    // and give 0, while 48000.6 lies just outside and gives 25.
    for (const auto& latencyCase : { LatencyCase { 44100.0, 24 },
                                     LatencyCase { 48000.0, 0 },
                                     LatencyCase { 48000.4, 0 },
                                     LatencyCase { 47999.6, 0 },
                                     LatencyCase { 48000.6, 25 },
                                     LatencyCase { 88200.0, 40 },
                                     LatencyCase { 96000.0, 43 },
                                     LatencyCase { 22050.0, 18 },
                                     LatencyCase { 44100.0, 24 } })
    {
        rig.prepare (latencyCase.rate, 512);
        EXPECT_EQ (rig.processor().getLatencySamples(), latencyCase.latency) << latencyCase.rate << " Hz";
    }
}

// The line through the amplifier section alone, at a rate, as channel 0 of the output.
std::vector<float> playThroughAmplifier (double sampleRate, int& reportedLatency)
{
    ProcessorRig rig;
    rig::makeRoadLinear (rig);
    // Set after makeRoadLinear so that this value is the one that stands when the rig is prepared.
    rig.set ("ampbypass", 0.0f);
    rig.prepare (sampleRate, 512);
    reportedLatency = rig.processor().getLatencySamples();

    // The line is sampled by time, i / sampleRate, so every rate plays the same 0.8 s of music:
    // 35280 samples at 44100 Hz, 38400 at 48000 Hz.
    const int total = static_cast<int> (0.8 * sampleRate);
    juce::AudioBuffer<float> line (2, total);
    for (int i = 0; i < total; ++i)
        for (int channel = 0; channel < 2; ++channel)
            line.setSample (channel, i, static_cast<float> (delay_measurement::guitarLineAt (i / sampleRate)));

    const auto output = rig.run (line);
    // Copies the samples out, as the buffer behind the pointer ends with this function.
    return { output.getReadPointer (0), output.getReadPointer (0) + total };
}

TEST (ProcessorEndToEnd, ReportedLatencyIsTheDelayOfTheAmplifierSection)
{
    // The amplifier models run at 48 kHz; at another rate the conversion there and back delays
    // the road, by exactly what the processor reports.
    int atModelRate = -1;
    const auto reference =
        delay_measurement::lowPassedWithoutDelay (playThroughAmplifier (48000.0, atModelRate), 48000.0, 4000.0);
    EXPECT_EQ (atModelRate, 0);

    for (double sampleRate : { 44100.0, 88200.0, 96000.0 })
    {
        int reported = -1;
        const auto converted =
            delay_measurement::lowPassedWithoutDelay (playThroughAmplifier (sampleRate, reported), sampleRate, 4000.0);
        // The window runs from 0.2 s to 0.7 s of the 0.8 s line, samples 8820 to 30870 at 44100
        // Hz, which keeps the start and the end of the rendering out of the estimate.
        const auto delay = delay_measurement::estimateDelay (converted,
                                                             sampleRate,
                                                             reference,
                                                             48000.0,
                                                             static_cast<int> (0.2 * sampleRate),
                                                             static_cast<int> (0.7 * sampleRate));
        // A delay estimate means little unless the two renderings match, so the correlation is
        // checked along with it.
        EXPECT_GT (delay.correlation, 0.9) << sampleRate << " Hz does not sound like 48 kHz";
        EXPECT_NEAR (delay.samples, reported, 1.0) << sampleRate << " Hz";
    }
}

struct Setting
{
    const char* identifier;
    float value;
};

// One row of the tail table: the settings are applied in order to a fresh rig, and whatever they
// leave out keeps the rig's starting value.
struct TailCase
{
    const char* name;
    std::vector<Setting> settings;
    double seconds;
};

TEST (ProcessorEndToEnd, TailLengthCoversTheEchoRepeatsAndTheChamber)
{
    // With feedback 0.5 the expected tail is eleven delay times: 0.62 s * 11 = 6.82 s, and for the
    // synced beat of 60 / 120 = 0.5 s, 5.5 s. Without feedback one delay of 0.62 s remains. Full
    // feedback would never die away, yet the expected tail is a finite 240 s. When echo and
    // chamber are both on, the longer tail counts, 12 s, not the sum. 0.15 s is left when neither
    // effect is heard.
    const std::vector<TailCase> cases {
        { "effects off", {}, 0.15 },
        { "echo 0.5 s setting, feedback 0.5", { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0.5f } }, 6.82 },
        { "echo without feedback", { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0 } }, 0.62 },
        { "echo without mix", { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0.5f }, { "fx1Mix", 0 } }, 0.15 },
        { "echo synced to a beat at 120 bpm",
          { { "fx1On", 1 }, { "fx1Sync", 1 }, { "fx1Time", 0.65f }, { "fx1Feedback", 0.5f } },
          5.5 },
        { "echo at full feedback", { { "fx1On", 1 }, { "fx1Time", 1 }, { "fx1Feedback", 1 } }, 240.0 },
        { "chamber", { { "fx2On", 1 }, { "fx2Blend", 0.5f } }, 12.0 },
        { "chamber with shimmer", { { "fx2On", 1 }, { "fx2Blend", 0.5f }, { "fx2Shimmer", 1 } }, 20.0 },
        { "chamber without blend", { { "fx2On", 1 }, { "fx2Blend", 0 } }, 0.15 },
        { "echo shorter than the chamber",
          { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0.5f }, { "fx2On", 1 } },
          12.0 },
        { "effects bypassed",
          { { "fx1On", 1 },
            { "fx1Time", 1 },
            { "fx1Feedback", 0.9f },
            { "fx2On", 1 },
            { "fx2Shimmer", 1 },
            { "fxbypass", 1 } },
          0.15 },
    };

    for (const auto& tailCase : cases)
    {
        // A new rig for each case keeps switches such as fxbypass from leaking into the next one.
        ProcessorRig rig;
        ASSERT_TRUE (rig.isUsable());
        for (const auto& setting : tailCase.settings)
            rig.set (setting.identifier, setting.value);
        EXPECT_NEAR (rig.processor().getTailLengthSeconds(), tailCase.seconds, 1e-4) << tailCase.name;
    }
}
} // namespace
