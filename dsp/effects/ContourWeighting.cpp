/*
 * Reduces an equaliser's power response to a single make-up gain by averaging it over log-spaced
 * frequencies with one of two fixed weight tables. The caller evaluates its response at the points
 * that frequency gives and passes the values in the same order, so index i means the same
 * frequency in the response and in the weights. Nothing here holds state that changes.
 */
#include "dsp/effects/ContourWeighting.h"

#include <cmath>

namespace morvak::dsp
{

namespace
{
// Weights for a signal without the cabinet stage.
constexpr std::array<float, ContourWeighting::pointCount> cabinetOffWeights {
    0.012f,  0.0134f, 0.0148f, 0.019f,  0.0252f, 0.0335f, 0.0445f, 0.0699f, 0.103f,  0.1304f, 0.1926f, 0.2846f,
    0.3922f, 0.5653f, 0.8374f, 1.1039f, 1.4439f, 1.7524f, 2.0337f, 2.2262f, 2.2902f, 2.2871f, 2.1597f, 2.0401f,
    1.8695f, 1.6996f, 1.5803f, 1.4909f, 1.3758f, 1.3497f, 1.32f,   1.2794f, 1.2147f, 1.1098f, 0.9612f, 0.8583f,
    0.7626f, 0.6738f, 0.628f,  0.5906f, 0.546f,  0.5303f, 0.5225f, 0.5186f, 0.5252f, 0.5378f, 0.5379f, 0.5484f,
    0.5652f, 0.6083f, 0.6513f, 0.6974f, 0.7717f, 0.8567f, 0.9374f, 1.0758f, 1.2118f, 1.3434f, 1.4721f, 1.6135f,
    1.7026f, 1.8372f, 1.9339f, 2.0193f, 2.0725f, 2.1114f, 2.0946f, 2.1077f, 2.0923f, 2.0786f, 2.0662f, 2.0652f,
    2.0312f, 1.989f,  1.92f,   1.8072f, 1.6657f, 1.4827f, 1.2762f, 1.0621f, 0.8598f, 0.6732f, 0.5162f, 0.3913f,
    0.2942f, 0.2215f, 0.1687f, 0.1302f, 0.1011f, 0.0791f, 0.0614f, 0.047f,  0.035f,  0.0296f, 0.0317f, 0.0338f,
};

// Weights for a signal that went through a cabinet response.
constexpr std::array<float, ContourWeighting::pointCount> cabinetOnWeights {
    0.0001f, 0.0002f, 0.0002f, 0.0003f, 0.0005f, 0.0009f, 0.0016f, 0.0039f, 0.009f,  0.0135f, 0.028f,  0.0579f,
    0.1042f, 0.1983f, 0.4061f, 0.6384f, 1.0314f, 1.4572f, 1.9472f, 2.4303f, 2.8314f, 3.1783f, 3.2667f, 3.3574f,
    3.272f,  3.1555f, 3.0206f, 2.8809f, 2.6704f, 2.5549f, 2.404f,  2.2152f, 1.9937f, 1.724f,  1.4346f, 1.2604f,
    1.127f,  1.0184f, 0.9721f, 0.9158f, 0.8057f, 0.7079f, 0.5949f, 0.5101f, 0.4561f, 0.4291f, 0.4169f, 0.423f,
    0.4235f, 0.4389f, 0.4564f, 0.4559f, 0.4853f, 0.5274f, 0.5714f, 0.6557f, 0.7616f, 0.8882f, 1.0258f, 1.1727f,
    1.2622f, 1.3884f, 1.4783f, 1.5588f, 1.645f,  1.702f,  1.6832f, 1.7181f, 1.7436f, 1.7782f, 1.8478f, 1.92f,
    1.9012f, 1.8548f, 1.7303f, 1.5047f, 1.2365f, 0.8902f, 0.5461f, 0.2688f, 0.1027f, 0.0349f, 0.0187f, 0.0199f,
    0.0213f, 0.0227f, 0.0243f, 0.026f,  0.0277f, 0.0296f, 0.0316f, 0.0338f, 0.0361f, 0.0386f, 0.0412f, 0.044f,
};
} // namespace

// Point 0 gives 30 Hz and point 95 gives 16 kHz. Neighbouring points differ by a factor of about
// 1.068, some 10.5 points to the octave, so low octaves count with as many points as high ones
// before weighting.
double ContourWeighting::frequency (int point)
{
    return 30.0 * std::pow (533.3333333333334, static_cast<double> (point) / 95.0);
}

// Returns a reference to a constant table that lives as long as the program, so callers can hold
// on to it.
const std::array<float, ContourWeighting::pointCount>& ContourWeighting::weights (bool cabinetCurve)
{
    return cabinetCurve ? cabinetOnWeights : cabinetOffWeights;
}

// Expects linear power ratios, not decibels.
double ContourWeighting::compensationGain (const std::array<double, pointCount>& powerResponse, bool cabinetCurve)
{
    const auto& w = weights (cabinetCurve);
    double weightedSum = 0.0;
    double weightSum = 0.0;

    for (int i = 0; i < pointCount; ++i)
    {
        weightedSum += static_cast<double> (w[static_cast<size_t> (i)]) * powerResponse[static_cast<size_t> (i)];
        weightSum += static_cast<double> (w[static_cast<size_t> (i)]);
    }

    // Written as a negated comparison so that a NaN also ends in the neutral gain of 1; the test
    // on the mean below works the same way.
    if (!(weightSum > 0.0))
        return 1.0;

    const double mean = weightedSum / weightSum;
    if (!(mean > 1.0e-20))
        return 1.0;

    // The result is a factor for sample amplitudes. A response of power 4 throughout (about +6 dB)
    // gives 10^(-0.265 x 0.602), about 0.69 or -3.2 dB, so roughly half of the rise is taken back;
    // an exponent of -0.5 would cancel it entirely.
    return std::pow (10.0, -0.265 * std::log10 (mean));
}

} // namespace morvak::dsp
