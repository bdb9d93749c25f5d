#include "dsp/effects/ChamberLines.h"

#include "dsp/blocks/ProcessorFeatures.h"
#include "dsp/effects/ChamberEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using morvak::dsp::ChamberEffect;
using morvak::dsp::ChamberLines;

namespace
{
struct LinesCase
{
    std::string name;
    int length;
    std::array<int, ChamberLines::lineCount> delays;
    double offsetDepth; // amplitude of the modulated lines' offsets, in samples
    int total;
};

void PrintTo (const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

// The delays a chamber of the given room type sets at 96 kHz.
std::array<int, ChamberLines::lineCount> roomDelays (int type)
{
    ChamberEffect chamber;
    chamber.prepare (96000.0, 16);
    chamber.chooseType (type);
    std::array<int, ChamberLines::lineCount> delays {};
    for (int l = 0; l < ChamberLines::lineCount; ++l)
        delays[static_cast<size_t> (l)] = chamber.getLineDelay (l);
    return delays;
}

std::vector<LinesCase> linesCases()
{
    std::vector<LinesCase> cases;
    const std::array<const char*, 4> typeNames { "Room", "Plate", "Hall", "Spring" };
    for (int type = 0; type < 4; ++type)
        cases.push_back ({ typeNames[static_cast<size_t> (type)], 24008, roomDelays (type), 57.6, 30000 });

    // Short lines wrap every few dozen samples; offsets of 30 samples make the modulated reads
    // fall behind a whole line (two wraps of the position) and ahead of the write index.
    cases.push_back ({ "ShortLines", 61, { 8, 13, 20, 29, 33, 41, 52, 60 }, 30.0, 4000 });
    cases.push_back ({ "ShortestDelays", 9, { 8, 8, 8, 8, 8, 8, 8, 8 }, 3.5, 1000 });
    return cases;
}

std::uint32_t bitsOf (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

void setUp (ChamberLines& lines, const LinesCase& c)
{
    lines.prepare (c.length);
    for (int l = 0; l < ChamberLines::lineCount; ++l)
    {
        lines.setDelay (l, c.delays[static_cast<size_t> (l)]);
        lines.setDecay (l, 0.97f - 0.013f * static_cast<float> (l), 0.09f * static_cast<float> (l));
    }
}

class ChamberLinesPathTest : public testing::TestWithParam<LinesCase>
{
};
} // namespace

// The wide form against the portable one, bit for bit: runs of odd lengths, noise with stretches
// of tiny values (the flush threshold), exact and negative zeros, and modulated reads at
// fractional offsets of either sign.
TEST_P (ChamberLinesPathTest, WideFormGivesThePortableBits)
{
    if (!morvak::dsp::hasAvx2)
        GTEST_SKIP() << "this processor has no AVX2: only the portable form runs";

    const auto& c = GetParam();
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> input (static_cast<size_t> (c.total));
    std::vector<double> firstOffset (input.size());
    std::vector<double> secondOffset (input.size());
    for (size_t n = 0; n < input.size(); ++n)
    {
        const auto stretch = (n / 300) % 4;
        const float scale = stretch == 1 ? 3.0e-20f : stretch == 2 ? 0.0f : 0.8f;
        input[n] = n % 17 == 0 ? -0.0f : scale * noise (random);
        firstOffset[n] = c.offsetDepth * std::sin (0.0031 * static_cast<double> (n));
        secondOffset[n] = c.offsetDepth * std::sin (0.0047 * static_cast<double> (n) + 1.0);
    }

    ChamberLines wide;
    ChamberLines portable;
    setUp (wide, c);
    setUp (portable, c);

    std::vector<float> wideLeft (input.size()), wideRight (input.size());
    std::vector<float> portableLeft (input.size()), portableRight (input.size());
    const std::array<int, 6> runs { 1, 7, 64, 33, 100, 3 };
    size_t r = 0;
    for (int start = 0; start < c.total;)
    {
        const int count = std::min (runs[r++ % runs.size()], c.total - start);
        const auto at = static_cast<size_t> (start);
        wide.run ({ &input[at], &firstOffset[at], &secondOffset[at], &wideLeft[at], &wideRight[at], count });
        portable.runPortable (
            { &input[at], &firstOffset[at], &secondOffset[at], &portableLeft[at], &portableRight[at], count });
        start += count;
    }

    int checked = 0;
    for (size_t n = 0; n < input.size(); ++n)
    {
        ASSERT_EQ (bitsOf (wideLeft[n]), bitsOf (portableLeft[n])) << "left, sample " << n;
        ASSERT_EQ (bitsOf (wideRight[n]), bitsOf (portableRight[n])) << "right, sample " << n;
        checked += wideLeft[n] != 0.0f ? 1 : 0;
    }
    // The lines must have carried signal for the comparison to mean anything.
    EXPECT_GT (checked, c.total / 2);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          ChamberLinesPathTest,
                          testing::ValuesIn (linesCases()),
                          [] (const testing::TestParamInfo<LinesCase>& param) { return param.param.name; });
