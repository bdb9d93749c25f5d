#pragma once

#include <cmath>

// A one-value decibel-to-gain cache: gain stages convert their decibel parameter only when it moves.
struct DbGainCache
{
    float lastDb = 0.0f;
    float gain = 1.0f;
    bool valid = false;
};

// The gain of x dB through the cache: 0 at or below -100 dB; a NaN keeps the cached gain.
inline float dbToGainCached(DbGainCache& cache, float decibels)
{
    if (cache.valid && (decibels == cache.lastDb || std::isnan(decibels)))
        return cache.gain;

    cache.lastDb = decibels;
    cache.gain = decibels > -100.0f ? std::pow(10.0f, decibels / 20.0f) : 0.0f;
    cache.valid = true;
    return cache.gain;
}
