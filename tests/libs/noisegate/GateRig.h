#pragma once

#include "noisegate/NoiseGate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace gate_test
{
using Signal = std::vector<float>;
using dsp::noise_gate::TriggerParams;

constexpr double sampleRate = 48000.0;

// The settings the processor gives the trigger.
inline TriggerParams guitarParams (double thresholdDb = -60.0)
{
    return TriggerParams (0.01, thresholdDb, 0.1, 0.005, 0.01, 0.05);
}

inline TriggerParams libraryDefaults()
{
    return TriggerParams (0.05, -60.0, 1.5, 0.002, 0.05, 0.05);
}

inline float amplitudeOfDb (double levelDb)
{
    return static_cast<float> (std::pow (10.0, levelDb / 20.0));
}

inline Signal constant (float value, std::size_t frames)
{
    return Signal (frames, value);
}

inline Signal joined (std::initializer_list<Signal> parts)
{
    Signal all;
    for (const Signal& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

inline std::size_t samples (double seconds)
{
    return static_cast<std::size_t> (std::lround (seconds * sampleRate));
}

// A trigger driving one gain stage, prepared as the processor prepares them. The gain stage runs
// on a constant 1.0, so its output is the gain the gate applies to each sample of the key.
struct GateRig
{
    explicit GateRig (const TriggerParams& params, double rate = sampleRate, std::size_t capacity = 4096)
    {
        trigger.SetParams (params);
        trigger.SetSampleRate (rate);
        trigger.Prepare (2, capacity);
        gain.Prepare (2, capacity);
        trigger.AddListener (&gain);
    }

    // One key signal per channel, all of the same length.
    std::vector<Signal> gains (std::vector<Signal> key, std::size_t blockSize = 512)
    {
        const std::size_t channels = key.size();
        const std::size_t frames = key.front().size();
        std::vector<Signal> result (channels);
        std::vector<Signal> ones (channels, Signal (blockSize, 1.0f));
        std::vector<float*> keyPointers (channels);
        std::vector<float*> onePointers (channels);

        for (std::size_t start = 0; start < frames; start += blockSize)
        {
            const std::size_t n = std::min (blockSize, frames - start);
            for (std::size_t c = 0; c < channels; ++c)
            {
                keyPointers[c] = key[c].data() + start;
                onePointers[c] = ones[c].data();
            }
            trigger.Process (keyPointers.data(), channels, n);
            float** out = gain.Process (onePointers.data(), channels, n);
            for (std::size_t c = 0; c < channels; ++c)
                result[c].insert (result[c].end(), out[c], out[c] + n);
        }
        return result;
    }

    Signal gainsOf (const Signal& key, std::size_t blockSize = 512) { return gains ({ key }, blockSize).front(); }

    dsp::noise_gate::Trigger trigger;
    dsp::noise_gate::Gain gain;
};

// Index of the first sample at or after `from` for which `predicate` holds, or the length.
template <typename Predicate>
std::size_t firstIndex (const Signal& signal, std::size_t from, Predicate predicate)
{
    for (std::size_t i = from; i < signal.size(); ++i)
        if (predicate (signal[i]))
            return i;
    return signal.size();
}
} // namespace gate_test
