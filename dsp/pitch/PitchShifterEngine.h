#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace morvak::dsp
{

// Real-time time-domain pitch shifter for one channel or two linked channels.
//
// The input goes into a ring buffer and a read head moves through it at the pitch ratio
// 2^(semitones / 12). When the head comes too close to the write position (shifting up) or falls
// too far behind it (shifting down), a second head is placed one pitch period away and the output
// crossfades to it over one hop. The period comes from a tracker running on a decimated copy of the
// input, so each jump joins two similar waveform cycles; onsets in the high and low bands trigger
// an extra re-alignment so attacks are neither smeared nor doubled.
//
// Everything is sized in prepare(); the per-sample steps allocate nothing and may only be called
// on a prepared engine.
class PitchShifterEngine
{
public:
    static constexpr int minSemitones = -12;
    static constexpr int maxSemitones = 12;

    // 48000 for a rate that is not finite, else the rate clamped to [8000, 768000].
    static double clampSampleRate (double sampleRate) noexcept;

    // An invalid rate (not finite or not above 0) resets the engine and leaves it unprepared.
    void prepare (double sampleRate, int numChannels);

    // Clears audio and analysis state; the next sample places both heads at their start delay.
    void reset() noexcept;

    bool isPrepared() const noexcept { return prepared; }
    int getNumChannels() const noexcept { return numChannels; }

    // What the wrappers report to their owners: a small constant, not the real delay of the
    // heads (which start about a default period plus one hop behind the input).
    int getLatencySamples() const noexcept { return prepared ? 4 : 0; }

    // Clamped to -12..12; the engine takes it over at the first sample outside a crossfade.
    void requestSemitones (int semitones) noexcept;

    // One-channel step: writes the input, returns the shifted output.
    float processSample (float input) noexcept
    {
        float frame[1] = { input };
        step<1> (frame);
        return frame[0];
    }

    // Linked two-channel step, in place: both channels share the heads and the tracker.
    void processFrame (float& left, float& right) noexcept
    {
        float frame[2] = { left, right };
        step<2> (frame);
        left = frame[0];
        right = frame[1];
    }

    // Fully wet over a block, in place. A missing channel reads as 0 and is not written; a
    // one-channel engine leaves the right channel alone.
    void processBlock (float* left, float* right, int numSamples) noexcept
    {
        if (numChannels == 1)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const float out = processSample (left != nullptr ? left[i] : 0.0f);
                if (left != nullptr)
                    left[i] = out;
            }
            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            float l = left != nullptr ? left[i] : 0.0f;
            float r = right != nullptr ? right[i] : 0.0f;
            processFrame (l, r);
            if (left != nullptr)
                left[i] = l;
            if (right != nullptr)
                right[i] = r;
        }
    }

    double readPositionForDelay (double delay) const noexcept
    {
        const double position = static_cast<double> (writePosition) - delay;
        return position < 0.0 ? position + static_cast<double> (ringSize) : position;
    }

    double wrapPosition (double position) const noexcept
    {
        const auto size = static_cast<double> (ringSize);
        if (position < 0.0)
            return position + size;
        if (position >= size)
            return position - size;
        return position;
    }

private:
    static constexpr int referenceLength = 128;
    static constexpr int decimatedRingSize = 1024;
    static constexpr int candidateCount = 4;
    static constexpr int crossfadeTableSize = 2049;
    // Decimated samples of the high band's fast follower kept to compare a burst with the one a
    // tracked period earlier; longer than the longest lag the tracker can lock on.
    static constexpr int highBandHistorySize = 512;

    struct ChannelAnalysis
    {
        std::array<float, 4> lowPass {}; // cascade of 900 Hz one-poles
        float highBandSmoother = 0.0f;   // 1800 Hz one-pole on the residual above the cascade
    };

    template <int Channels>
    void step (float* frame) noexcept;

    template <int Channels>
    void analyseDecimated() noexcept;
    void analyseDecimatedSingle() noexcept;
    void analyseDecimatedLinked() noexcept;

    void trackPeriod() noexcept;
    void trackPeriodLinked() noexcept;
    double refinePeriod (double period, bool narrow) noexcept;
    double refinePeriodLinked (double period, bool narrow) noexcept;
    double correlationAtLag (int lag) noexcept;
    double correlationAtLagLinked (int lag) noexcept;

    // What the refinement around a held lock found, before the full search.
    struct LockCheck
    {
        double period = 0.0;
        double confidence = 0.0;
        bool acceptable = false;    // good enough to hold the lock for a few weak runs
        bool strong = false;        // good enough to skip the full search
        bool searchSkipped = false; // the refined period was taken without a full search
    };

    // The best lag of a full search on the decimated ring, refined between lags.
    struct SearchResult
    {
        double lag = 0.0;
        double score = 0.0;
    };

    template <int Channels>
    void trackPeriodOver() noexcept;
    template <int Channels>
    LockCheck checkLockedPeriod() noexcept;
    template <int Channels>
    double copyNewestDecimated (int span) noexcept;
    template <int Channels>
    std::array<int, candidateCount> strongestLags (int longestLag, double newestEnergy) const noexcept;
    template <int Channels>
    SearchResult bestRefinedCandidate (const std::array<int, candidateCount>& candidates,
                                       int longestLag,
                                       double newestEnergy) const noexcept;
    void holdOrReleaseLock (const LockCheck& lock) noexcept;
    template <int Channels>
    void confirmPeriod (double decimatedLag, const LockCheck& lock) noexcept;
    template <int Channels>
    double refinePeriodOver (double period, bool narrow) noexcept;
    template <int Channels>
    double correlationAtLagOver (int lag) noexcept;
    template <int Channels>
    double decimatedCorrelation (int lag, double newestEnergy) const noexcept;

    void requestAnalysis (std::int64_t offset) noexcept;
    bool repeatsTheLastPeriod() const noexcept;

    double delayOfHead (int head) const noexcept
    {
        const double delay = static_cast<double> (writePosition) - heads[static_cast<std::size_t> (head)];
        return delay < 0.0 ? delay + static_cast<double> (ringSize) : delay;
    }

    float readHead (int channel, int head) const noexcept
    {
        const auto& ring = rings[static_cast<std::size_t> (channel)];
        const double position = heads[static_cast<std::size_t> (head)];
        const auto index = static_cast<std::uint64_t> (position);
        const auto fraction = static_cast<float> (position - static_cast<double> (index));
        const float a = ring[index & mask];
        const float b = ring[(index + 1) & mask];
        return a + (b - a) * fraction;
    }

    void startCrossfadeAtDelay (double delay) noexcept
    {
        heads[static_cast<std::size_t> (1 - activeHead)] = readPositionForDelay (delay);
        crossfading = true;
        crossfadeCounter = 0;
    }

    // Rates and sizes
    double sampleRate = 48000.0;
    double analysisRate = 4000.0;
    int numChannels = 1;
    int decimation = 12;
    int hop = 96;
    int minimumDelay = 100;
    double defaultPeriod = 576.0;
    double maximumPeriod = 2880.0;

    // Signal rings
    std::array<std::vector<float>, 2> rings;
    std::uint64_t ringSize = 1;
    std::uint64_t mask = 0;
    std::uint64_t writePosition = 0;

    // Read heads
    std::array<double, 2> heads {};
    int activeHead = 0;
    bool crossfading = false;
    int crossfadeCounter = 0;

    // Pitch
    int requestedSemitones = 0;
    int currentSemitones = 99; // none taken over yet
    double ratio = 1.0;
    std::array<double, 25> ratioTable {};

    // Crossfade
    std::array<float, crossfadeTableSize> sineSquaredTable {};
    std::vector<float> hopWindow;

    // Analysis
    std::array<ChannelAnalysis, 2> analysis {};
    float lowPassCoefficient = 0.0f;
    float highBandCoefficient = 0.0f;
    double energyAccumulator = 0.0;
    double highFastCoefficient = 0.1, highSlowCoefficient = 0.1;
    double lowFastCoefficient = 0.1, lowSlowCoefficient = 0.01;
    double highFast = 0.0, highSlow = 0.0;
    bool highRising = false;
    std::int64_t onsetPosition = 0;
    int highHold = 0;
    std::array<double, highBandHistorySize> highFastHistory {};
    int highFastHistoryWrite = 0;
    double lowFast = 0.0, lowSlow = 0.0;
    bool lowRising = false;
    int samplesSinceRise = 0;
    int lowHold = 0;
    int lowEventCount = 0;
    int decimationCounter = 0;

    // Decimated rings
    std::array<std::array<float, decimatedRingSize>, 2> decimatedRings {};
    int decimatedWrite = 0;
    int decimatedFilled = 0;

    // Tracker
    int minLag = 8;
    int maxLag = 240;
    int trackerInterval = 64;
    int trackerCounter = 0;
    double trackedPeriod = 576.0;
    double candidatePeriod = 576.0;
    double refinementConfidence = 0.0;
    bool locked = false;
    bool farJump = false;
    int skipCount = 0;
    int missCount = 0;
    int confirmationCount = 0;

    // Scratch of the tracker, sized in prepare()
    std::array<std::array<float, referenceLength>, 2> reference {};
    double referenceEnergy = 0.0;
    std::vector<double> correlationCache;
    int correlationCacheBase = 0;
    std::array<std::array<float, decimatedRingSize>, 2> decimatedScratch {};

    // Requests
    int requestCount = 0;
    std::int64_t lastRequestPosition = 0;
    bool jumpPending = false;
    std::int64_t pendingOffset = 0;
    std::uint64_t sampleCount = 0;

    bool prepared = false;
    bool headsNeedPlacing = true;
};

template <int Channels>
inline void PitchShifterEngine::step (float* frame) noexcept
{
    if (!crossfading && requestedSemitones != currentSemitones)
    {
        currentSemitones = requestedSemitones;
        ratio = ratioTable[static_cast<std::size_t> (currentSemitones - minSemitones)];
    }

    for (int c = 0; c < Channels; ++c)
        rings[static_cast<std::size_t> (c)][writePosition] = frame[c];

    for (int c = 0; c < Channels; ++c)
    {
        auto& state = analysis[static_cast<std::size_t> (c)];
        const float x = frame[c];
        state.lowPass[0] += lowPassCoefficient * (x - state.lowPass[0]);
        state.lowPass[1] += lowPassCoefficient * (state.lowPass[0] - state.lowPass[1]);
        state.lowPass[2] += lowPassCoefficient * (state.lowPass[1] - state.lowPass[2]);
        state.lowPass[3] += lowPassCoefficient * (state.lowPass[2] - state.lowPass[3]);
        const float residual = x - state.lowPass[0];
        state.highBandSmoother += highBandCoefficient * (residual - state.highBandSmoother);
        const double high = static_cast<double> (residual - state.highBandSmoother);
        energyAccumulator += high * high;
    }

    if (++decimationCounter >= decimation)
    {
        decimationCounter = 0;
        if constexpr (Channels == 1)
            analyseDecimatedSingle();
        else
            analyseDecimatedLinked();
    }

    if (headsNeedPlacing)
    {
        heads[0] = heads[1] = readPositionForDelay (minimumDelay + defaultPeriod);
        headsNeedPlacing = false;
    }

    const double activeDelay = delayOfHead (activeHead);
    const double slip = 1.0 - ratio; // how much the delay grows per sample
    const double hopLength = hop;

    if (ratio == 1.0)
        jumpPending = false;

    if (!crossfading && jumpPending)
    {
        // Re-align to a detected onset lying pendingOffset samples back, so the attack is played
        // once and from its start.
        const auto offset = static_cast<double> (pendingOffset);
        const bool skip = (requestCount > 1 && offset >= activeDelay)
                          || (ratio > 1.0 && activeDelay - offset <= (hopLength - 1.0) * ratio + 1.0);
        if (!skip)
        {
            double target = 0.0085 * sampleRate;
            if (target - offset > hopLength)
            {
                target = target * ratio + offset * slip;
                if (target + hopLength * (slip < 0.0 ? slip : 0.0) >= minimumDelay)
                    startCrossfadeAtDelay (target);
            }
        }
        jumpPending = false;
    }

    if (!crossfading)
    {
        double period = trackedPeriod;
        const double shortestPeriod = 0.002 * sampleRate;
        period = period < shortestPeriod ? shortestPeriod : (period > maximumPeriod ? maximumPeriod : period);

        if (slip < 0.0 && activeDelay <= minimumDelay - hopLength * slip)
        {
            double newDelay = activeDelay + period;
            const auto sinceRequest =
                static_cast<double> (static_cast<std::int64_t> (sampleCount) - lastRequestPosition);
            if (requestCount > 0 && activeDelay <= sinceRequest)
            {
                // Do not jump back across a recent onset: that would play the attack twice.
                const double limit = std::max (sinceRequest - 0.006 * sampleRate, activeDelay - hopLength * slip);
                newDelay = std::min (newDelay, limit);
            }
            startCrossfadeAtDelay (newDelay);
        }
        else if (slip > 0.0 && activeDelay >= minimumDelay + period)
        {
            startCrossfadeAtDelay (activeDelay - period);
        }
    }

    const int idleHead = 1 - activeHead;
    if (crossfading)
    {
        const float weight = hopWindow[static_cast<std::size_t> (crossfadeCounter)];
        for (int c = 0; c < Channels; ++c)
        {
            const float a = readHead (c, activeHead);
            const float b = readHead (c, idleHead);
            frame[c] = a + (b - a) * weight;
        }
    }
    else
    {
        for (int c = 0; c < Channels; ++c)
            frame[c] = readHead (c, activeHead);
    }

    heads[static_cast<std::size_t> (activeHead)] = wrapPosition (heads[static_cast<std::size_t> (activeHead)] + ratio);
    if (crossfading)
    {
        heads[static_cast<std::size_t> (idleHead)] = wrapPosition (heads[static_cast<std::size_t> (idleHead)] + ratio);
        if (++crossfadeCounter >= hop)
        {
            activeHead = idleHead;
            crossfading = false;
        }
    }

    writePosition = (writePosition + 1) & mask;
    if (jumpPending)
        ++pendingOffset;
    ++sampleCount;
}

} // namespace morvak::dsp
