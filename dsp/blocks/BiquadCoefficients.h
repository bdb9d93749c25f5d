#pragma once

namespace morvak::dsp
{
// Normalised second-order section coefficients (a0 = 1), designed in double precision with the
// audio-EQ-cookbook formulas. Frequencies are limited to 0.49 of the rate, and from below to
// 5 Hz for the high-pass and 10 Hz for the low-pass and the peaking filter, whose q is at least
// 0.05. The default is a unity pass-through.
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    static BiquadCoefficients lowPass (double frequency, double q, double sampleRate);
    static BiquadCoefficients highPass (double frequency, double q, double sampleRate);
    // Band-pass with 0 dB gain at its centre.
    static BiquadCoefficients bandPass (double frequency, double q, double sampleRate);
    static BiquadCoefficients peaking (double frequency, double q, double gainDb, double sampleRate);
    static BiquadCoefficients lowShelf (double frequency, double slope, double gainDb, double sampleRate);
    static BiquadCoefficients highShelf (double frequency, double slope, double gainDb, double sampleRate);
};
} // namespace morvak::dsp
