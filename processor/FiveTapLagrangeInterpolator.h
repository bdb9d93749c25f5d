#pragma once

#include <array>

// Fourth-order Lagrange interpolation of a stream at a speed ratio, piece by piece: the framework
// Lagrange interpolator's arithmetic and state rules exactly (same products in the same order, so
// the same bits), but inline, with the last five inputs kept in order instead of in a ring, so a
// sample costs no out-of-line call and no ring index.
class FiveTapLagrangeInterpolator
{
public:
    // Forgets the inputs, as at the start of a stream.
    void reset() noexcept
    {
        lastInputs = {};
        position = 1.0;
    }

    // Writes numOutputs samples, taking speedRatio inputs per output; returns the inputs used.
    int process (double speedRatio, const float* input, float* output, int numOutputs) noexcept
    {
        double pos = position;
        int used = 0;
        for (int i = 0; i < numOutputs; ++i)
        {
            while (pos >= 1.0)
            {
                push (input[used++]);
                pos -= 1.0;
            }
            output[i] = valueAt (static_cast<float> (pos));
            pos += speedRatio;
        }
        position = pos;
        return used;
    }

private:
    void push (float x) noexcept
    {
        lastInputs[0] = lastInputs[1];
        lastInputs[1] = lastInputs[2];
        lastInputs[2] = lastInputs[3];
        lastInputs[3] = lastInputs[4];
        lastInputs[4] = x;
    }

    // Input k's weight is the product over the other taps j of (j - 2 - offset) / (j - k), formed
    // one factor at a time in the order of j, each factor as (j - 2 - offset) x (1 / (j - k)).
    template <int k>
    static float weighted (float input, float offset) noexcept
    {
        factor<0 - k> (input, -2.0f - offset);
        factor<1 - k> (input, -1.0f - offset);
        factor<2 - k> (input, 0.0f - offset);
        factor<3 - k> (input, 1.0f - offset);
        factor<4 - k> (input, 2.0f - offset);
        return input;
    }

    template <int distance>
    static void factor (float& value, float term) noexcept
    {
        if constexpr (distance != 0)
            value *= term * (1.0f / distance);
    }

    float valueAt (float offset) const noexcept
    {
        // At an offset of 0 every input but the middle one meets a factor of exactly 0, so the sum
        // is the middle input (plus 0, which turns -0 into +0), unless another input is infinite
        // or NaN and its product with 0 is NaN. A 2:1 pair of rates lands there on every sample
        // down and on every other sample up.
        if (offset == 0.0f
            && lastInputs[0] * 0.0f + lastInputs[1] * 0.0f + lastInputs[3] * 0.0f + lastInputs[4] * 0.0f == 0.0f)
            return lastInputs[2] + 0.0f;

        float result = 0.0f;
        result += weighted<0> (lastInputs[0], offset);
        result += weighted<1> (lastInputs[1], offset);
        result += weighted<2> (lastInputs[2], offset);
        result += weighted<3> (lastInputs[3], offset);
        result += weighted<4> (lastInputs[4], offset);
        return result;
    }

    std::array<float, 5> lastInputs {};
    double position = 1.0;
};
