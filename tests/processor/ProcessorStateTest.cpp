#include "processor/ProcessorState.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace
{
using Values = std::vector<std::pair<juce::String, juce::var>>;

juce::ValueTree makeState(const Values& values, const juce::Identifier& type = "PARAMS")
{
    juce::ValueTree state { type };
    for (const auto& [identifier, value] : values)
    {
        juce::ValueTree child { "PARAM" };
        child.setProperty("id", identifier, nullptr);
        if (!value.isVoid())
            child.setProperty("value", value, nullptr);
        state.appendChild(child, nullptr);
    }
    return state;
}

juce::MemoryBlock blobOf(const juce::ValueTree& state)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(*state.createXml(), blob);
    return blob;
}

juce::MemoryBlock blobOfText(const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(xmlText), blob);
    return blob;
}

juce::MemoryBlock savedState(GRIMHALDEAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    return blob;
}

void restore(GRIMHALDEAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}

// The value a tree gives a parameter (first "PARAM" child with that id), or NaN when absent.
double treeValue(const juce::ValueTree& state, const juce::String& identifier)
{
    for (const auto& child : state)
        if (child.hasType("PARAM") && child["id"].toString() == identifier)
            return child.hasProperty("value") ? static_cast<double>(child["value"]) : std::nan("");
    return std::nan("");
}

juce::ValueTree savedTree(GRIMHALDEAudioProcessor& processor)
{
    const auto blob = savedState(processor);
    return juce::ValueTree::fromXml(*juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize())));
}

// Collects log lines instead of printing them.
class CapturingLogger : public juce::Logger
{
public:
    CapturingLogger() { juce::Logger::setCurrentLogger(this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger(nullptr); }

    void logMessage(const juce::String& message) override { lines.add(message); }

    juce::StringArray lines;
};

class ProcessorStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeProcessorFromFactory();
        ASSERT_NE(processor, nullptr);
    }

    CapturingLogger log;

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }

    // Every parameter finite and inside its range.
    void expectEveryParameterSane(const std::string& context)
    {
        for (auto* parameter : processor->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
            const float value = tree().getRawParameterValue(ranged->getParameterID())->load();
            const auto& range = ranged->getNormalisableRange();
            ASSERT_TRUE(std::isfinite(value) && value >= range.start && value <= range.end)
                << ranged->getParameterID() << " = " << value << " after " << context;
        }
    }

    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
};

TEST_F(ProcessorStateTest, NewProcessorCarriesTheStartupState)
{
    const std::map<juce::String, float> expected {
        { "ampProfile", 6 },     { "depth", 0.496f },  { "eq_high", 0.48f }, { "eq_low", 1.06f },
        { "eq_mid", -1.06f },    { "gate", -60 },      { "irChoice", 3 },    { "irenable", 1 },
        { "pedalMix", 1 },       { "pedalProfile", 2 }, { "presence", 0.58f }, { "tame", 0.252f },
        { "tight", 0.2f },       { "tone", 0.112f },   { "pedalChain", 1 },  { "pedalBoard", 1 },
        { "pedalSlots", 1 },     { "fxStereo", 1 },    { "fxEchoStereo", 1 }, { "fxChamberStereo", 1 },
        { "input", 0 },          { "bypass", 0 },
    };

    for (const auto& [identifier, value] : expected)
        EXPECT_NEAR(plainValue(*processor, identifier), value, 1e-4f) << identifier;

    EXPECT_EQ(ProcessorState::createStartupState().getNumChildren(), 22);
}

TEST_F(ProcessorStateTest, SaveAndRestoreGiveAByteIdenticalSecondSave)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost(unit(random));

    setPlainValue(*processor, "pedalChain", static_cast<float>(0x3016));
    auto& bindings = processor->midiBindings;
    bindings.armLearn(bindings.indexOfParameterId("gate"), false);
    bindings.handleMidiMessage(juce::MidiMessage::controllerEvent(1, 7, 1));
    bindings.armLearn(bindings.findEntryForParameter("p1Drive"), true);
    bindings.handleMidiMessage(juce::MidiMessage::noteOn(10, 60, static_cast<juce::uint8>(100)));
    bindings.armLearn(bindings.indexOfParameterId("midiBlock4On"), false);
    bindings.handleMidiMessage(juce::MidiMessage::controllerEvent(16, 127, 1));

    // A path reaches a processor only through a restore (or the user's file chooser).
    auto withPath = savedTree(*processor);
    withPath.setProperty("customIrPath", "/nowhere/grimhalde-test/cabinet.wav", nullptr);
    withPath.setProperty("grimhaldeCurrentPresetName", "Night Set", nullptr);

    auto first = makeProcessorFromFactory();
    restore(*first, blobOf(withPath));
    const auto firstSave = savedState(*first);

    auto second = makeProcessorFromFactory();
    restore(*second, firstSave);
    const auto secondSave = savedState(*second);
    EXPECT_EQ(firstSave, secondSave);

    restore(*second, secondSave);
    EXPECT_EQ(savedState(*second), firstSave) << "restoring again changes nothing";

    for (auto* parameter : processor->getParameters())
    {
        const auto identifier = dynamic_cast<juce::RangedAudioParameter*>(parameter)->getParameterID();
        EXPECT_EQ(plainValue(*second, identifier), plainValue(*processor, identifier)) << identifier;
    }

    for (int index = 0; index < bindings.getEntryCount(); ++index)
        EXPECT_EQ(second->midiBindings.getBindingKey(index), bindings.getBindingKey(index)) << bindings.getParameterId(index);
    EXPECT_EQ(second->midiBindings.getBindingKey(second->midiBindings.indexOfParameterId("midiBlock2Knob1")), 0x393D);

    EXPECT_EQ(second->getCustomIrPath(), "/nowhere/grimhalde-test/cabinet.wav");
    EXPECT_EQ(second->getParameterTree().state["grimhaldeCurrentPresetName"].toString(), "Night Set");

    const auto saved = savedTree(*second);
    int mappings = 0;
    for (const auto& child : saved)
        mappings += child.hasType("MidiMappings") ? 1 : 0;
    EXPECT_EQ(mappings, 1);
}

struct MigrationCase
{
    const char* what;
    Values state;
    std::map<juce::String, double> expected;
};

TEST_F(ProcessorStateTest, MigratesEachOlderLayout)
{
    const std::vector<MigrationCase> cases {
        { "single pedal, profile 2.5 rounds to Hyper",
          { { "pedalProfile", 2.5 }, { "pedalMix", 0.3 }, { "tone", -1.0 } },
          { { "p1On", 0 }, { "p2On", 0 }, { "p3On", 1 }, { "p4On", 0 }, { "p3Mix", 0.3 }, { "p3Tone", 0 },
            { "p3Mode", 0 }, { "p3Burn", 0.4 }, { "pedalChain", 3 }, { "pedalBoard", 3 }, { "pedalSlots", 3 } } },
        { "single pedal, profile 0 is Scream; a missing mix is 0",
          { { "pedalProfile", 0.0 }, { "tone", 1.0 } },
          { { "p1On", 1 }, { "p1Mix", 0 }, { "p1Tone", 1 }, { "p1Mode", 0 }, { "pedalChain", 1 } } },
        { "single pedal without a profile is Scream",
          { { "pedalMix", 0.8 } },
          { { "p1On", 1 }, { "p1Mix", 0.8 }, { "p1Tone", 0.5 } } },
        { "single pedal, profile 2 is Scream in its second mode",
          { { "pedalProfile", 2.0 }, { "pedalMix", 0.5 }, { "tone", 0.0 } },
          { { "p1On", 1 }, { "p1Mode", 1 }, { "p1Drive", 0.65 }, { "p1Mix", 0.5 }, { "p1Tone", 0.5 } } },
        { "single pedal, profile 4 keeps the Chaos values it has",
          { { "pedalProfile", 4.0 }, { "pedalMix", 0.25 }, { "p4Dist", 0.2 } },
          { { "p4On", 1 }, { "p4Dist", 0.2 }, { "p4Mix", 0.25 }, { "p4Low", 0.8 }, { "p4High", 0.8 }, { "p4Mode", 0 },
            { "pedalChain", 4 }, { "pedalBoard", 4 }, { "pedalSlots", 4 } } },
        { "a state with p1On is not a single-pedal state",
          { { "p1On", 0.0 }, { "pedalProfile", 3.0 }, { "pedalChain", 0.0 } },
          { { "p1On", 0 }, { "pedalChain", 0 } } },
        { "base 7 board 2400: repeats are empty",
          { { "p1On", 1.0 }, { "pedalBoard", 2400.0 } },
          { { "pedalChain", 6 }, { "pedalBoard", 6 }, { "pedalSlots", 0 } } },
        { "base 7 board 1042: OD-X, Scream, empty, Hyper",
          { { "p1On", 1.0 }, { "pedalBoard", 1042.0 }, { "pedalSlots", 3.0 } },
          { { "pedalChain", 0x3016 }, { "pedalBoard", 1042 }, { "pedalSlots", 380 } } },
        { "base 5 slots 380: empty, Scream, empty, Hyper",
          { { "p1On", 1.0 }, { "pedalSlots", 380.0 } },
          { { "pedalChain", 0x3010 }, { "pedalBoard", 1036 }, { "pedalSlots", 380 } } },
        { "order 2 with Scream and Hyper on",
          { { "p1On", 1.0 }, { "p2On", 0.0 }, { "p3On", 1.0 }, { "pedalOrder", 2.0 } },
          { { "pedalChain", 0x31 }, { "pedalBoard", 22 }, { "pedalSlots", 16 } } },
        { "order with every pedal off gives Scream alone",
          { { "p1On", 0.0 }, { "pedalOrder", 23.0 } },
          { { "pedalChain", 1 }, { "pedalBoard", 1 }, { "pedalSlots", 1 } } },
        { "a chain keeps older encodings that disagree with it",
          { { "p1On", 1.0 }, { "pedalChain", 0x700 }, { "pedalBoard", 5.0 }, { "pedalSlots", 2.0 } },
          { { "pedalChain", 0x700 }, { "pedalBoard", 5 }, { "pedalSlots", 2 } } },
        { "effects without stereo switches are mono",
          { { "p1On", 1.0 } },
          { { "fxStereo", 0 }, { "fxEchoStereo", 0 }, { "fxChamberStereo", 0 }, { "fx2Shimmer", 0 }, { "fx1Sync", 0 },
            { "fx1PingPong", 1 } } },
        { "echo and chamber follow an older stereo switch",
          { { "p1On", 1.0 }, { "fxStereo", 1.0 }, { "fxChamberStereo", 0.0 } },
          { { "fxStereo", 1 }, { "fxEchoStereo", 1 }, { "fxChamberStereo", 0 } } },
        { "the fifth chamber type is Hall with shimmer",
          { { "p1On", 1.0 }, { "fx2Type", 4.0 } },
          { { "fx2Type", 2 }, { "fx2Shimmer", 1 } } },
        { "the fifth chamber type keeps a shimmer switch it has",
          { { "p1On", 1.0 }, { "fx2Type", 4.0 }, { "fx2Shimmer", 0.0 } },
          { { "fx2Type", 2 }, { "fx2Shimmer", 0 } } },
    };

    for (const auto& migrationCase : cases)
    {
        const auto original = makeState(migrationCase.state);
        const auto originalText = original.toXmlString();
        const auto migrated = ProcessorState::prepareForInstall(original, tree());

        for (const auto& [identifier, value] : migrationCase.expected)
            EXPECT_NEAR(treeValue(migrated, identifier), value, 1e-6) << migrationCase.what << ": " << identifier;

        EXPECT_EQ(original.toXmlString(), originalText) << migrationCase.what << ": the given tree stays as it was";

        auto again = ProcessorState::migratePedalModelState(migrated);
        ProcessorState::migratePedalChainState(again);
        ProcessorState::migrateFxState(again);
        EXPECT_EQ(again.toXmlString(), migrated.toXmlString()) << migrationCase.what << ": migrating twice changes nothing";
    }
}

TEST_F(ProcessorStateTest, RestoresAnOlderSinglePedalStateAsItsBoard)
{
    restore(*processor, blobOf(makeState({ { "pedalProfile", "3" }, { "pedalMix", "0.4" }, { "tone", "0.5" },
                                           { "fx2Type", "4" }, { "ampProfile", "2" } })));

    EXPECT_EQ(plainValue(*processor, "p3On"), 1.0f);
    EXPECT_EQ(plainValue(*processor, "p1On"), 0.0f);
    EXPECT_NEAR(plainValue(*processor, "p3Mix"), 0.4f, 1e-6f);
    EXPECT_NEAR(plainValue(*processor, "p3Tone"), 0.75f, 1e-6f);
    EXPECT_NEAR(plainValue(*processor, "p3Burn"), 0.4f, 1e-6f);
    EXPECT_EQ(plainValue(*processor, "pedalChain"), 3.0f);
    EXPECT_EQ(plainValue(*processor, "fx2Type"), 2.0f);
    EXPECT_EQ(plainValue(*processor, "fx2Shimmer"), 1.0f);
    EXPECT_EQ(plainValue(*processor, "fxEchoStereo"), 0.0f);
    EXPECT_EQ(plainValue(*processor, "ampProfile"), 2.0f);
    EXPECT_EQ(plainValue(*processor, "gate"), -60.0f) << "a parameter the state lacks keeps its value";
}

TEST_F(ProcessorStateTest, RepairsNonFiniteAndOutOfRangeValuesBeforeMigrating)
{
    restore(*processor, blobOf(makeState({
                            { "p1On", "1" },
                            { "fx1Time", "nan" },
                            { "eq_low", "inf" },
                            { "eq_mid", "-inf" },
                            { "presence", "1e400" },
                            { "gate", "1e300" },
                            { "input", "-1e30" },
                            { "pedalChain", "1e30" },
                            { "fx3b1k", "-99" },
                            { "ampProfile", "nan" },
                            { "fx2Type", "7" },
                        })));

    EXPECT_NEAR(plainValue(*processor, "fx1Time"), 0.35f, 1e-6f);
    EXPECT_EQ(plainValue(*processor, "eq_low"), 0.0f);
    EXPECT_EQ(plainValue(*processor, "eq_mid"), 0.0f);
    EXPECT_EQ(plainValue(*processor, "presence"), 0.0f);
    EXPECT_EQ(plainValue(*processor, "gate"), 0.0f);
    EXPECT_EQ(plainValue(*processor, "input"), -24.0f);
    EXPECT_EQ(plainValue(*processor, "pedalChain"), 65535.0f);
    EXPECT_EQ(plainValue(*processor, "fx3b1k"), -12.0f);
    EXPECT_EQ(plainValue(*processor, "ampProfile"), 5.0f);
    EXPECT_EQ(plainValue(*processor, "fx2Type"), 2.0f) << "a huge chamber type is clamped to the old fifth type";
    expectEveryParameterSane("non-finite values");

    // A non-finite legacy value no longer reaches the migrations' rounding.
    restore(*processor, blobOf(makeState({ { "pedalProfile", "nan" }, { "pedalMix", "inf" }, { "pedalBoard", "-1e300" } })));
    EXPECT_EQ(plainValue(*processor, "p1On"), 1.0f);
    EXPECT_EQ(plainValue(*processor, "p1Mix"), 0.5f) << "the layout default of the legacy mix";
    EXPECT_EQ(plainValue(*processor, "pedalChain"), 0.0f);
    expectEveryParameterSane("non-finite legacy values");
}

TEST_F(ProcessorStateTest, FirstOfDuplicateChildrenCounts)
{
    restore(*processor, blobOf(makeState({ { "p1On", 1.0 }, { "gate", -10.0 }, { "gate", -20.0 }, { "pedalChain", 2.0 },
                                           { "pedalChain", 3.0 } })));

    EXPECT_EQ(plainValue(*processor, "gate"), -10.0f);
    EXPECT_EQ(plainValue(*processor, "pedalChain"), 2.0f);

    int gateChildren = 0;
    for (const auto& child : savedTree(*processor))
        gateChildren += child["id"].toString() == "gate" ? 1 : 0;
    EXPECT_EQ(gateChildren, 1);
}

TEST_F(ProcessorStateTest, StateThatLacksAParameterKeepsItsValueAndSavesIt)
{
    setPlainValue(*processor, "p1Drive", 0.9f);
    setPlainValue(*processor, "fx3b2k", 4.5f);
    savedState(*processor); // the parameter tree has taken the values

    // An older state without those parameters: they keep their values ...
    restore(*processor, blobOf(makeState({ { "p1On", 1.0 }, { "gate", -50.0 } })));
    EXPECT_NEAR(plainValue(*processor, "p1Drive"), 0.9f, 1e-6f);
    EXPECT_EQ(plainValue(*processor, "gate"), -50.0f);

    // ... and the next save carries them, so another instance restores them too.
    auto other = makeProcessorFromFactory();
    restore(*other, savedState(*processor));
    EXPECT_NEAR(plainValue(*other, "p1Drive"), 0.9f, 1e-6f);
    EXPECT_NEAR(plainValue(*other, "fx3b2k"), 4.5f, 1e-6f);

    for (const auto& child : savedTree(*makeProcessorFromFactory()))
    {
        if (child.hasType("PARAM"))
        {
            EXPECT_TRUE(child.hasProperty("value")) << child["id"].toString() << " of a new processor";
        }
    }
}

TEST_F(ProcessorStateTest, BlobsThatHoldNoStateChangeNothing)
{
    setPlainValue(*processor, "gate", -42.0f);
    processor->midiBindings.armLearn(3, false);
    processor->midiBindings.handleMidiMessage(juce::MidiMessage::controllerEvent(1, 1, 1));
    auto withPath = savedTree(*processor);
    withPath.setProperty("customIrPath", "/nowhere/cab.wav", nullptr);
    restore(*processor, blobOf(withPath));
    const auto before = savedState(*processor);

    std::vector<std::pair<std::string, juce::MemoryBlock>> blobs;
    const auto bytes = [](std::initializer_list<int> values) {
        juce::MemoryBlock block;
        for (const int value : values)
            block.append(&value, 1);
        return block;
    };

    blobs.push_back({ "empty", {} });
    blobs.push_back({ "header only", bytes({ 0x56, 0x43, 0x32, 0x21, 1, 0, 0, 0 }) });
    blobs.push_back({ "zero length", bytes({ 0x56, 0x43, 0x32, 0x21, 0, 0, 0, 0, '<', 'P', '/', '>', 0 }) });
    blobs.push_back({ "negative length", bytes({ 0x56, 0x43, 0x32, 0x21, 0xFF, 0xFF, 0xFF, 0xFF, '<', 'P', '/', '>', 0 }) });
    blobs.push_back({ "wrong magic", bytes({ 0x57, 0x43, 0x32, 0x21, 4, 0, 0, 0, '<', 'P', '/', '>', 0 }) });
    blobs.push_back({ "not XML", blobOf(makeState({})) });
    {
        auto& text = blobs.back().second;
        static_cast<char*>(text.getData())[8] = '{';
        blobs.back().first = "text that is no XML";
    }
    blobs.push_back({ "wrong root tag", blobOfText(R"(<FOO><PARAM id="gate" value="-3"/><MidiMappings/></FOO>)") });
    blobs.push_back({ "XML of another program", blobOfText(R"(<?xml version="1.0"?><svg><g/></svg>)") });

    for (size_t cut : { size_t { 9 }, size_t { 40 }, before.getSize() / 2, before.getSize() - 20 })
        blobs.push_back({ "truncated to " + std::to_string(cut), juce::MemoryBlock(before.getData(), cut) });

    {
        juce::MemoryBlock lying(before.getData(), before.getSize() / 3);
        static_cast<juce::uint8*>(lying.getData())[4] = 0xFF; // claims far more text than present
        blobs.push_back({ "length beyond the data", lying });
    }

    std::mt19937 random(99);
    for (int index = 0; index < 20; ++index)
    {
        juce::MemoryBlock noise(static_cast<size_t>(9 + index * 97));
        for (size_t byte = 0; byte < noise.getSize(); ++byte)
            static_cast<juce::uint8*>(noise.getData())[byte] = static_cast<juce::uint8>(random());
        if (index % 2 == 0)
            std::memcpy(noise.getData(), before.getData(), 8); // a real header in front of noise
        blobs.push_back({ "random " + std::to_string(index), noise });
    }

    {
        juce::MemoryBlock huge(static_cast<size_t>(4 << 20));
        huge.fillWith(static_cast<juce::uint8>('<'));
        std::memcpy(huge.getData(), before.getData(), 8);
        static_cast<juce::int32*>(huge.getData())[1] = static_cast<juce::int32>(huge.getSize() - 8);
        blobs.push_back({ "oversized garbage", huge });
    }

    for (const auto& [what, blob] : blobs)
    {
        log.lines.clear();
        restore(*processor, blob);
        ASSERT_EQ(savedState(*processor), before) << what;
        EXPECT_EQ(log.lines.size(), 1) << what << ": one line tells why the blob was ignored";
    }

    processor->setStateInformation(nullptr, 100);
    EXPECT_EQ(savedState(*processor), before) << "no data";
}

TEST_F(ProcessorStateTest, BlobWithTrailingBytesBeyondItsLengthIsRead)
{
    setPlainValue(*processor, "gate", -42.0f);
    auto blob = savedState(*processor);
    auto other = makeProcessorFromFactory();

    const char junk[] = "<<<garbage>>>";
    blob.append(junk, sizeof(junk));
    restore(*other, blob);
    EXPECT_EQ(plainValue(*other, "gate"), -42.0f);
}

TEST_F(ProcessorStateTest, MissingResponseFileKeepsItsPathInTheState)
{
    const auto missing = juce::File::getSpecialLocation(juce::File::tempDirectory)
                             .getChildFile("grimhalde-no-such-dir")
                             .getChildFile("gone.wav")
                             .getFullPathName();
    auto state = savedTree(*processor);
    state.setProperty("customIrPath", missing, nullptr);
    restore(*processor, blobOf(state));

    EXPECT_EQ(processor->getCustomIrPath(), missing);
    EXPECT_EQ(savedTree(*processor)["customIrPath"].toString(), missing) << "saved again with the state";

    state.setProperty("customIrPath", "", nullptr);
    restore(*processor, blobOf(state));
    EXPECT_EQ(processor->getCustomIrPath(), missing) << "an empty path leaves the response in use";
}

TEST_F(ProcessorStateTest, RestoredPathLoadsAnExistingFileAndKeepsEveryOtherPath)
{
    const juce::TemporaryFile existing(".wav");
    ASSERT_TRUE(existing.getFile().replaceWithText("not really a wave file"));
    const auto existingPath = existing.getFile().getFullPathName();
    const auto folderPath = juce::File::getSpecialLocation(juce::File::tempDirectory).getFullPathName();

    struct PathCase
    {
        const char* what;
        juce::String restored;
        bool loadSucceeds;
        juce::String expectedPath;
        int expectedLoads;
    };

    const juce::String current = "/old/current.wav";
    const std::vector<PathCase> cases {
        { "an existing file is loaded", existingPath, true, existingPath, 1 },
        { "a file that fails to load still names the file", existingPath, false, existingPath, 1 },
        { "a missing file is only stored", "/nowhere/cab.wav", true, "/nowhere/cab.wav", 0 },
        { "a folder is only stored", folderPath, true, folderPath, 0 },
        { "a relative path is only stored", "cabinets/cab.wav", true, "cabinets/cab.wav", 0 },
        { "an empty path changes nothing", "", true, current, 0 },
        { "the current path changes nothing", current, true, current, 0 },
    };

    for (const auto& pathCase : cases)
    {
        juce::String path = current;
        int loads = 0;
        const ProcessorState::UserResponseAccess access {
            [&path] { return path; },
            [&path](const juce::String& stored) { path = stored; },
            [&](const juce::File& file) {
                ++loads;
                if (pathCase.loadSucceeds)
                    path = file.getFullPathName();
                return pathCase.loadSucceeds;
            },
        };

        auto state = makeState({ { "p1On", 1.0 } });
        state.setProperty("customIrPath", pathCase.restored, nullptr);
        const auto blob = blobOf(state);
        MidiBindingTable bindings;
        ASSERT_TRUE(ProcessorState::restoreState(blob.getData(), static_cast<int>(blob.getSize()), tree(), bindings, access));

        EXPECT_EQ(path, pathCase.expectedPath) << pathCase.what;
        EXPECT_EQ(loads, pathCase.expectedLoads) << pathCase.what;
    }
}

TEST_F(ProcessorStateTest, PresetTreesAreSanitisedWithoutTouchingTheOriginal)
{
    const auto preset = makeState({ { "ampProfile", 6.0 }, { "tone", std::numeric_limits<double>::quiet_NaN() },
                                    { "pedalMix", 5.0 }, { "pedalProfile", 2.0 } });
    const auto text = preset.toXmlString();

    const auto prepared = ProcessorState::prepareForInstall(preset, tree());
    EXPECT_EQ(preset.toXmlString(), text);
    EXPECT_NEAR(treeValue(prepared, "p1Tone"), 0.5, 1e-6) << "NaN tone took the default 0, which is the middle";
    EXPECT_NEAR(treeValue(prepared, "p1Mix"), 1.0, 1e-6);
    EXPECT_NEAR(treeValue(prepared, "pedalMix"), 1.0, 1e-6);

    EXPECT_FALSE(ProcessorState::prepareForInstall({}, tree()).isValid());
}

// Replaces the text of one attribute (an id, value, parameter or key) by a troublesome one.
void replaceAttributeText(std::string& text, std::mt19937& random)
{
    static const std::vector<std::string> replacements { "nan",  "inf",       "-inf", "1e999", "-1e38", "1e38",
                                                         "-5",   "99999",     "abc",  "",      "0x10",  "4",
                                                         "gate", "midiBlock3Knob2", "p4Dist", "-1",   "16383", "2.5" };
    size_t start = text.find("=\"", random() % text.size());
    if (start == std::string::npos)
        start = text.find("=\"");
    if (start == std::string::npos)
        return;

    start += 2;
    const size_t end = text.find('"', start);
    if (end != std::string::npos)
        text.replace(start, end - start, replacements[random() % replacements.size()]);
}

// Mutations of a real blob and plain noise, restored one after the other: nothing may crash, and
// every parameter stays finite and inside its range.
TEST_F(ProcessorStateTest, SurvivesASeededStreamOfDamagedBlobs)
{
    processor->midiBindings.armLearn(5, true);
    processor->midiBindings.handleMidiMessage(juce::MidiMessage::controllerEvent(2, 3, 100));
    const auto seed = savedState(*processor);
    const auto* seedBytes = static_cast<const char*>(seed.getData());
    const std::string seedText(seedBytes + 8, seed.getSize() - 9);

    const std::vector<std::string> inserts { "nan", "inf", "-1e999", "1e38", "\"", "<", "/>", "&#x0;", "&amp;",
                                             " value=\"nan\"", "<PARAM id=\"gate\" value=\"inf\"/>",
                                             "<Binding parameter=\"midiBlock1On\" key=\"-1\"/>", "\xC3", "\xFF" };

    std::mt19937 random(20240601);
    int installed = 0;
    for (int round = 0; round < 600; ++round)
    {
        std::string text = seedText;
        const int edits = 1 + static_cast<int>(random() % 6);
        // Most rounds keep the XML well formed and damage only what it says; the others damage
        // the text itself.
        const bool keepWellFormed = random() % 3 != 0;

        for (int edit = 0; edit < edits; ++edit)
        {
            if (keepWellFormed)
            {
                replaceAttributeText(text, random);
                continue;
            }

            const size_t position = random() % text.size();
            switch (random() % 4)
            {
                case 0: text[position] = static_cast<char>(random()); break;
                case 1: text.erase(position, 1 + random() % 12); break;
                case 2: text.insert(position, inserts[random() % inserts.size()]); break;
                default: text.insert(position, text.substr(random() % text.size(), 1 + random() % 80)); break;
            }
            if (text.empty())
                text = "<";
        }

        juce::MemoryBlock blob;
        juce::MemoryOutputStream out(blob, false);
        out.writeInt(0x21324356);
        out.writeInt(static_cast<int>(random() % 8 == 0 ? random() : text.size()));
        out.write(text.data(), text.size());
        out.writeByte(0);
        out.flush();

        log.lines.clear();
        restore(*processor, blob);
        installed += log.lines.joinIntoString("\n").contains("ignored") ? 0 : 1;
        expectEveryParameterSane("mutation round " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }

    EXPECT_GT(installed, 250) << "enough damaged blobs still parse to reach the repairs and migrations";

    for (int round = 0; round < 200; ++round)
    {
        juce::MemoryBlock noise(1 + random() % 600);
        for (size_t byte = 0; byte < noise.getSize(); ++byte)
            static_cast<juce::uint8*>(noise.getData())[byte] = static_cast<juce::uint8>(random());
        restore(*processor, noise);
    }
    expectEveryParameterSane("noise");

    // A good blob still restores after all that (the path may have been changed by a mutation,
    // and an empty restored path keeps it, so it is left out of the comparison).
    restore(*processor, seed);
    auto restored = savedTree(*processor);
    auto expected = juce::ValueTree::fromXml(*juce::AudioProcessor::getXmlFromBinary(seed.getData(), static_cast<int>(seed.getSize())));
    restored.removeProperty("customIrPath", nullptr);
    expected.removeProperty("customIrPath", nullptr);
    EXPECT_EQ(restored.toXmlString(), expected.toXmlString());
}
} // namespace
