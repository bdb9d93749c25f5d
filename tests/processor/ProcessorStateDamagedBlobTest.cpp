/*
 * Feeds damaged, truncated and random blobs to a processor and compares its saved state or its
 * parameters afterwards. A blob here is four magic bytes, a 32-bit little-endian text length, the
 * XML text and a closing zero byte, so the text starts at byte 8. The fixture's processor lives
 * through a whole test, and damage that one blob leaves behind is carried into the next restore.
 * The log has to be cleared before each restore whose lines are counted.
 */
#include "processor/ProcessorStateFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

// Blobs that are not a state, or a damaged one: nothing changes, and nothing breaks.
namespace
{
using namespace state_test;

TEST_F (ProcessorStateTest, BlobsThatHoldNoStateChangeNothing)
{
    // A set value, a learned binding and a path make the state distinct, so a blob that resets one
    // of them shows up. The learn must be armed before the controller message arrives, and the
    // reference is saved only once the path has been restored.
    setPlainValue (*processor, "gate", -42.0f);
    processor->midiBindings.armLearn (3, false);
    processor->midiBindings.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 1, 1));
    auto withPath = savedTree (*processor);
    withPath.setProperty ("customIrPath", "/nowhere/cab.wav", nullptr);
    restore (*processor, blobOf (withPath));
    const auto before = savedState (*processor);

    std::vector<std::pair<std::string, juce::MemoryBlock>> blobs;
    const auto bytes = [] (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        // Copies only the first byte of the int, which on a little-endian machine is its low byte:
        // 0xFF appends one byte FF.
        for (const int value : values)
            block.append (&value, 1);
        return block;
    };

    blobs.push_back ({ "empty", {} });
    blobs.push_back ({ "header only", bytes ({ 0x56, 0x43, 0x32, 0x21, 1, 0, 0, 0 }) });
    // The text is there, but the header claims none of it.
    blobs.push_back ({ "zero length", bytes ({ 0x56, 0x43, 0x32, 0x21, 0, 0, 0, 0, '<', 'P', '/', '>', 0 }) });
    blobs.push_back (
        { "negative length", bytes ({ 0x56, 0x43, 0x32, 0x21, 0xFF, 0xFF, 0xFF, 0xFF, '<', 'P', '/', '>', 0 }) });
    // Length 4 fits "<P/>", so the first magic byte is all that is wrong.
    blobs.push_back ({ "wrong magic", bytes ({ 0x57, 0x43, 0x32, 0x21, 4, 0, 0, 0, '<', 'P', '/', '>', 0 }) });
    blobs.push_back ({ "not XML", blobOf (makeState ({})) });
    {
        auto& text = blobs.back().second;
        // Byte 8 is the first character of the text; the header stays valid, so only the parser
        // can refuse this blob.
        static_cast<char*> (text.getData())[8] = '{';
        blobs.back().first = "text that is no XML";
    }
    blobs.push_back ({ "wrong root tag", blobOfText (R"(<FOO><PARAM id="gate" value="-3"/><MidiMappings/></FOO>)") });
    blobs.push_back ({ "XML of another program", blobOfText (R"(<?xml version="1.0"?><svg><g/></svg>)") });

    // The header keeps the full length, so each cut blob claims more text than it holds. A cut at
    // 9 leaves the header and one character.
    for (size_t cut : { size_t { 9 }, size_t { 40 }, before.getSize() / 2, before.getSize() - 20 })
        blobs.push_back ({ "truncated to " + std::to_string (cut), juce::MemoryBlock (before.getData(), cut) });

    {
        juce::MemoryBlock lying (before.getData(), before.getSize() / 3);
        // Byte 4 is the low byte of the length; raising it to 0xFF can't make the claim smaller,
        // while two thirds of the data are gone.
        static_cast<juce::uint8*> (lying.getData())[4] = 0xFF; // claims far more text than present
        blobs.push_back ({ "length beyond the data", lying });
    }

    std::mt19937 random (99);
    for (int index = 0; index < 20; ++index)
    {
        // Sizes run from 9 to 1852 bytes, so even the shortest has room for the header copied
        // below.
        juce::MemoryBlock noise (static_cast<size_t> (9 + index * 97));
        for (size_t byte = 0; byte < noise.getSize(); ++byte)
            static_cast<juce::uint8*> (noise.getData())[byte] = static_cast<juce::uint8> (random());
        if (index % 2 == 0)
            std::memcpy (noise.getData(), before.getData(), 8); // a real header in front of noise
        blobs.push_back ({ "random " + std::to_string (index), noise });
    }

    {
        juce::MemoryBlock huge (static_cast<size_t> (4 << 20));
        huge.fillWith (static_cast<juce::uint8> ('<'));
        std::memcpy (huge.getData(), before.getData(), 8);
        // The second int is the length: 4194304 - 8 = 4194296. It matches the data, so the length
        // gives no reason to refuse the garbage.
        static_cast<juce::int32*> (huge.getData())[1] = static_cast<juce::int32> (huge.getSize() - 8);
        blobs.push_back ({ "oversized garbage", huge });
    }

    for (const auto& [what, blob] : blobs)
    {
        log.lines.clear();
        restore (*processor, blob);
        // Stops at the first difference, since every later blob would be compared with a state
        // already changed.
        ASSERT_EQ (savedState (*processor), before) << what;
        EXPECT_EQ (log.lines.size(), 1) << what << ": one line tells why the blob was ignored";
    }

    processor->setStateInformation (nullptr, 100);
    EXPECT_EQ (savedState (*processor), before) << "no data";
}

TEST_F (ProcessorStateTest, BlobWithTrailingBytesBeyondItsLengthIsRead)
{
    setPlainValue (*processor, "gate", -42.0f);
    auto blob = savedState (*processor);
    auto other = makeProcessorFromFactory();

    // sizeof counts the closing zero too, so 14 bytes follow the blob's own end.
    const char junk[] = "<<<garbage>>>";
    blob.append (junk, sizeof (junk));
    restore (*other, blob);
    EXPECT_EQ (plainValue (*other, "gate"), -42.0f);
}

// Replaces the text of one attribute (an id, value, parameter or key) by a troublesome one.
void replaceAttributeText (std::string& text, std::mt19937& random)
{
    static const std::vector<std::string> replacements {
        "nan", "inf",  "-inf", "1e999", "-1e38",           "1e38",   "-5", "99999", "abc",
        "",    "0x10", "4",    "gate",  "midiBlock3Knob2", "p4Dist", "-1", "16383", "2.5"
    };
    // The text must not be empty, or the modulo divides by zero. When no attribute follows the
    // random offset, the search starts again from the front.
    size_t start = text.find ("=\"", random() % text.size());
    if (start == std::string::npos)
        start = text.find ("=\"");
    if (start == std::string::npos)
        return;

    // Steps over =" to the first character of the value. In id="gate" the match is at 2, start
    // becomes 4 and end 8, so just the four letters go. No replacement holds a quote, so the
    // quoting stays intact.
    start += 2;
    const size_t end = text.find ('"', start);
    if (end != std::string::npos)
        text.replace (start, end - start, replacements[random() % replacements.size()]);
}

// Mutations of a real blob and plain noise, restored one after the other: nothing may crash, and
// every parameter stays finite and inside its range.
TEST_F (ProcessorStateTest, SurvivesASeededStreamOfDamagedBlobs)
{
    processor->midiBindings.armLearn (5, true);
    processor->midiBindings.handleMidiMessage (juce::MidiMessage::controllerEvent (2, 3, 100));
    const auto seed = savedState (*processor);
    const auto* seedBytes = static_cast<const char*> (seed.getData());
    // Drops the 8 header bytes and the closing zero, 9 in all.
    const std::string seedText (seedBytes + 8, seed.getSize() - 9);

    // Some break the markup, some add a second entry for a known id, and the last two are bytes
    // that are not valid UTF-8 on their own.
    const std::vector<std::string> inserts { "nan",
                                             "inf",
                                             "-1e999",
                                             "1e38",
                                             "\"",
                                             "<",
                                             "/>",
                                             "&#x0;",
                                             "&amp;",
                                             " value=\"nan\"",
                                             "<PARAM id=\"gate\" value=\"inf\"/>",
                                             "<Binding parameter=\"midiBlock1On\" key=\"-1\"/>",
                                             "\xC3",
                                             "\xFF" };

    // A fixed seed repeats the same stream, so a failing round can be run again.
    std::mt19937 random (20240601);
    int installed = 0;
    for (int round = 0; round < 600; ++round)
    {
        // Each round damages a fresh copy of the seed, but the processor keeps what earlier rounds
        // installed.
        std::string text = seedText;
        const int edits = 1 + static_cast<int> (random() % 6);
        // Most rounds keep the XML well formed and damage only what it says; the others damage
        // the text itself.
        const bool keepWellFormed = random() % 3 != 0;

        for (int edit = 0; edit < edits; ++edit)
        {
            if (keepWellFormed)
            {
                replaceAttributeText (text, random);
                continue;
            }

            const size_t position = random() % text.size();
            switch (random() % 4)
            {
                case 0:
                    text[position] = static_cast<char> (random());
                    break;
                case 1:
                    text.erase (position, 1 + random() % 12);
                    break;
                case 2:
                    text.insert (position, inserts[random() % inserts.size()]);
                    break;
                default:
                    // substr returns a copy, so the text can be inserted into itself; this repeats
                    // up to 80 characters elsewhere.
                    text.insert (position, text.substr (random() % text.size(), 1 + random() % 80));
                    break;
            }
            // An erase can take the last character, and the next edit needs a size above zero for
            // its modulo.
            if (text.empty())
                text = "<";
        }

        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        // About one round in eight gets a random length, possibly negative; the others state the
        // true one, so the text decides.
        out.writeInt (static_cast<int> (random() % 8 == 0 ? random() : text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        // Trims the block to the bytes written; before that it may hold spare capacity at its end.
        out.flush();

        log.lines.clear();
        restore (*processor, blob);
        // Counts a round as installed when this round's log never says "ignored".
        installed += log.lines.joinIntoString ("\n").contains ("ignored") ? 0 : 1;
        expectEveryParameterSane ("mutation round " + std::to_string (round));
        // A fatal assertion inside a helper only leaves the helper, so the test has to stop itself
        // here.
        if (HasFatalFailure())
            return;
    }

    EXPECT_GT (installed, 250) << "enough damaged blobs still parse to reach the repairs and migrations";

    for (int round = 0; round < 200; ++round)
    {
        // Sizes of 1 to 600 include blobs shorter than a header.
        juce::MemoryBlock noise (1 + random() % 600);
        for (size_t byte = 0; byte < noise.getSize(); ++byte)
            static_cast<juce::uint8*> (noise.getData())[byte] = static_cast<juce::uint8> (random());
        restore (*processor, noise);
    }
    expectEveryParameterSane ("noise");

    // A good blob still restores after all that (the path may have been changed by a mutation,
    // and an empty restored path keeps it, so it is left out of the comparison).
    restore (*processor, seed);
    auto restored = savedTree (*processor);
    auto expected = juce::ValueTree::fromXml (
        *juce::AudioProcessor::getXmlFromBinary (seed.getData(), static_cast<int> (seed.getSize())));
    restored.removeProperty ("customIrPath", nullptr);
    expected.removeProperty ("customIrPath", nullptr);
    EXPECT_EQ (restored.toXmlString(), expected.toXmlString());
}
} // namespace
