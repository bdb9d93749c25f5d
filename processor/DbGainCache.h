#pragma once

#include "dsp/blocks/Decibels.h"

#include <cmath>

// A one-value decibel-to-gain cache: gain stages convert their decibel parameter only when it moves.
struct DbGainCache
{
    float lastDb = 0.0f;
    float gain = 1.0f;
    bool valid = false;
};

// The gain of x dB through the cache: 0 at or below -100 dB; a NaN keeps the cached gain.
inline float dbToGainCached (DbGainCache& cache, float decibels)
{
    if (cache.valid && (decibels == cache.lastDb || std::isnan (decibels)))
        return cache.gain;

    cache.lastDb = decibels;
    cache.gain = morvak::dsp::decibelsToGain (decibels);
    cache.valid = true;
    return cache.gain;
}
