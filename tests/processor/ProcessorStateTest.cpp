/*
 * Covers the start-up values, the round trip of a complete state, and what happens to the stored
 * response path on restore. Round trips go through separate processor instances, so a value can
 * only arrive by way of the blob. The path cases call ProcessorState::restoreState with small
 * callbacks in place of the processor's own path and loader, which lets them count loads. The last
 * test hands a preset tree straight to prepareForInstall.
 */
#include "processor/ProcessorStateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>

// Saving and restoring the whole state, and the user response path it carries.
namespace
{
using namespace state_test;

TEST_F (ProcessorStateTest, NewProcessorCarriesTheStartupState)
{
    const std::map<juce::String, float> expected {
        { "ampProfile", 6 },  { "depth", 0.496f },   { "eq_high", 0.48f },  { "eq_low", 1.06f },
        { "eq_mid", -1.06f }, { "gate", -60 },       { "irChoice", 3 },     { "irenable", 1 },
        { "pedalMix", 1 },    { "pedalProfile", 2 }, { "presence", 0.58f }, { "tame", 0.252f },
        { "tight", 0.2f },    { "tone", 0.112f },    { "pedalChain", 1 },   { "pedalBoard", 1 },
        { "pedalSlots", 1 },  { "fxStereo", 1 },     { "fxEchoStereo", 1 }, { "fxChamberStereo", 1 },
        { "input", 0 },       { "bypass", 0 },
    };

    for (const auto& [identifier, value] : expected)
        EXPECT_NEAR (plainValue (*processor, identifier), value, 1e-4f) << identifier;

    // Matches the 22 entries listed above, so a child added to the start-up state without a line
    // in the list fails here.
    EXPECT_EQ (ProcessorState::createStartupState().getNumChildren(), 22);
}

TEST_F (ProcessorStateTest, SaveAndRestoreGiveAByteIdenticalSecondSave)
{
    // The fixed seed gives the same parameter values on each run with a given standard library, so
    // a failure can be repeated.
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (unit (random));

    // Comes after the random loop, which would overwrite it. 0x3016 is a well-formed chain with
    // the digits 6, 1, 0, 3 from the first place on and no pedal twice.
    setPlainValue (*processor, "pedalChain", static_cast<float> (0x3016));
    auto& bindings = processor->midiBindings;
    // Learning takes two steps: arm one entry, then feed the message it should bind to. Each
    // message must follow its own armLearn. The messages cover a controller and a note, and reach
    // the highest channel, 16, and the highest controller number, 127.
    bindings.armLearn (bindings.indexOfParameterId ("gate"), false);
    bindings.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 1));
    bindings.armLearn (bindings.findEntryForParameter ("p1Drive"), true);
    bindings.handleMidiMessage (juce::MidiMessage::noteOn (10, 60, static_cast<juce::uint8> (100)));
    bindings.armLearn (bindings.indexOfParameterId ("midiBlock4On"), false);
    bindings.handleMidiMessage (juce::MidiMessage::controllerEvent (16, 127, 1));

    // A path reaches a processor only through a restore (or the user's file chooser).
    auto withPath = savedTree (*processor);
    withPath.setProperty ("customIrPath", "/nowhere/grimhalde-test/cabinet.wav", nullptr);
    withPath.setProperty ("grimhaldeCurrentPresetName", "Night Set", nullptr);

    auto first = makeProcessorFromFactory();
    restore (*first, blobOf (withPath));
    // The reference is a save made by a processor that was itself restored, because the path and
    // preset name were added to the tree by hand and the original processor never held them.
    const auto firstSave = savedState (*first);

    auto second = makeProcessorFromFactory();
    restore (*second, firstSave);
    const auto secondSave = savedState (*second);
    EXPECT_EQ (firstSave, secondSave);

    // The target now already holds this state, unlike the new instance above, so this catches
    // anything that piles up over repeated restores.
    restore (*second, secondSave);
    EXPECT_EQ (savedState (*second), firstSave) << "restoring again changes nothing";

    for (auto* parameter : processor->getParameters())
    {
        const auto identifier = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        // Compared exactly on purpose: the text form in the XML must keep enough digits to give
        // back the same float.
        EXPECT_EQ (plainValue (*second, identifier), plainValue (*processor, identifier)) << identifier;
    }

    for (int index = 0; index < bindings.getEntryCount(); ++index)
        EXPECT_EQ (second->midiBindings.getBindingKey (index), bindings.getBindingKey (index))
            << bindings.getParameterId (index);
    // This entry was not learned above, so it shows that bindings the test left alone survive the
    // round trip as well.
    EXPECT_EQ (second->midiBindings.getBindingKey (second->midiBindings.indexOfParameterId ("midiBlock2Knob1")),
               0x393D);

    EXPECT_EQ (second->getCustomIrPath(), "/nowhere/grimhalde-test/cabinet.wav");
    EXPECT_EQ (second->getParameterTree().state["grimhaldeCurrentPresetName"].toString(), "Night Set");

    const auto saved = savedTree (*second);
    int mappings = 0;
    for (const auto& child : saved)
        mappings += child.hasType ("MidiMappings") ? 1 : 0;
    // After two restores and several saves there must still be a single mappings child, not one
    // for each pass.
    EXPECT_EQ (mappings, 1);
}

TEST_F (ProcessorStateTest, StateThatLacksAParameterKeepsItsValueAndSavesIt)
{
    setPlainValue (*processor, "p1Drive", 0.9f);
    setPlainValue (*processor, "fx3b2k", 4.5f);
    savedState (*processor); // the parameter tree has taken the values

    // An older state without those parameters: they keep their values ...
    restore (*processor, blobOf (makeState ({ { "p1On", 1.0 }, { "gate", -50.0 } })));
    EXPECT_NEAR (plainValue (*processor, "p1Drive"), 0.9f, 1e-6f);
    EXPECT_EQ (plainValue (*processor, "gate"), -50.0f);

    // ... and the next save carries them, so another instance restores them too.
    auto other = makeProcessorFromFactory();
    restore (*other, savedState (*processor));
    EXPECT_NEAR (plainValue (*other, "p1Drive"), 0.9f, 1e-6f);
    EXPECT_NEAR (plainValue (*other, "fx3b2k"), 4.5f, 1e-6f);

    // The temporary processor is destroyed before the loop body first runs. The tree was built
    // from the saved bytes and owns its data, so it outlives the processor.
    for (const auto& child : savedTree (*makeProcessorFromFactory()))
    {
        if (child.hasType ("PARAM"))
        {
            EXPECT_TRUE (child.hasProperty ("value")) << child["id"].toString() << " of a new processor";
        }
    }
}

TEST_F (ProcessorStateTest, MissingResponseFileKeepsItsPathInTheState)
{
    // The folder does not exist either, so no file can be found at this path.
    const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("grimhalde-no-such-dir")
                             .getChildFile ("gone.wav")
                             .getFullPathName();
    auto state = savedTree (*processor);
    state.setProperty ("customIrPath", missing, nullptr);
    restore (*processor, blobOf (state));

    EXPECT_EQ (processor->getCustomIrPath(), missing);
    EXPECT_EQ (savedTree (*processor)["customIrPath"].toString(), missing) << "saved again with the state";

    state.setProperty ("customIrPath", "", nullptr);
    restore (*processor, blobOf (state));
    // The path set by the first restore is the one in use, so an empty string in a state does not
    // mean "clear the response".
    EXPECT_EQ (processor->getCustomIrPath(), missing) << "an empty path leaves the response in use";
}

TEST_F (ProcessorStateTest, RestoredPathLoadsAnExistingFileAndKeepsEveryOtherPath)
{
    const juce::TemporaryFile existing (".wav");
    // The content doesn't matter, since the load callback below never reads it. Only the file's
    // existence decides whether a load is tried.
    ASSERT_TRUE (existing.getFile().replaceWithText ("not really a wave file"));
    const auto existingPath = existing.getFile().getFullPathName();
    const auto folderPath = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();

    // One restored path with the path and number of loads expected afterwards. loadSucceeds
    // matters only in the cases that expect a load.
    struct PathCase
    {
        const char* what;
        juce::String restored;
        bool loadSucceeds;
        juce::String expectedPath;
        int expectedLoads;
    };

    // Need not exist: a restored path equal to it must be recognised by its text, without a load.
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
        // Path and counter start afresh for each case, so the cases don't depend on their order.
        juce::String path = current;
        int loads = 0;
        // The callbacks read the path, store a path without loading, and load a file. On failure
        // the loader leaves the path alone, so in that case the expected path can only arrive
        // through the storing callback.
        const ProcessorState::UserResponseAccess access {
            [&path] { return path; },
            [&path] (const juce::String& stored) { path = stored; },
            [&] (const juce::File& file)
            {
                ++loads;
                if (pathCase.loadSucceeds)
                    path = file.getFullPathName();
                return pathCase.loadSucceeds;
            },
        };

        // Having p1On marks the state as newer than the single-pedal layout, which keeps the pedal
        // migration out of these cases.
        auto state = makeState ({ { "p1On", 1.0 } });
        state.setProperty ("customIrPath", pathCase.restored, nullptr);
        const auto blob = blobOf (state);
        MidiBindingTable bindings;
        ASSERT_TRUE (
            ProcessorState::restoreState (blob.getData(), static_cast<int> (blob.getSize()), tree(), bindings, access));

        EXPECT_EQ (path, pathCase.expectedPath) << pathCase.what;
        EXPECT_EQ (loads, pathCase.expectedLoads) << pathCase.what;
    }
}

TEST_F (ProcessorStateTest, PresetTreesAreSanitisedWithoutTouchingTheOriginal)
{
    const auto preset = makeState ({ { "ampProfile", 6.0 },
                                     { "tone", std::numeric_limits<double>::quiet_NaN() },
                                     { "pedalMix", 5.0 },
                                     { "pedalProfile", 2.0 } });
    // Comparing text also copes with the NaN in the preset, which would not compare equal to
    // itself as a number.
    const auto text = preset.toXmlString();

    const auto prepared = ProcessorState::prepareForInstall (preset, tree());
    EXPECT_EQ (preset.toXmlString(), text);
    EXPECT_NEAR (treeValue (prepared, "p1Tone"), 0.5, 1e-6) << "NaN tone took the default 0, which is the middle";
    // The mix of 5 is clamped to 1 before it is copied to the first pedal. The older pedalMix
    // stays in the tree, clamped as well.
    EXPECT_NEAR (treeValue (prepared, "p1Mix"), 1.0, 1e-6);
    EXPECT_NEAR (treeValue (prepared, "pedalMix"), 1.0, 1e-6);

    // An invalid tree gives an invalid tree back, so callers have to check isValid before they
    // install the result.
    EXPECT_FALSE (ProcessorState::prepareForInstall ({}, tree()).isValid());
}
} // namespace
