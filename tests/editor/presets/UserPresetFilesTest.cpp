/*
 * Exercises saving, loading, listing and removing user preset files against a real folder in a
 * temporary home. Saves and removals mostly go through the dialogs, whose answers the tests give
 * by calling the overlay directly, while messages to the user are collected and compared. Failure
 * tests take a snapshot of sound, name, index and label beforehand and expect it unchanged
 * afterwards. Many tests switch to another factory preset between two steps, so that a wrongly
 * applied or wrongly written sound becomes visible.
 */
#include "editor/presets/PresetTestSupport.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace
{
class UserPresetFilesTest : public PresetControllerFixture
{
protected:
    // Only builds the path; the file need not exist, and several tests use it to check that it
    // does not.
    juce::File presetFile (const juce::String& name) const
    {
        return home.presetsFolder().getChildFile (name + ".preset");
    }

    // The binary block a host would store in its project, fetched from the processor itself.
    juce::MemoryBlock hostState()
    {
        juce::MemoryBlock blob;
        processor->getStateInformation (blob);
        return blob;
    }

    // Everything a failed operation must leave as it was.
    struct Snapshot
    {
        // This text includes the name stored in the parameter tree, so a change there shows even
        // when the controller still reports the old name.
        juce::String sound;
        juce::String name;
        int index;
        juce::String label;
        bool operator== (const Snapshot& other) const
        {
            return sound == other.sound && name == other.name && index == other.index && label == other.label;
        }
    };

    Snapshot snapshot()
    {
        return { soundText(), presets->getCurrentPresetName(), presets->getCurrentPresetIndex(), label.getText() };
    }

    // Keeps the order in which the controller lists the files, so tests can check sorting as well
    // as content.
    juce::StringArray listedNames() const
    {
        juce::StringArray names;
        for (const auto& file : presets->findUserPresetFiles())
            names.add (file.getFileName());
        return names;
    }
};

TEST_F (UserPresetFilesTest, ASavedFileHoldsEveryParameterAndTheNameInTheFileFormat)
{
    // Starts from a factory preset, so the save has to replace its name with the typed one.
    presets->handlePresetMenuResult (1007);
    saveThroughDialog ("My Tone");

    const auto file = presetFile ("My Tone");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (messages.empty());
    EXPECT_EQ (presets->getCurrentPresetName(), "My Tone");
    EXPECT_EQ (label.getText(), "My Tone");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();

    // Spells out the layout byte by byte: a blank line after the declaration, two spaces before
    // each parameter and CR LF at every line end.
    juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS grimhaldeCurrentPresetName=\"My Tone\">\r\n";
    // The live tree supplies order and values, and both sides turn values into text the same way,
    // so no rounding tolerance is needed.
    for (const auto& child : ProcessorState::copyParameterState (parameters()))
        expected << "  <PARAM id=\"" << child.getProperty ("id").toString() << "\" value=\""
                 << child.getProperty ("value").toString() << "\"/>\r\n";
    expected << "</PARAMS>\r\n";
    EXPECT_EQ (text, expected);
    // Any character outside ASCII takes more than one byte in UTF-8, so equal counts of characters
    // and bytes rule such characters out.
    EXPECT_EQ (text.length(), static_cast<int> (bytes.getSize())) << "plain ASCII";
    // The expected text above is built from this same tree. A parameter absent from the tree would
    // be absent from both texts, so the count is checked separately.
    EXPECT_EQ (ProcessorState::copyParameterState (parameters()).getNumChildren(),
               GRIMHALDEAudioProcessor::numParameters);

    // The host's project now remembers the name.
    const auto blob = hostState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_EQ (xml->getStringAttribute ("grimhaldeCurrentPresetName"), "My Tone");
}

TEST (PresetTextFormat, WrapsLongElementsAtSixtyWithCrLf)
{
    juce::ValueTree tree { "PARAMS" };
    // 60 characters in one attribute push the element past the line width, so the second attribute
    // must move to a new line. It is indented by 8 columns, the length of "<PARAMS " with its
    // space, to stand under the first.
    tree.setProperty ("first", juce::String::repeatedString ("x", 60), nullptr);
    tree.setProperty ("second", "y", nullptr);
    const auto text = presetFileText (tree);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"));
    EXPECT_TRUE (text.contains ("\"\r\n        second=\"y\"")) << text;
    // Once the CR LF pairs are removed, any line feed left over must have stood alone.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
}

TEST_F (UserPresetFilesTest, ASavedFileCarriesNoBindingsAndNoImpulseResponsePath)
{
    // A restored host state leaves its bindings and impulse-response path in the live tree.
    juce::ValueTree mappings { "MidiMappings" };
    mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", "gate" }, { "key", 12 } } }, nullptr);
    processor->midiBindings.loadFromState (mappings);
    // The processor writes the binding into its own state, so the block has the form a host would
    // hand back; only the path is added by hand.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState().getData(), static_cast<int> (hostState().getSize()));
    xml->setAttribute ("customIrPath", "/home/someone/private/cab.wav");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    // Both must really be in the live tree first, or their absence from the saved file would prove
    // nothing.
    ASSERT_TRUE (parameters().state.getChildWithName ("MidiMappings").isValid());
    ASSERT_TRUE (parameters().state.hasProperty ("customIrPath"));

    ASSERT_TRUE (presets->savePresetFile ("Shared", presetFile ("Shared")));
    const auto text = presetFile ("Shared").loadFileAsString();
    EXPECT_FALSE (text.contains ("MidiMappings"));
    EXPECT_FALSE (text.contains ("customIrPath"));
    // The word occurs only in the path, so this also catches the path being written under another
    // attribute name.
    EXPECT_FALSE (text.contains ("private"));
}

TEST_F (UserPresetFilesTest, LoadingAppliesOnlyParametersAndTheFileName)
{
    juce::ValueTree mappings { "MidiMappings" };
    mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", "gate" }, { "key", 12 } } }, nullptr);
    processor->midiBindings.loadFromState (mappings);
    const int gateEntry = processor->midiBindings.indexOfParameterId ("gate");

    // Besides two parameters, the file carries a name, an impulse-response path and a key binding
    // of its own, none of which may be taken over.
    const auto file =
        writeFile ("Other.preset",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PARAMS grimhaldeCurrentPresetName=\"Inside\" "
                   "customIrPath=\"/elsewhere/ir.wav\"><PARAM id=\"gate\" value=\"-25\"/><PARAM id=\"fx1On\" "
                   "value=\"1\"/><MidiMappings><Binding parameter=\"input\" key=\"9\"/></MidiMappings></PARAMS>");
    // The file does not mention this parameter, so the load has to bring it back from 4 to its
    // default.
    setPlainValue (*processor, "fx3b2k", 4.0f);

    ASSERT_TRUE (presets->loadPresetFile (file));
    EXPECT_EQ (presets->getCurrentPresetName(), "Other") << "named after the file, not what it stores";
    EXPECT_EQ (label.getText(), "Other");
    EXPECT_EQ (plainValue (*processor, "gate"), -25.0f);
    EXPECT_EQ (plainValue (*processor, "fx1On"), 1.0f);
    EXPECT_EQ (plainValue (*processor, "fx3b2k"), 0.0f) << "what the file does not name returns to its default";
    // Key 12 was bound before the load and stays. The file's key 9 for "input" is ignored, so that
    // parameter remains unbound at 0.
    EXPECT_EQ (processor->midiBindings.getBindingKey (gateEntry), 12);
    EXPECT_EQ (processor->midiBindings.getBindingKey (processor->midiBindings.indexOfParameterId ("input")), 0);
    EXPECT_TRUE (processor->getCustomIrPath().isEmpty());
    EXPECT_FALSE (parameters().state.hasProperty ("customIrPath"));
    EXPECT_FALSE (parameters().state.getChildWithName ("MidiMappings").isValid());
}

TEST_F (UserPresetFilesTest, NonFiniteAndHugeValuesAreRepairedBeforeTheMigrations)
{
    const auto file =
        writeFile ("Wild.preset",
                   "<PARAMS><PARAM id=\"input\" value=\"nan\"/><PARAM id=\"pre\" value=\"1e30\"/>"
                   "<PARAM id=\"gate\" value=\"-inf\"/><PARAM id=\"pedalProfile\" value=\"1e300\"/>"
                   "<PARAM id=\"pedalMix\" value=\"inf\"/><PARAM id=\"ampProfile\" value=\"7\"/></PARAMS>");
    juce::ValueTree read;
    ASSERT_TRUE (readPresetFile (file, read).wasOk());
    // Reading the file alone keeps the text as it stands; the repair belongs to loading, which
    // follows.
    EXPECT_TRUE (std::isnan (read.getChild (0).getProperty ("value").toString().getDoubleValue()));

    ASSERT_TRUE (presets->loadPresetFile (file));
    EXPECT_EQ (plainValue (*processor, "input"), 0.0f);
    // A finite but huge value is not dropped: 1e30 comes down to 12.
    EXPECT_EQ (plainValue (*processor, "pre"), 12.0f);
    EXPECT_EQ (plainValue (*processor, "gate"), -60.0f);
    EXPECT_EQ (plainValue (*processor, "ampProfile"), 7.0f);
    // "pedalProfile" clamped to 4 is Chaos; the infinite mix becomes the default 0.5.
    EXPECT_EQ (plainValue (*processor, "p4On"), 1.0f);
    EXPECT_EQ (plainValue (*processor, "p4Mix"), 0.5f);

    // Sweeps all parameters, not just those the file names, because older entries such as
    // "pedalMix" end up in others such as "p4Mix". The plain value is computed from the normalised
    // one, so it can be compared with the range.
    for (auto* parameter : processor->getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float value = ranged->convertFrom0to1 (ranged->getValue());
        EXPECT_TRUE (std::isfinite (value)) << ranged->getParameterID();
        EXPECT_GE (value, ranged->getNormalisableRange().start) << ranged->getParameterID();
        EXPECT_LE (value, ranged->getNormalisableRange().end) << ranged->getParameterID();
    }
}

TEST_F (UserPresetFilesTest, HostileFilesChangeNothingAndSayWhy)
{
    presets->handlePresetMenuResult (1012);
    ASSERT_TRUE (presets->savePresetFile ("Good", presetFile ("Good")));
    const auto goodText = presetFile ("Good").loadFileAsString();
    // Moves on to another preset after saving "Good". The cut files below hold the sound of
    // "Good", so even a partly applied one would alter the snapshot.
    presets->handlePresetMenuResult (1003);

    home.presetsFolder().getChildFile ("Folder.preset").createDirectory();
    const auto pipe = presetFile ("Pipe");
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a loader that simply opened it would hang the test.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    // 2 << 20 is 2097152 bytes, all zero. The load must fail because of the size, before the
    // content matters.
    juce::MemoryBlock huge (2 << 20, true);
    presetFile ("Huge").replaceWithData (huge.getData(), huge.getSize());

    struct Case
    {
        juce::File file;
        // A fragment that the message must contain, not its whole text.
        const char* reason;
    };
    // "CutTail" loses four characters: the final CR LF and the "S>" of the closing tag, so the
    // text ends in "</PARAM". It holds every parameter and must still be refused as a whole.
    const Case cases[] = {
        { writeFile ("Root.preset", "<?xml version=\"1.0\"?><STATE><PARAM id=\"gate\" value=\"-10\"/></STATE>"),
          "root element" },
        { writeFile ("Cut.preset", goodText.substring (0, goodText.length() / 2)), "well-formed" },
        { writeFile ("CutTail.preset", goodText.dropLastCharacters (4)), "well-formed" },
        { writeFile ("Empty.preset", ""), "well-formed" },
        { writeFile ("Text.preset", "gate = -10"), "well-formed" },
        { home.presetsFolder().getChildFile ("Folder.preset"), "not a regular file" },
        { pipe, "not a regular file" },
        { presetFile ("Huge"), "too large" },
        { presetFile ("Missing"), "does not exist" },
    };

    for (const auto& testCase : cases)
    {
        // Cleared for each case, so the single message checked below belongs to this file.
        messages.clear();
        const auto before = snapshot();
        EXPECT_FALSE (presets->loadPresetFile (testCase.file)) << testCase.file.getFileName();
        EXPECT_TRUE (snapshot() == before) << testCase.file.getFileName();
        ASSERT_EQ (messages.size(), 1u) << testCase.file.getFileName();
        EXPECT_EQ (messages[0].first, "Load Preset");
        EXPECT_TRUE (messages[0].second.contains (testCase.reason)) << messages[0].second;
        EXPECT_TRUE (messages[0].second.contains (testCase.file.getFileName())) << messages[0].second;
    }

    // Detection at start-up reads every listed file; none of them may block or change anything.
    const auto before = soundText();
    presets = makeController();
    EXPECT_EQ (soundText(), before);
    // Both names end in ".preset", but neither is a regular file, and only regular files are
    // listed.
    EXPECT_FALSE (listedNames().contains ("Pipe.preset"));
    EXPECT_FALSE (listedNames().contains ("Folder.preset"));
}

TEST_F (UserPresetFilesTest, AFileThatCannotBeOpenedChangesNothing)
{
    // Permission bits do not stop the superuser, so the load would succeed and the test would mean
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads files without read permission";

    // The content is valid, so the missing read permission is the only reason for the load to
    // fail.
    const auto file = writeFile ("Locked.preset", "<PARAMS><PARAM id=\"gate\" value=\"-10\"/></PARAMS>");
    ::chmod (file.getFullPathName().toRawUTF8(), 0);
    const auto before = soundText();
    EXPECT_FALSE (presets->loadPresetFile (file));
    EXPECT_EQ (soundText(), before);
    EXPECT_TRUE (messages.back().second.contains ("cannot be read"));
}

TEST_F (UserPresetFilesTest, EveryTruncationOfASavedFileIsRefused)
{
    ASSERT_TRUE (presets->savePresetFile ("Whole", presetFile ("Whole")));
    const auto whole = presetFile ("Whole").loadFileAsString();
    const auto cut = presetFile ("Cut");

    // Cut anywhere before the closing tag of the root, the text is no complete document.
    const int lastCompletePoint = whole.lastIndexOf ("</PARAMS>") + 8;
    // The longest cut this loop can reach ends in "</PARAM". Steps of 7 keep the number of files
    // written small while the cuts still fall at varying points inside tags, names and values.
    for (int length = 1; length < lastCompletePoint; length += 7)
    {
        cut.replaceWithText (whole.substring (0, length));
        juce::ValueTree state;
        EXPECT_TRUE (readPresetFile (cut, state).failed()) << length;
    }
}

TEST_F (UserPresetFilesTest, ListingIgnoresCaseFoldersAndSubfolders)
{
    // Written out of order. In plain character order "B" would come before "a", so the expected
    // list shows that case is ignored. The ".partial" name contains ".preset" but does not end in
    // it.
    for (const char* name : { "c.preset", "B.preset", "a.preset", "notes.txt", "a.preset.partial" })
        writeFile (name, "<PARAMS/>");
    home.presetsFolder().getChildFile ("d.preset").createDirectory();
    home.presetsFolder().getChildFile ("sub").createDirectory();
    // A valid name one level down: the search must not enter subfolders.
    home.presetsFolder().getChildFile ("sub/e.preset").replaceWithText ("<PARAMS/>");

    EXPECT_EQ (listedNames(), juce::StringArray ({ "a.preset", "B.preset", "c.preset" }));
}

TEST_F (UserPresetFilesTest, BlankNamesSaveAsUntitled)
{
    saveThroughDialog ("   ");
    EXPECT_TRUE (presetFile ("untitled").existsAsFile());
    EXPECT_EQ (label.getText(), "untitled");
    // The replacement name has to reach all three places: the file name, the label and the name
    // stored inside the file.
    EXPECT_TRUE (presetFile ("untitled").loadFileAsString().contains ("grimhaldeCurrentPresetName=\"untitled\""));
}

TEST_F (UserPresetFilesTest, TheSaveDialogStartsFromTheCurrentName)
{
    presets->onPresetSaveClicked();
    EXPECT_EQ (dialogLabel (0), "Save Preset");
    EXPECT_EQ (dialogField()->getText(), "") << "not \"Default\"";
    // A false answer stands for Cancel: the dialog closes and no file is written.
    openDialog()->finishInput (false);
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_EQ (listedNames().size(), 0);

    // Identifier 1011 is flat position 11, "All Time Low". A factory name, unlike "Default", is
    // offered as the starting text.
    presets->handlePresetMenuResult (1011);
    presets->onPresetSaveClicked();
    EXPECT_EQ (dialogField()->getText(), "All Time Low");
    openDialog()->finishInput (false);
}

TEST_F (UserPresetFilesTest, OverwritingAsksFirst)
{
    saveThroughDialog ("My Tone");
    const auto firstText = presetFile ("My Tone").loadFileAsString();
    // Changes the current sound, so that an overwritten file can be told from the first one.
    presets->handlePresetMenuResult (1000);

    // The helper returns as soon as Save is pressed. As the file exists, nothing is written yet
    // and a confirmation is now the open dialog.
    saveThroughDialog ("My Tone");
    ASSERT_NE (openDialog(), nullptr);
    EXPECT_EQ (dialogLabel (0), "Overwrite preset?");
    EXPECT_EQ (dialogLabel (1), "A preset named \"My Tone\" already exists. Overwrite?");
    openDialog()->finishConfirm (false);
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_EQ (presetFile ("My Tone").loadFileAsString(), firstText);
    // A declined overwrite must not take over the typed name either.
    EXPECT_EQ (presets->getCurrentPresetName(), "BattleHymn");

    saveThroughDialog ("My Tone");
    openDialog()->finishConfirm (true);
    // Both versions store the same name, so the texts can differ only through the parameter
    // values.
    EXPECT_NE (presetFile ("My Tone").loadFileAsString(), firstText);
    EXPECT_EQ (presets->getCurrentPresetName(), "My Tone");
    EXPECT_TRUE (messages.empty());
}

TEST_F (UserPresetFilesTest, RemovingTheCurrentUserPresetReturnsToDefault)
{
    // Nothing but "Default" is loaded, so the request ends in a message without any question being
    // asked.
    presets->onPresetRemoveClicked();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0],
               std::make_pair (juce::String ("Remove Preset"), juce::String ("No user preset is currently loaded.")));
    EXPECT_EQ (openDialog(), nullptr);

    // A factory preset is refused as well, but with a different explanation.
    presets->handlePresetMenuResult (1001);
    presets->onPresetRemoveClicked();
    ASSERT_EQ (messages.size(), 2u);
    EXPECT_EQ (messages[1].second, "The current preset is not a user preset and cannot be removed.");

    // Saving makes the new file the current preset, which is what allows it to be removed next.
    saveThroughDialog ("My Tone");
    presets->onPresetRemoveClicked();
    EXPECT_EQ (dialogLabel (0), "Remove Preset");
    EXPECT_EQ (dialogLabel (1), "Are you sure you want to remove \"My Tone\"?");
    openDialog()->finishConfirm (false);
    EXPECT_TRUE (presetFile ("My Tone").existsAsFile());
    EXPECT_EQ (presets->getCurrentPresetName(), "My Tone");

    presets->onPresetRemoveClicked();
    openDialog()->finishConfirm (true);
    EXPECT_FALSE (presetFile ("My Tone").existsAsFile());
    EXPECT_EQ (presets->getCurrentPresetName(), "Default");
    EXPECT_EQ (label.getText(), "Default");
    // The sound goes back to the default along with the name; 6 is the default preset's value
    // here.
    EXPECT_EQ (plainValue (*processor, "ampProfile"), 6.0f);
    // Still the two refusals from above: a successful removal reports nothing.
    EXPECT_EQ (messages.size(), 2u);
}

TEST_F (UserPresetFilesTest, RemovingByANameOfOtherCaseKeepsTheSound)
{
    ASSERT_TRUE (presets->savePresetFile ("Lead", presetFile ("Lead")));
    // Writes the name straight into the tree, as a restored project could, in a different case
    // from the file's name. The controller built next picks it up from there.
    parameters().state.setProperty ("grimhaldeCurrentPresetName", "lead", nullptr);
    presets = makeController();
    ASSERT_EQ (presets->getCurrentPresetName(), "lead");
    const auto before = soundText();

    presets->onPresetRemoveClicked();
    openDialog()->finishConfirm (true);
    // The file is found although the case differs, and it is deleted. Name and sound stay as they
    // are, unlike after removing a preset whose name matches exactly.
    EXPECT_FALSE (presetFile ("Lead").existsAsFile());
    EXPECT_EQ (label.getText(), "lead");
    EXPECT_EQ (soundText(), before);
}

TEST_F (UserPresetFilesTest, AFailedRemovalKeepsTheFileAndTheSound)
{
    saveThroughDialog ("Keep");
    // Taking away the file's write permission would not do: on Linux, deleting depends on the
    // folder's permissions, and the superuser passes those too. The lock is a local object, so it
    // is released before the fixture deletes its temporary home.
    ScopedImmutable locked (presetFile ("Keep"));
    if (!locked.applied)
        GTEST_SKIP() << "files cannot be made immutable here";

    const auto before = snapshot();
    presets->onPresetRemoveClicked();
    openDialog()->finishConfirm (true);
    EXPECT_TRUE (presetFile ("Keep").existsAsFile());
    // The default preset may be loaded only after the file is really gone; here the current preset
    // must remain untouched.
    EXPECT_TRUE (snapshot() == before);
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].first, "Remove Preset");
    EXPECT_TRUE (messages[0].second.contains ("could not be deleted"));
}

TEST_F (UserPresetFilesTest, AFailedSaveChangesNothingAndLeavesNoPart)
{
    saveThroughDialog ("Old");
    const auto oldText = presetFile ("Old").loadFileAsString();
    // Gives the failing overwrite a different sound to write, so that any change to "Old" would
    // show in its text.
    presets->handlePresetMenuResult (1000);
    const auto before = snapshot();

    {
        // First way to fail: the existing target cannot be replaced. The block ends the lock
        // before the next way is tried.
        ScopedImmutable lockedFile (presetFile ("Old"));
        if (!lockedFile.applied)
            GTEST_SKIP() << "files cannot be made immutable here";
        saveThroughDialog ("Old");
        openDialog()->finishConfirm (true);
    }
    {
        // Second way: nothing can be added to the folder, so neither the preset nor a temporary
        // file beside it can be created.
        ScopedImmutable lockedFolder (home.presetsFolder());
        saveThroughDialog ("New");
    }
    // Third way: a folder already occupies the target name, and it has to survive the attempt.
    home.presetsFolder().getChildFile ("Dir.preset").createDirectory();
    EXPECT_FALSE (presets->savePresetFile ("Dir", presetFile ("Dir")));

    // Compared once after all three failures, so none of them may have left a trace in sound,
    // name, index or label.
    EXPECT_TRUE (snapshot() == before);
    EXPECT_EQ (presetFile ("Old").loadFileAsString(), oldText);
    EXPECT_FALSE (presetFile ("New").exists());
    EXPECT_TRUE (presetFile ("Dir").isDirectory());
    // The search does not leave out hidden files, so a temporary file with a leading dot would be
    // counted as well.
    EXPECT_EQ (home.presetsFolder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 2)
        << "only Old.preset and the folder: no partial file";
    ASSERT_EQ (messages.size(), 3u);
    for (const auto& [title, message] : messages)
    {
        EXPECT_EQ (title, "Save Preset");
        EXPECT_TRUE (message.contains ("was not saved")) << message;
    }
    // None of the three attempted names may have reached the tree that the host saves.
    EXPECT_EQ (parameters().state.getProperty ("grimhaldeCurrentPresetName").toString(), "BattleHymn");
}

TEST_F (UserPresetFilesTest, ADocumentsFolderThatCannotHoldPresetsFallsBackToTheTemporaryFolderOnce)
{
    // The controller from the set-up already made the preset folder, so it is dropped and the
    // folder cleared before the new one looks for a place.
    presets.reset();
    home.home().getChildFile ("Documents").deleteRecursively();
    // An ordinary file now has the folder's name, so nothing can be created below it, whatever
    // rights the process has.
    home.home().getChildFile ("Documents").replaceWithText ("not a folder");
    presets = makeController();
    ASSERT_TRUE (messages.empty()) << "opening the editor says nothing yet";

    saveThroughDialog ("First");
    saveThroughDialog ("Second");
    // TMPDIR points into the test's own folder, so the fallback lies there and is deleted with it.
    const auto fallback = home.temporary().getChildFile ("GRIMHALDE/Presets");
    EXPECT_TRUE (fallback.getChildFile ("First.preset").existsAsFile());
    EXPECT_TRUE (fallback.getChildFile ("Second.preset").existsAsFile());
    // Two saves but one message: the user hears about the other folder at the first save and not
    // again.
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_TRUE (messages[0].second.contains (fallback.getFullPathName())) << messages[0].second;
    EXPECT_EQ (presets->getCurrentPresetName(), "Second");
    // Listing has to follow the fallback too, or the saved files would not appear among the
    // presets.
    EXPECT_EQ (listedNames(), juce::StringArray ({ "First.preset", "Second.preset" }));
}

TEST_F (UserPresetFilesTest, DialogsCloseWithoutAnswerWhenTheEditorGoes)
{
    presets->onPresetSaveClicked();
    ASSERT_NE (openDialog(), nullptr);
    dialogField()->setText ("Late");
    // Destroys the controller while its dialog is still waiting for an answer.
    presets.reset();
    // The dialog is a child of the editor component, which the fixture keeps alive. Finding none
    // shows that the controller took its dialog down itself.
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_FALSE (presetFile ("Late").exists());
}

TEST (UserPresetNames, Sanitised)
{
    // Each of the nine characters that cannot stand in file names everywhere becomes one
    // underscore, and the blanks at both ends are trimmed.
    EXPECT_EQ (sanitisePresetName ("  a/b\\c:d*e?f\"g<h>i|j  "), "a_b_c_d_e_f_g_h_i_j");
    // A tab counts as blank too, so nothing is left after trimming and the fallback name is used.
    EXPECT_EQ (sanitisePresetName (" \t "), "untitled");
    EXPECT_EQ (sanitisePresetName ("My Tone"), "My Tone");
    // By character code "B" (66) comes before "a" (97), so these two results hold only if case is
    // ignored.
    EXPECT_TRUE (comparePresetFiles (juce::File ("/p/a.preset"), juce::File ("/p/B.preset")));
    EXPECT_FALSE (comparePresetFiles (juce::File ("/p/B.preset"), juce::File ("/p/a.preset")));
}
} // namespace
