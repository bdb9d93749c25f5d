#pragma once

#include <array>

namespace morvak::dsp
{

// Loudness weighting shared by the contour equaliser and the post-amplifier equaliser: 96
// log-spaced points from 30 Hz to 16 kHz, with one weighting curve for a signal that passed the
// cabinet stage and one for a signal without it. Each curve sums to 96.
struct ContourWeighting
{
    static constexpr int pointCount = 96;

    // Frequency of point i: 30 Hz x 533.333...^(i / 95).
    static double frequency (int point);

    static const std::array<float, pointCount>& weights (bool cabinetCurve);

    // The gain that keeps the weighted loudness of an equaliser roughly where it was: with the
    // equaliser's power response at each point, mean = sum(w P) / sum(w), gain = mean^-0.265.
    // 1 when the mean is not above 1e-20.
    static double compensationGain (const std::array<double, pointCount>& powerResponse, bool cabinetCurve);
};

} // namespace morvak::dsp
