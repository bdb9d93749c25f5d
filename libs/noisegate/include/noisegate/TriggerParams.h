#pragma once

namespace dsp::noise_gate
{
// The trigger's settings. Times are in seconds, the threshold in dB of mean-square power
// (0 dB = mean square 1.0), the ratio in dB of reduction per squared dB below the threshold.
class TriggerParams
{
public:
    TriggerParams (
        double time, double threshold, double ratio, double openTime, double holdTime, double closeTime) noexcept
        : halfLifeSeconds (time),
          thresholdDb (threshold),
          reductionRatio (ratio),
          openSeconds (openTime),
          holdSeconds (holdTime),
          closeSeconds (closeTime)
    {
    }

    // Half-life of the power detector.
    double GetTime() const noexcept { return halfLifeSeconds; }
    double GetThreshold() const noexcept { return thresholdDb; }
    double GetRatio() const noexcept { return reductionRatio; }
    // Time to open from the maximum reduction at the fastest opening rate.
    double GetOpenTime() const noexcept { return openSeconds; }
    // Time the gate stays fully open after the level has fallen below the threshold.
    double GetHoldTime() const noexcept { return holdSeconds; }
    // Time to close from fully open to the maximum reduction at the fastest closing rate.
    double GetCloseTime() const noexcept { return closeSeconds; }

private:
    double halfLifeSeconds;
    double thresholdDb;
    double reductionRatio;
    double openSeconds;
    double holdSeconds;
    double closeSeconds;
};
} // namespace dsp::noise_gate
