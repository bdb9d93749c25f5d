#include "dsp/pitch/PitchShifterEngine.h"

#include <cmath>
#include <limits>

namespace morvak::dsp
{

namespace
{
constexpr double pi = 3.14159265358979323846;

// States below this are set to zero so that decaying analysis never reaches subnormal numbers.
constexpr double flushThreshold = 1e-20;

template <typename T>
void flushTiny (T& value) noexcept
{
    if (std::abs (value) < static_cast<T> (flushThreshold))
        value = T (0);
}

double followerCoefficient (double seconds, double rate)
{
    return 1.0 - std::exp (-1.0 / (seconds * rate));
}
} // namespace

double PitchShifterEngine::clampSampleRate (double rate) noexcept
{
    if (!std::isfinite (rate))
        return 48000.0;
    return std::clamp (rate, 8000.0, 768000.0);
}

void PitchShifterEngine::prepare (double rate, int channels)
{
    if (!std::isfinite (rate) || rate <= 0.0)
    {
        reset();
        prepared = false;
        return;
    }

    sampleRate = clampSampleRate (rate);
    numChannels = std::clamp (channels, 1, 2);
    defaultPeriod = 0.024 * sampleRate;
    maximumPeriod = 0.06 * sampleRate;
    hop = std::max (8, static_cast<int> (std::lround (0.002 * sampleRate)));
    minimumDelay = hop + 4;

    const double wantedRing = 0.16 * sampleRate + 256.0;
    ringSize = 1;
    while (static_cast<double> (ringSize) < wantedRing)
        ringSize <<= 1;
    mask = ringSize - 1;
    for (auto& ring : rings)
        ring.assign (static_cast<std::size_t> (ringSize), 0.0f);

    decimation = std::max (1, static_cast<int> (std::lround (sampleRate / 4000.0)));
    analysisRate = sampleRate / decimation;
    minLag = std::max (2, static_cast<int> (std::ceil (0.002 * analysisRate)));
    maxLag = std::min (300, static_cast<int> (std::floor (0.06 * analysisRate)));
    trackerInterval = std::max (8, static_cast<int> (std::lround (0.016 * analysisRate)));

    lowPassCoefficient = static_cast<float> (1.0 - std::exp (-2.0 * pi * 900.0 / sampleRate));
    highBandCoefficient = static_cast<float> (1.0 - std::exp (-2.0 * pi * 1800.0 / sampleRate));
    highFastCoefficient = followerCoefficient (0.001, analysisRate);
    highSlowCoefficient = followerCoefficient (0.012, analysisRate);
    lowFastCoefficient = followerCoefficient (0.002, analysisRate);
    lowSlowCoefficient = followerCoefficient (0.030, analysisRate);

    for (int i = 0; i < crossfadeTableSize; ++i)
    {
        const double s = std::sin (pi * i / 4096.0);
        sineSquaredTable[static_cast<std::size_t> (i)] = static_cast<float> (s * s);
    }
    hopWindow.resize (static_cast<std::size_t> (hop));
    for (int j = 0; j < hop; ++j)
    {
        const double position = 2048.0 * j / hop;
        const auto index = static_cast<int> (position);
        const auto fraction = static_cast<float> (position - index);
        const float a = sineSquaredTable[static_cast<std::size_t> (index)];
        const float b = sineSquaredTable[static_cast<std::size_t> (index + 1)];
        hopWindow[static_cast<std::size_t> (j)] = a + (b - a) * fraction;
    }

    for (int k = minSemitones; k <= maxSemitones; ++k)
        ratioTable[static_cast<std::size_t> (k - minSemitones)] = std::pow (2.0, k / 12.0);

    // A refinement looks at most one decimation step (plus the parabola's neighbour) either side.
    correlationCache.assign (static_cast<std::size_t> (2 * decimation + 3), 0.0);

    prepared = true;
    reset();
}

void PitchShifterEngine::reset() noexcept
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);
    for (auto& ring : decimatedRings)
        ring.fill (0.0f);
    writePosition = 0;
    decimatedWrite = 0;
    decimatedFilled = 0;

    analysis = {};
    energyAccumulator = 0.0;
    highFast = highSlow = 0.0;
    highRising = false;
    onsetPosition = 0;
    highHold = 0;
    highFastHistory.fill (0.0);
    highFastHistoryWrite = 0;
    lowFast = lowSlow = 0.0;
    lowRising = false;
    samplesSinceRise = 0;
    lowHold = 0;
    lowEventCount = 0;
    decimationCounter = 0;

    heads = { 0.0, 0.0 };
    activeHead = 0;
    crossfading = false;
    crossfadeCounter = 0;
    headsNeedPlacing = true;

    trackedPeriod = candidatePeriod = defaultPeriod;
    refinementConfidence = 0.0;
    locked = false;
    farJump = false;
    skipCount = missCount = confirmationCount = 0;
    trackerCounter = 0;

    ratio = 1.0;
    currentSemitones = 99;

    requestCount = 0;
    lastRequestPosition = 0;
    jumpPending = false;
    pendingOffset = 0;
    sampleCount = 0;
}

void PitchShifterEngine::requestSemitones (int semitones) noexcept
{
    requestedSemitones = std::clamp (semitones, minSemitones, maxSemitones);
}

void PitchShifterEngine::analyseDecimatedSingle() noexcept
{
    analyseDecimated<1>();
}
void PitchShifterEngine::analyseDecimatedLinked() noexcept
{
    analyseDecimated<2>();
}

template <int Channels>
void PitchShifterEngine::analyseDecimated() noexcept
{
    const auto count = static_cast<std::int64_t> (sampleCount);

    // High band: short bursts of energy above the cascade mark attacks.
    const double energy = energyAccumulator / decimation;
    energyAccumulator = 0.0;
    highFast += highFastCoefficient * (energy - highFast);
    highSlow += highSlowCoefficient * (energy - highSlow);
    flushTiny (highFast);
    flushTiny (highSlow);
    highFastHistory[static_cast<std::size_t> (highFastHistoryWrite)] = highFast;
    const bool highRisingNow = energy > 1e-12 && energy > 2.0 * highSlow;
    if (highRisingNow && !highRising)
        onsetPosition = std::max<std::int64_t> (0, count - (decimation - 1));
    highRising = highRisingNow;
    if (highHold > 0)
        --highHold;
    if (highFast > 1e-10 && highFast > 6.0 * highSlow && highHold == 0 && !repeatsTheLastPeriod())
    {
        highHold = static_cast<int> (0.02 * analysisRate);
        if (lowEventCount > 0)
            requestAnalysis (highRising ? count - onsetPosition : 0);
    }

    highFastHistoryWrite = (highFastHistoryWrite + 1) & (highBandHistorySize - 1);

    // Low band: the cascade's output feeds the tracker and marks new notes.
    double lowEnergy = 0.0;
    for (int c = 0; c < Channels; ++c)
    {
        auto& state = analysis[static_cast<std::size_t> (c)];
        for (auto& s : state.lowPass)
            flushTiny (s);
        flushTiny (state.highBandSmoother);
        const float value = state.lowPass[3];
        decimatedRings[static_cast<std::size_t> (c)][static_cast<std::size_t> (decimatedWrite)] = value;
        lowEnergy += static_cast<double> (value) * value;
    }
    decimatedWrite = (decimatedWrite + 1) & (decimatedRingSize - 1);
    decimatedFilled = std::min (decimatedFilled + 1, decimatedRingSize);

    lowFast += lowFastCoefficient * (lowEnergy - lowFast);
    lowSlow += lowSlowCoefficient * (lowEnergy - lowSlow);
    flushTiny (lowFast);
    flushTiny (lowSlow);
    const bool lowRisingNow = lowEnergy > 1e-10 && lowEnergy > 2.0 * lowSlow;
    // Counted in full-rate samples, like the high band's onset offset.
    if (lowRisingNow && !lowRising)
        samplesSinceRise = 0;
    else
        samplesSinceRise = std::min (samplesSinceRise + decimation, 1000000);
    lowRising = lowRisingNow;
    if (lowHold > 0)
        --lowHold;
    if (lowFast > 1e-8 && lowFast > 8.0 * lowSlow && lowHold == 0)
    {
        ++lowEventCount;
        trackedPeriod = defaultPeriod;
        confirmationCount = 0;
        locked = false;
        missCount = 0;
        lowHold = static_cast<int> (0.05 * analysisRate);
        requestAnalysis (lowRising ? samplesSinceRise : 0);
    }

    if (++trackerCounter >= trackerInterval)
    {
        trackerCounter = 0;
        if (lowFast < 1e-12)
        {
            trackedPeriod = defaultPeriod;
            locked = false;
        }
        else if (lowHold == 0 && decimatedFilled >= minLag + referenceLength)
        {
            if constexpr (Channels == 1)
                trackPeriod();
            else
                trackPeriodLinked();
        }
    }
}

// A bright low note puts a burst of aligned harmonics into the high band on every cycle, and
// below about 95 Hz the slow follower decays between them far enough for each to look like an
// attack. A burst no stronger than twice the one a locked period earlier is the waveform repeating.
bool PitchShifterEngine::repeatsTheLastPeriod() const noexcept
{
    if (!locked)
        return false;

    constexpr double newBurstRatio = 2.0;
    constexpr int jitter = 2;
    const auto lag = static_cast<int> (std::lround (trackedPeriod / decimation));
    if (lag + jitter >= highBandHistorySize)
        return false;

    double previous = 0.0;
    for (int offset = lag - jitter; offset <= lag + jitter; ++offset)
    {
        const int index = (highFastHistoryWrite - offset) & (highBandHistorySize - 1);
        previous = std::max (previous, highFastHistory[static_cast<std::size_t> (index)]);
    }
    return highFast <= newBurstRatio * previous;
}

void PitchShifterEngine::requestAnalysis (std::int64_t offset) noexcept
{
    offset = std::max<std::int64_t> (offset, 0);
    const std::int64_t position = std::max<std::int64_t> (0, static_cast<std::int64_t> (sampleCount) - offset);
    if (requestCount > 0 && position - lastRequestPosition < static_cast<std::int64_t> (0.02 * sampleRate))
        return;

    lastRequestPosition = position;
    ++requestCount;
    // Shifting up, the first onset is already where the head will read it; later ones need a jump.
    if (ratio < 1.0 || (ratio > 1.0 && requestCount > 1))
    {
        jumpPending = true;
        pendingOffset = offset;
    }
}

void PitchShifterEngine::trackPeriod() noexcept
{
    trackPeriodOver<1>();
}
void PitchShifterEngine::trackPeriodLinked() noexcept
{
    trackPeriodOver<2>();
}

double PitchShifterEngine::refinePeriod (double period, bool narrow) noexcept
{
    return refinePeriodOver<1> (period, narrow);
}

double PitchShifterEngine::refinePeriodLinked (double period, bool narrow) noexcept
{
    return refinePeriodOver<2> (period, narrow);
}

double PitchShifterEngine::correlationAtLag (int lag) noexcept
{
    return correlationAtLagOver<1> (lag);
}
double PitchShifterEngine::correlationAtLagLinked (int lag) noexcept
{
    return correlationAtLagOver<2> (lag);
}

template <int Channels>
double PitchShifterEngine::correlationAtLagOver (int lag) noexcept
{
    const int slot = lag - correlationCacheBase;
    const bool cacheable = slot >= 0 && slot < static_cast<int> (correlationCache.size());
    if (cacheable && !std::isnan (correlationCache[static_cast<std::size_t> (slot)]))
        return correlationCache[static_cast<std::size_t> (slot)];

    double product = 0.0;
    double energy = 0.0;
    for (int c = 0; c < Channels; ++c)
    {
        const auto& ring = rings[static_cast<std::size_t> (c)];
        const auto& ref = reference[static_cast<std::size_t> (c)];
        std::uint64_t index = (writePosition - static_cast<std::uint64_t> (lag)) & mask;
        const auto stride = static_cast<std::uint64_t> (decimation);
        for (int k = 0; k < referenceLength; ++k)
        {
            const double b = ring[index];
            product += ref[static_cast<std::size_t> (k)] * b;
            energy += b * b;
            index = (index - stride) & mask;
        }
    }

    const double r = energy < 1e-12 ? -1.0 : product / std::sqrt (energy * referenceEnergy);
    if (cacheable)
        correlationCache[static_cast<std::size_t> (slot)] = r;
    return r;
}

template <int Channels>
double PitchShifterEngine::refinePeriodOver (double period, bool narrow) noexcept
{
    referenceEnergy = 0.0;
    for (int c = 0; c < Channels; ++c)
    {
        const auto& ring = rings[static_cast<std::size_t> (c)];
        auto& ref = reference[static_cast<std::size_t> (c)];
        std::uint64_t index = writePosition;
        for (int k = 0; k < referenceLength; ++k)
        {
            const float a = ring[index];
            ref[static_cast<std::size_t> (k)] = a;
            referenceEnergy += static_cast<double> (a) * a;
            index = (index - static_cast<std::uint64_t> (decimation)) & mask;
        }
    }
    if (referenceEnergy < 1e-12)
        return period;

    const auto centre = static_cast<int> (std::lround (period));
    correlationCacheBase = centre - decimation - 1;
    std::fill (correlationCache.begin(), correlationCache.end(), std::numeric_limits<double>::quiet_NaN());

    int best = -1;
    double bestCorrelation = -std::numeric_limits<double>::infinity();
    const auto searchAround = [&] (int halfWidth)
    {
        for (int lag = centre - halfWidth; lag <= centre + halfWidth; ++lag)
        {
            if (lag <= 3 || lag > maximumPeriod)
                continue;
            const double r = correlationAtLagOver<Channels> (lag);
            if (r > bestCorrelation)
            {
                bestCorrelation = r;
                best = lag;
            }
        }
    };

    const int halfWidth = (narrow && decimation > 1) ? 2 : decimation;
    searchAround (halfWidth);
    if (narrow && halfWidth < decimation
        && (best == centre - halfWidth || best == centre + halfWidth || bestCorrelation < 0.92))
        searchAround (decimation);
    if (best < 0)
        return period;

    const double before = correlationAtLagOver<Channels> (best - 1);
    const double after = correlationAtLagOver<Channels> (best + 1);
    const double curvature = before - 2.0 * bestCorrelation + after;
    double delta = 0.0;
    if (curvature < -1e-8)
        delta = std::clamp (0.5 * (before - after) / curvature, -0.5, 0.5);

    refinementConfidence = bestCorrelation - 0.25 * (before - after) * delta;
    farJump = best <= centre - decimation || best >= centre + decimation;
    return best + delta;
}

template <int Channels>
double PitchShifterEngine::decimatedCorrelation (int lag, double newestEnergy) const noexcept
{
    double product = 0.0;
    double energy = 0.0;
    for (int c = 0; c < Channels; ++c)
    {
        const auto& samples = decimatedScratch[static_cast<std::size_t> (c)];
        for (int k = 0; k < referenceLength; ++k)
        {
            const double older = samples[static_cast<std::size_t> (k + lag)];
            product += samples[static_cast<std::size_t> (k)] * older;
            energy += older * older;
        }
    }
    return energy < 1e-12 ? -1.0 : product / std::sqrt (energy * newestEnergy);
}

namespace
{
// How well the refinement around a held lock must correlate to hold it through a weak run, and
// to skip the full search.
constexpr double holdLockConfidence = 0.85;
constexpr double skipSearchConfidence = 0.92;
// While the lock is strong, the full search still runs every eighth time.
constexpr int searchesSkippedInARow = 7;
// Energy of the newest decimated samples below which there is nothing to track.
constexpr double silentEnergy = 1e-12;
// Below this best correlation the signal counts as not periodic.
constexpr double periodicScore = 0.8;
// Scores this close count as a tie, which the shorter lag wins.
constexpr double tieScore = 0.005;
// Weak runs through which an acceptable lock is held.
constexpr int weakRunsHeld = 2;
// A curvature of the correlation around a peak below which the peak is refined between lags.
constexpr double peakCurvature = -1e-8;
// A new period within this share of itself of a multiple of the locked one, at no better
// confidence, is taken as that multiple and ignored.
constexpr double multipleTolerance = 0.01;
constexpr double multipleConfidenceMargin = 0.005;
// A new period must be seen twice, within 1.5 ms, before the tracker locks on it.
constexpr double confirmationSeconds = 0.0015;
constexpr int confirmationsToLock = 2;
} // namespace

template <int Channels>
void PitchShifterEngine::trackPeriodOver() noexcept
{
    const auto lock = checkLockedPeriod<Channels>();
    if (lock.searchSkipped)
        return;

    const int longestLag = std::min (decimatedFilled - referenceLength, maxLag);
    const double newestEnergy = copyNewestDecimated<Channels> (longestLag + referenceLength);
    if (newestEnergy < silentEnergy)
        return;

    const auto candidates = strongestLags<Channels> (longestLag, newestEnergy);
    const auto best = bestRefinedCandidate<Channels> (candidates, longestLag, newestEnergy);

    if (best.score < periodicScore)
        holdOrReleaseLock (lock);
    else
        confirmPeriod<Channels> (best.lag, lock);
}

// While locked, a cheap refinement around the tracked period usually suffices; every eighth run
// (and whenever it is weak) the full search checks that the lock is still right.
template <int Channels>
PitchShifterEngine::LockCheck PitchShifterEngine::checkLockedPeriod() noexcept
{
    LockCheck lock;
    if (!locked)
        return lock;

    lock.period = refinePeriodOver<Channels> (trackedPeriod, true);
    lock.confidence = refinementConfidence;
    lock.acceptable =
        !farJump && lock.confidence >= holdLockConfidence && std::abs (lock.period - trackedPeriod) < decimation;
    lock.strong = lock.acceptable && lock.confidence >= skipSearchConfidence;
    if (lock.strong && skipCount < searchesSkippedInARow)
    {
        trackedPeriod = candidatePeriod = lock.period;
        ++skipCount;
        missCount = 0;
        lock.searchSkipped = true;
        return lock;
    }
    skipCount = 0;
    return lock;
}

// Copies the newest span of the decimated ring into the scratch, newest sample first, and
// returns the energy of the newest reference length.
template <int Channels>
double PitchShifterEngine::copyNewestDecimated (int span) noexcept
{
    double newestEnergy = 0.0;
    for (int c = 0; c < Channels; ++c)
    {
        const auto& ring = decimatedRings[static_cast<std::size_t> (c)];
        auto& scratch = decimatedScratch[static_cast<std::size_t> (c)];
        int index = (decimatedWrite - 1) & (decimatedRingSize - 1);
        for (int k = 0; k < span; ++k)
        {
            scratch[static_cast<std::size_t> (k)] = ring[static_cast<std::size_t> (index)];
            index = (index - 1) & (decimatedRingSize - 1);
        }
        for (int k = 0; k < referenceLength; ++k)
            newestEnergy +=
                static_cast<double> (scratch[static_cast<std::size_t> (k)]) * scratch[static_cast<std::size_t> (k)];
    }
    return newestEnergy;
}

// The lags (every second one) with the highest correlations, best first; -1 where fewer exist.
template <int Channels>
auto PitchShifterEngine::strongestLags (int longestLag, double newestEnergy) const noexcept
    -> std::array<int, candidateCount>
{
    std::array<int, candidateCount> candidateLags {};
    std::array<double, candidateCount> candidateScores {};
    candidateLags.fill (-1);
    candidateScores.fill (-std::numeric_limits<double>::infinity());
    for (int lag = minLag; lag <= longestLag; lag += 2)
    {
        const double r = decimatedCorrelation<Channels> (lag, newestEnergy);
        if (r <= candidateScores[candidateCount - 1])
            continue;
        int place = candidateCount - 1;
        while (place > 0 && r > candidateScores[static_cast<std::size_t> (place - 1)])
        {
            candidateScores[static_cast<std::size_t> (place)] = candidateScores[static_cast<std::size_t> (place - 1)];
            candidateLags[static_cast<std::size_t> (place)] = candidateLags[static_cast<std::size_t> (place - 1)];
            --place;
        }
        candidateScores[static_cast<std::size_t> (place)] = r;
        candidateLags[static_cast<std::size_t> (place)] = lag;
    }
    return candidateLags;
}

// Each candidate is refined around its neighbours; a shorter lag wins a near tie, which keeps the
// tracker off multiples of the period.
template <int Channels>
PitchShifterEngine::SearchResult PitchShifterEngine::bestRefinedCandidate (
    const std::array<int, candidateCount>& candidates, int longestLag, double newestEnergy) const noexcept
{
    SearchResult best { 0.0, -std::numeric_limits<double>::infinity() };
    for (const int candidate : candidates)
    {
        if (candidate < 0)
            continue;
        int peak = candidate;
        double peakScore = -std::numeric_limits<double>::infinity();
        for (int lag = std::max (minLag, candidate - 2); lag <= std::min (longestLag, candidate + 2); ++lag)
        {
            const double r = decimatedCorrelation<Channels> (lag, newestEnergy);
            if (r > peakScore)
            {
                peakScore = r;
                peak = lag;
            }
        }
        double lag = peak;
        double score = peakScore;
        if (peak > minLag && peak < longestLag)
        {
            const double before = decimatedCorrelation<Channels> (peak - 1, newestEnergy);
            const double after = decimatedCorrelation<Channels> (peak + 1, newestEnergy);
            const double curvature = before - 2.0 * peakScore + after;
            if (curvature < peakCurvature)
            {
                const double delta = std::clamp (0.5 * (before - after) / curvature, -0.5, 0.5);
                lag = peak + delta;
                score = peakScore - 0.25 * (before - after) * delta;
            }
        }
        if (score > best.score + tieScore || (score >= best.score - tieScore && lag < best.lag))
            best = { lag, score };
    }
    return best;
}

// No clear periodicity: hold a lock that still refines well for a while, else fall back.
void PitchShifterEngine::holdOrReleaseLock (const LockCheck& lock) noexcept
{
    if (lock.strong)
    {
        trackedPeriod = candidatePeriod = lock.period;
        missCount = 0;
    }
    else if (lock.acceptable && missCount < weakRunsHeld)
    {
        trackedPeriod = candidatePeriod = lock.period;
        ++missCount;
    }
    else
    {
        trackedPeriod = defaultPeriod;
        locked = false;
        missCount = 0;
        confirmationCount = 0;
    }
}

// Refines the found period at the full rate; a new period must be seen twice before the tracker
// locks on it, and a multiple of a strong lock is ignored.
template <int Channels>
void PitchShifterEngine::confirmPeriod (double decimatedLag, const LockCheck& lock) noexcept
{
    const double period = refinePeriodOver<Channels> (decimation * decimatedLag, false);
    if (lock.strong)
    {
        const double multiple = std::round (period / lock.period);
        if (multiple >= 2.0 && std::abs (period - multiple * lock.period) <= multipleTolerance * period
            && refinementConfidence <= lock.confidence + multipleConfidenceMargin)
        {
            trackedPeriod = candidatePeriod = lock.period;
            locked = true;
            skipCount = 0;
            missCount = 0;
            return;
        }
    }

    missCount = 0;
    if (std::abs (period - candidatePeriod) <= confirmationSeconds * sampleRate)
    {
        ++confirmationCount;
        if (confirmationCount >= confirmationsToLock)
        {
            trackedPeriod = candidatePeriod = period;
            locked = true;
        }
    }
    else
    {
        candidatePeriod = period;
        confirmationCount = 1;
        locked = false;
    }
}

} // namespace morvak::dsp
