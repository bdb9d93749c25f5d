/*
 * Checks the arithmetic behind the editor's displays without building an editor: levels and
 * profile values to film strip frames, the smoothing of the grill glow, and the tuner's slide over
 * time. The frame and slide functions depend on their arguments alone, while a GrillGlow keeps its
 * level between advance() calls, so each glow test starts with a new object.
 */
#include "editor/meters/MeterFrames.h"
#include "editor/meters/GrillGlow.h"
#include "editor/tuner/TunerSlide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (MeterFrames, LevelsOutsideTheRangeAreLimited)
{
    struct Case
    {
        float level;
        int frame;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The level is limited to 0..1, multiplied by 11 and rounded: 0.04 gives 0.44 and frame 0,
    // 0.05 gives 0.55 and frame 1.
    for (const auto& c : { Case { 0.0f, 0 },
                           Case { 1.0f, 11 },
                           Case { 1.5f, 11 },
                           Case { -0.2f, 0 },
                           Case { nan, 0 },
                           Case { inf, 11 },
                           Case { -inf, 0 },
                           Case { 0.5f, 6 },
                           Case { 0.04f, 0 },
                           Case { 0.05f, 1 } })
        EXPECT_EQ (MeterFrames::frameForLevel (c.level, 12), c.frame) << c.level;

    // With no frames the last index would be -1, so zero has to be handled apart.
    EXPECT_EQ (MeterFrames::frameForLevel (0.7f, 0), 0) << "an empty strip";
    EXPECT_FLOAT_EQ (MeterFrames::clampLevel (nan), 0.0f);
}

TEST (MeterFrames, AmpProfileLeds)
{
    struct Case
    {
        float value;
        int frame;
    };
    // Profiles count from 1 and frames from 0: 1.49 rounds to 1 and gives frame 0, 1.5 rounds to 2
    // and gives frame 1, and 9.6 is held at frame 8.
    for (const auto& c : { Case { 0.4f, 0 },
                           Case { 1.0f, 0 },
                           Case { 1.49f, 0 },
                           Case { 1.5f, 1 },
                           Case { 5.0f, 4 },
                           Case { 9.0f, 8 },
                           Case { 9.6f, 8 },
                           Case { -3.0f, 0 },
                           Case { 40.0f, 8 } })
        EXPECT_EQ (MeterFrames::ampProfileFrame (c.value, 9), c.frame) << c.value;
    EXPECT_EQ (MeterFrames::ampProfileFrame (9.0f, 4), 3) << "a shorter strip stops at its last frame";
    EXPECT_EQ (MeterFrames::ampProfileFrame (std::nanf (""), 9), 0);
}

TEST (GrillGlow, FollowsTheLouderInputAndConverges)
{
    GrillGlow glow;
    for (int i = 0; i < 200; ++i)
        glow.advance (0.1f, 0.5f);
    EXPECT_NEAR (glow.grillGlowLevel, std::pow (0.5f, 0.6f), 1e-5f);

    GrillGlow single;
    // The target is 1.0^0.6 = 1, and a fifth of the way from 0 is 0.2.
    single.advance (1.0f, 0.0f);
    EXPECT_FLOAT_EQ (single.grillGlowLevel, 0.2f) << "a fifth of the distance per tick";
}

TEST (GrillGlow, FadesOutToExactlyZero)
{
    GrillGlow glow;
    for (int i = 0; i < 50; ++i)
        glow.advance (1.0f, 1.0f);

    int ticks = 0;
    while (glow.grillGlowLevel != 0.0f && ticks < 1000)
    {
        const float before = glow.grillGlowLevel;
        glow.advance (0.0f, 0.0f);
        ++ticks;
        // A level is either zero or at least silenceFloor; without that cut, repeated
        // multiplication by 0.8 would linger at tiny values.
        if (glow.grillGlowLevel != 0.0f)
        {
            EXPECT_GE (glow.grillGlowLevel, GrillGlow::silenceFloor);
        }
        EXPECT_LT (glow.grillGlowLevel, before);
    }
    EXPECT_EQ (glow.grillGlowLevel, 0.0f);
    EXPECT_LT (ticks, 60) << "about 0.15 s time constant at 33 ms";
}

TEST (GrillGlow, BrokenLevelsGiveNoGlow)
{
    GrillGlow glow;
    glow.advance (std::nanf (""), -1.0f);
    EXPECT_EQ (glow.grillGlowLevel, 0.0f);
    // Infinity counts as full level, so the step is the same 0.2 as for 1.0; it also shows that
    // the NaN before left nothing behind in the state.
    glow.advance (std::numeric_limits<float>::infinity(), 0.0f);
    EXPECT_FLOAT_EQ (glow.grillGlowLevel, 0.2f);
}

TEST (TunerSlide, SlidesDownIn280MsWithAQuarticEase)
{
    EXPECT_EQ (TunerSlide::designYAfter (-5.0), -180);
    EXPECT_EQ (TunerSlide::designYAfter (0.0), -180);
    // Halfway, the remainder is 0.5^4 = 0.0625, so y is 0.9375 x 700 - 180 = 476.25, rounded to
    // 476.
    EXPECT_EQ (TunerSlide::designYAfter (140.0), static_cast<int> (std::nearbyint ((1.0 - 0.0625) * 700.0 - 180.0)));
    EXPECT_EQ (TunerSlide::designYAfter (280.0), 520);
    EXPECT_EQ (TunerSlide::designYAfter (1000.0), 520);
    EXPECT_LT (TunerSlide::progressAfter (279.0), 1.0);
    // Exactly 1.0 is required, since a value just short of it would leave the slide unfinished at
    // 280 ms.
    EXPECT_EQ (TunerSlide::progressAfter (280.0), 1.0);
}
