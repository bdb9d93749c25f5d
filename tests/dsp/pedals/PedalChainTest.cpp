/*
 * Checks how a board of four pedal slots is packed into one integer, a digit per slot with the
 * first slot lowest, and unpacked again. Digit 0 is an empty slot and digit d is pedal d - 1.
 * Every legal board goes through both directions in bases 16, 7 and 5, while fixed values cover
 * repeats, digits that name no pedal and values too long. The last tests cover an older layout,
 * made of on/off flags and a row number in a table of slot orders.
 */
#include "dsp/pedals/PedalChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace morvak::dsp;

namespace
{
constexpr int E = emptyPedalSlot;

// Every board of four slots with each pedal at most once whose pedals the base can name.
std::vector<PedalSlots> legalBoards (int namedPedals)
{
    std::vector<PedalSlots> boards;

    // Four slots of three bits give 8^4 = 4096 codes. This numbering is the test's own, so the
    // boards do not depend on the encoder under test.
    for (int code = 0; code < 4096; ++code)
    {
        PedalSlots slots;
        std::set<int> used;
        auto legal = true;

        for (int slot = 0; slot < numPedalSlots; ++slot)
        {
            const auto digit = (code >> (3 * slot)) & 7; // 0 empty, 1..7 a pedal
            slots[(size_t) slot] = digit - 1;

            // The insert fails when the pedal is already on the board, which rules out repeats;
            // empty slots skip the check and may occur more than once.
            if (digit > 0)
                legal = legal && digit <= namedPedals && used.insert (digit).second;
        }

        if (legal)
            boards.push_back (slots);
    }

    return boards;
}
} // namespace

TEST (PedalChain, EveryLegalBoardRoundTripsInEachBase)
{
    struct Form
    {
        int base;
        int namedPedals;
    };

    // Digit 0 is taken by the empty slot, so base 7 can name 6 pedals and base 5 only 4. Base 16
    // has digits to spare for all 7.
    for (const auto form : { Form { 16, 7 }, Form { 7, 6 }, Form { 5, 4 } })
    {
        const auto boards = legalBoards (form.namedPedals);
        std::set<int> values;

        for (const auto& board : boards)
        {
            const auto value = encodePedalChain (board, form.base);
            EXPECT_EQ (decodePedalChain (value, form.base), board) << "base " << form.base << " value " << value;
            values.insert (value);
        }

        EXPECT_EQ (values.size(), boards.size()) << "base " << form.base;
    }
}

TEST (PedalChain, DecodesTheDocumentedValues)
{
    struct Case
    {
        int value;
        int base;
        PedalSlots slots;
    };

    const Case cases[] = {
        { 0, 16, { E, E, E, E } },       { 1, 16, { 0, E, E, E } },
        { 0x700, 16, { E, E, 6, E } },                                   // Swole alone in slot 2
        { 0x3016, 16, { 5, 0, E, 2 } },                                  // OD-X, Scream, empty, Hyper
        { 0x7654, 16, { 3, 4, 5, 6 } },  { 0x1111, 16, { 0, E, E, E } }, // a repeat counts as empty
        { 0x2121, 16, { 0, 1, E, E } },  { 0x0808, 16, { E, E, E, E } }, // 8 is no pedal
        { 0xFFFF, 16, { E, E, E, E } },  { 0x9AB3, 16, { 2, E, E, E } },
        { 0x12345, 16, { 4, 3, 2, 1 } },                              // digits above the fourth are ignored
        { 1042, 7, { 5, 0, E, 2 } },                                  // the base-7 form of 0x3016
        { 380, 5, { E, 0, E, 2 } },      { 2400, 7, { 5, E, E, E } }, // 6666 in base 7: one OD-X, then repeats
    };

    for (const auto& c : cases)
        EXPECT_EQ (decodePedalChain (c.value, c.base), c.slots) << "value " << c.value << " base " << c.base;
}

TEST (PedalChain, EncodingSkipsPedalsTheBaseCannotName)
{
    EXPECT_EQ (encodePedalChain ({ 6, 5, E, 0 }, 16), 0x1067);
    // Pedal 6 would need the digit 7, which base 7 lacks. Its slot becomes empty and the others
    // keep their places: 6 * 7 for pedal 5 in slot 1, 343 for pedal 0 in slot 3.
    EXPECT_EQ (encodePedalChain ({ 6, 5, E, 0 }, 7), 6 * 7 + 1 * 343);
    EXPECT_EQ (encodePedalChain ({ 4, 3, 2, 1 }, 5), 4 * 5 + 3 * 25 + 2 * 125); // Merciless is not nameable
}

TEST (PedalChain, SlotOrdersAreThePermutationsInLexicographicOrder)
{
    std::array<int, numPedalSlots> order { 0, 1, 2, 3 };

    for (const auto& row : pedalSlotOrders)
    {
        EXPECT_EQ (row, order);
        // After the last permutation this wraps round to the ascending order, which the check
        // behind the loop relies on.
        std::next_permutation (order.begin(), order.end());
    }

    EXPECT_EQ (order, (std::array<int, numPedalSlots> { 0, 1, 2, 3 })); // all 24 were visited
}

TEST (PedalChain, OldestLayoutPlacesTheSwitchedOnPedalsInTheRowOrder)
{
    // Row 2 is the order 0, 2, 1, 3. With only pedals 0 and 2 on, the digits are 1 and then 3,
    // hence 0x31.
    EXPECT_EQ (encodePedalChainFromOrder ({ true, false, true, false }, 2), 0x31);
    // With nothing switched on the result is 1, pedal 0 in the first slot, and not the empty
    // board. The loop below therefore starts at flags 1.
    EXPECT_EQ (encodePedalChainFromOrder ({ false, false, false, false }, 7), 1);
    EXPECT_EQ (encodePedalChainFromOrder ({ true, true, true, true }, 23), 0x1234);
    EXPECT_EQ (encodePedalChainFromOrder ({ true, true, true, true }, 99), 0x1234); // clamped to row 23
    EXPECT_EQ (encodePedalChainFromOrder ({ true, true, true, true }, -5), 0x4321); // clamped to row 0

    for (int flags = 1; flags < 16; ++flags)
    {
        const std::array<bool, numPedalSlots> on {
            (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0
        };

        for (int row = 0; row < 24; ++row)
        {
            PedalSlots expected;
            expected.fill (E);
            // Moves on only for pedals that are on, so they close up at the front and the empty
            // slots end up last.
            int next = 0;

            for (const auto pedal : pedalSlotOrders[(size_t) row])
                if (on[(size_t) pedal])
                    expected[(size_t) next++] = pedal;

            EXPECT_EQ (decodePedalChain (encodePedalChainFromOrder (on, row), 16), expected)
                << "flags " << flags << " row " << row;
        }
    }
}
