/*
 * Compares the pedal entries of the parameter descriptor table with two frozen tables, one indexed
 * by slot control and one by place in the pedal's update. The same parameter can sit at different
 * places in the two: p4Low is slot control 4 but update value 2. The remaining tests check lookup
 * by identifier and the order of the contour bands, which is the order of their entries in the
 * descriptor table.
 */
#include "processor/ParameterDescriptors.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// The pedals' parts of the descriptor table, frozen: saved MIDI bindings of board slots name a
// slot control, and each pedal's update takes its values in a fixed order.
namespace
{
using PedalRow = std::array<const char*, valuesPerPedal>;

// The parameter behind each of a board slot's eight MIDI-learn controls, per pedal.
constexpr std::array<PedalRow, pedalCount> slotControls { {
    { "p1On", "p1Drive", "p1Tone", "p1Level", "p1Mix", nullptr, "p1Mode", nullptr },
    { "p2On", "p2Dist", "p2Tone", "p2Level", "p2Mix", nullptr, "p2Mode", nullptr },
    { "p3On", "p3Fuzz", "p3Tone", "p3Burn", "p3Mix", nullptr, "p3Mode", nullptr },
    { "p4On", "p4Dist", "p4Level", "p4High", "p4Low", "p4Mix", "p4Mode", nullptr },
    { "p5On", "p5Level", "p5Tone", "p5Drive", nullptr, nullptr, nullptr, nullptr },
    { "p6On", "p6Bass", "p6Tone", "p6Level", "p6Drive", nullptr, "p6Push", nullptr },
    { "p7On", "p7Loudness", "p7Filter", "p7Sustain", "p7Mix", nullptr, "p7Crunch", "p7Scoop" },
} };

// Each pedal's values in the order of its update.
constexpr std::array<PedalRow, pedalCount> updateOrder { {
    { "p1On", "p1Drive", "p1Tone", "p1Level", "p1Mix", "p1Mode", nullptr, nullptr },
    { "p2On", "p2Dist", "p2Tone", "p2Level", "p2Mix", "p2Mode", nullptr, nullptr },
    { "p3On", "p3Fuzz", "p3Tone", "p3Burn", "p3Mix", "p3Mode", nullptr, nullptr },
    { "p4On", "p4Dist", "p4Low", "p4High", "p4Level", "p4Mix", "p4Mode", nullptr },
    { "p5On", "p5Drive", "p5Tone", "p5Level", nullptr, nullptr, nullptr, nullptr },
    { "p6On", "p6Drive", "p6Tone", "p6Level", "p6Bass", "p6Push", nullptr, nullptr },
    { "p7On", "p7Loudness", "p7Filter", "p7Sustain", "p7Mix", "p7Crunch", "p7Scoop", nullptr },
} };

// Scans the table itself rather than using a lookup from the code under test. Pedal and control
// both count from zero, and null means that no parameter sits on that control.
const ParameterDescriptor* atSlotControl (int pedal, int control)
{
    for (const auto& descriptor : parameterDescriptors)
        if (descriptor.pedal == pedal && descriptor.slotControl == control)
            return &descriptor;
    return nullptr;
}

void expectRow (const ParameterDescriptor* found, const char* expected, const std::string& where)
{
    // A null in the frozen table is a requirement too: that place must stay empty. The middle
    // branch reports a missing descriptor as a failure, so the last one never dereferences null
    // and the remaining places are still compared.
    if (expected == nullptr)
        EXPECT_EQ (found, nullptr) << where;
    else if (found == nullptr)
        ADD_FAILURE() << where << ": nothing, expected " << expected;
    else
        EXPECT_EQ (found->identifier, expected) << where;
}
} // namespace

TEST (ParameterDescriptors, PedalSlotControlsAndUpdateOrderAreFrozen)
{
    for (int pedal = 0; pedal < pedalCount; ++pedal)
    {
        for (int place = 0; place < valuesPerPedal; ++place)
        {
            // Pedals are numbered from one in the message to match the identifiers, so index 0 is
            // reported as pedal 1, whose parameters begin with p1. Places keep their zero-based
            // index.
            const auto where = "pedal " + std::to_string (pedal + 1) + ", place " + std::to_string (place);
            expectRow (atSlotControl (pedal, place),
                       slotControls[static_cast<size_t> (pedal)][static_cast<size_t> (place)],
                       "slot control of " + where);
            expectRow (findPedalParameter (pedal, place),
                       updateOrder[static_cast<size_t> (pedal)][static_cast<size_t> (place)],
                       "update of " + where);
        }
    }
}

TEST (ParameterDescriptors, IdentifiersAreUniqueAndFoundByName)
{
    // Comparing addresses covers uniqueness as well: if two entries shared an identifier, the
    // lookup could return only one of them and the check would fail for the other.
    for (const auto& descriptor : parameterDescriptors)
        EXPECT_EQ (findParameterDescriptor (descriptor.identifier), &descriptor) << descriptor.identifier;

    EXPECT_EQ (findParameterDescriptor ("noSuchParameter"), nullptr);
}

TEST (ParameterDescriptors, ContourBandsAreTheTenBandsInBandOrder)
{
    constexpr std::array<const char*, contourBandCount> bands { "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500",
                                                                "fx3b1k", "fx3b2k", "fx3b4k",  "fx3b8k",  "fx3b16k" };
    size_t band = 0;
    for (const auto& descriptor : parameterDescriptors)
        if (descriptor.role == ParameterRole::contourBand)
        {
            // Stops the test before an eleventh band could read past the end of the array. The
            // count after the loop catches the opposite case, too few bands.
            ASSERT_LT (band, bands.size());
            EXPECT_EQ (descriptor.identifier, bands[band++]);
        }
    EXPECT_EQ (band, bands.size());
}
