#include "dsp/effects/ChamberModulation.h"

#include <gtest/gtest.h>

#include <cmath>

using morvak::dsp::ChamberModulation;

// The rotated sines must follow the exact ones, sin(phase) and sin(1.37 phase + 1), through
// several wraps of the phase (where the second one jumps), from any starting phase, at the rates
// the reverb runs at. 1e-9 of the modulation depth is far below a thousandth of a sample.
TEST (ChamberModulation, FollowsTheExactSinesThroughWraps)
{
    constexpr double twoPi = 6.283185307179586;
    // One modulation for every case, as the reverb keeps one: a new start with another step must
    // not keep the last step's rotation.
    ChamberModulation modulation;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const double startPhase : { 0.0, 1.0, twoPi - 1.0e-4 })
        {
            const double step = twoPi * 0.7 / rate;
            double phase = startPhase;
            double exactPhase = startPhase;
            modulation.start (phase, step);

            double largestError = 0.0;
            const int samples = static_cast<int> (5.0 * rate);
            for (int i = 0; i < samples; ++i)
            {
                modulation.advance (phase);
                exactPhase += step;
                if (exactPhase > twoPi)
                    exactPhase -= twoPi;

                ASSERT_EQ (phase, exactPhase);
                largestError = std::max (largestError, std::abs (modulation.first() - std::sin (exactPhase)));
                largestError =
                    std::max (largestError, std::abs (modulation.second() - std::sin (1.37 * exactPhase + 1.0)));
            }
            EXPECT_LT (largestError, 1.0e-9) << rate << " Hz from phase " << startPhase;
        }
}
