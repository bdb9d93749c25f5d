/*
 * Checks what stands behind the cabinet buttons without building a whole editor: which button and
 * picture belong to an on flag and a choice, and what a chosen impulse response file does to
 * parameters and processor. The fixture joins a real processor to an ImpulseResponseChooser whose
 * callbacks write parameters, count changes and collect messages. Tests hand files straight to
 * useChosenFile, then read the outcome back through the parameter tree and the message list.
 */
#include "editor/cabinet/CabinetChoice.h"
#include "editor/cabinet/ImpulseResponseChooser.h"
#include "processor/GRIMHALDEAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class CabinetButtons : public ::testing::Test
{
protected:
    // Goes through the 0 to 1 form because setValueNotifyingHost takes a normalised value. The
    // ASSERT leaves this helper and not the calling test, which runs on marked as failed.
    void set (const char* identifier, float plainValue)
    {
        auto* parameter = processor.getParameterTree().getParameter (identifier);
        ASSERT_NE (parameter, nullptr) << identifier;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // The raw value is in plain units, so a choice compares directly with 4.0f. The identifier
    // must exist in the tree, as the pointer is used unchecked.
    float get (const char* identifier)
    {
        return processor.getParameterTree().getRawParameterValue (identifier)->load();
    }

    // Writes a mono 24 bit file of 2048 samples at 48 kHz: a decaying impulse of alternating sign,
    // starting 0.5, then about -0.2985.
    juce::File writeWav (const juce::String& name)
    {
        auto file = folder.getFile().getChildFile (name);
        juce::AudioBuffer<float> impulse (1, 2048);
        impulse.clear();
        for (int i = 0; i < 2048; ++i)
            impulse.setSample (0, i, std::exp (-0.005f * static_cast<float> (i)) * (i % 2 == 0 ? 0.5f : -0.3f));
        std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 24, {}, 0));
        if (writer != nullptr)
        {
            // Once a writer exists it owns the stream and deletes it, so the unique_ptr has to let
            // go. Without a writer the stream stays here and is freed here. The writer closes the
            // file on return, before the caller reads it.
            stream.release();
            writer->writeFromAudioSampleBuffer (impulse, 0, impulse.getNumSamples());
        }
        return file;
    }

    GRIMHALDEAudioProcessor processor;
    juce::Component editor;
    int changes = 0;
    juce::StringArray messages;
    // Declared after the processor, the editor, the counter and the list, so that all its
    // callbacks and references use outlives it.
    ImpulseResponseChooser chooser { processor,
                                     editor,
                                     [this] (const char* id, float value) { set (id, value); },
                                     [this] { ++changes; },
                                     [this] (const juce::String& title, const juce::String& message)
                                     { messages.add (title + ": " + message); } };
    // Supplies just a unique path; SetUp turns it into a directory. TearDown deletes recursively
    // because a plain delete does not remove a folder that still holds files.
    juce::TemporaryFile folder;

    void SetUp() override { folder.getFile().createDirectory(); }
    void TearDown() override { folder.getFile().deleteRecursively(); }
};
} // namespace

TEST (CabinetChoice, ButtonsAndPictureFollowTheParameters)
{
    struct Case
    {
        bool on;
        int choice;
        int litButton;
        int picture;
    };
    // The choice alone decides while the cabinet is on. The last row has choice 2 but is off, so
    // the off button lights and no cabinet shows.
    const Case cases[] = { { true, 1, CabinetChoice::cabA, CabinetChoice::pictureCabA },
                           { true, 2, CabinetChoice::cabB, CabinetChoice::pictureCabB },
                           { true, 3, CabinetChoice::cabC, CabinetChoice::pictureCabC },
                           { true, 4, CabinetChoice::userFile, CabinetChoice::pictureNoCab },
                           { false, 2, CabinetChoice::cabOff, CabinetChoice::pictureNoCab } };
    for (const auto& c : cases)
    {
        const CabinetChoice shown { c.on, c.choice };
        // Compares every button, so a second lit button fails as well as a missing one.
        for (int button = 0; button < CabinetChoice::numButtons; ++button)
            EXPECT_EQ (shown.isLit (button), button == c.litButton) << c.on << " " << c.choice << " " << button;
        EXPECT_EQ (shown.shownPicture(), c.picture);
    }
}

TEST_F (CabinetButtons, AnAutomatedChoiceIsRoundedAndLimited)
{
    set ("irenable", 1.0f);
    struct Case
    {
        float raw;
        int choice;
    };
    // 2.6 has to read as 3 and 2.4 as 2. The value passes through the parameter before read() sees
    // it, so this checks the whole path and not which stage rounds.
    for (const auto& c : { Case { 2.6f, 3 }, Case { 2.4f, 2 }, Case { 1.0f, 1 }, Case { 4.0f, 4 } })
    {
        set ("irChoice", c.raw);
        EXPECT_EQ (CabinetChoice::read (processor.getParameterTree()).choice, c.choice) << c.raw;
    }
    set ("irenable", 0.0f);
    EXPECT_FALSE (CabinetChoice::read (processor.getParameterTree()).on);
}

TEST_F (CabinetButtons, PatternsAlsoMatchCapitals)
{
    const auto patterns = ImpulseResponseChooser::filePatterns();
    EXPECT_TRUE (patterns.startsWith ("*.wav;*.aif;*.aiff;*.flac"));

    const juce::WildcardFileFilter filter (patterns, {}, {});
    for (const char* name : { "cab.wav", "CAB.WAV", "Cab.Wav", "room.aif", "ROOM.AIFF", "hall.flac", "HALL.FLAC" })
        EXPECT_TRUE (filter.isFileSuitable (folder.getFile().getChildFile (name))) << name;
    // "cab.wav.txt" holds ".wav" in the middle, so a pattern has to match the end of the name.
    for (const char* name : { "cab.mp3", "cab.wav.txt", "notes" })
        EXPECT_FALSE (filter.isFileSuitable (folder.getFile().getChildFile (name))) << name;

    const auto dialog = ImpulseResponseChooser::makeImpulseResponseChooser ({});
    ASSERT_NE (dialog, nullptr);
}

TEST_F (CabinetButtons, AValidFileIsLoadedAndSelected)
{
    // Starts from another choice with the cabinet off, so that both parameter writes show.
    set ("irChoice", 2.0f);
    set ("irenable", 0.0f);
    const auto file = writeWav ("My Cab.WAV");
    ASSERT_TRUE (file.existsAsFile());

    EXPECT_TRUE (chooser.useChosenFile (file));
    EXPECT_EQ (get ("irChoice"), 4.0f);
    EXPECT_EQ (get ("irenable"), 1.0f);
    EXPECT_TRUE (processor.hasUserImpulseResponse());
    EXPECT_EQ (processor.getCustomIrPath(), file.getFullPathName());
}

TEST_F (CabinetButtons, MissingFoldersAndBrokenFilesChangeNothingAndSayWhy)
{
    // Choice 2 and on is the state each refused file must leave behind. It is set once for all
    // cases, so a stray write in one also fails the later ones.
    set ("irChoice", 2.0f);
    set ("irenable", 1.0f);
    auto broken = folder.getFile().getChildFile ("broken.wav");
    // This file exists, so it gets past the checks for missing files and folders and fails when it
    // is read.
    ASSERT_TRUE (broken.replaceWithText ("RIFF this is not audio"));

    struct Case
    {
        juce::File file;
        const char* says; // empty: a cancelled dialog says nothing
    };
    for (const auto& c : { Case { juce::File(), "" },
                           Case { folder.getFile().getChildFile ("gone.wav"), "\"gone.wav\" does not exist" },
                           Case { folder.getFile(), "is a folder, not a file" },
                           Case { broken, "\"broken.wav\" could not be read as an impulse response" } })
    {
        messages.clear();
        EXPECT_FALSE (chooser.useChosenFile (c.file)) << c.file.getFullPathName();
        EXPECT_EQ (get ("irChoice"), 2.0f);
        EXPECT_EQ (get ("irenable"), 1.0f);
        EXPECT_FALSE (processor.hasUserImpulseResponse());
        EXPECT_TRUE (processor.getCustomIrPath().isEmpty());
        if (*c.says == 0)
            EXPECT_TRUE (messages.isEmpty());
        else
        {
            // The fixture joins title and text with a colon, so the first check below covers the
            // title and the others the text.
            ASSERT_EQ (messages.size(), 1) << c.says;
            EXPECT_TRUE (messages[0].startsWith ("Impulse response not loaded: ")) << messages[0];
            EXPECT_TRUE (messages[0].contains (c.says)) << messages[0];
            EXPECT_TRUE (messages[0].contains ("The cabinet stays as it was.")) << messages[0];
        }
    }
    // A valid file still loads after four refusals, so they leave nothing behind that blocks the
    // chooser.
    messages.clear();
    ASSERT_TRUE (chooser.useChosenFile (writeWav ("cab.wav")));
    EXPECT_TRUE (messages.isEmpty()) << "a file that loads says nothing";
}

TEST_F (CabinetButtons, ALoadedFileIsSelectedAgainWithoutADialog)
{
    ASSERT_TRUE (chooser.useChosenFile (writeWav ("cab.wav")));
    set ("irChoice", 2.0f);

    chooser.chooseImpulseResponseFile();
    EXPECT_FALSE (chooser.isDialogOpen());
    EXPECT_EQ (get ("irChoice"), 4.0f);
    EXPECT_EQ (get ("irenable"), 1.0f);
    // The count covers both calls so far, the load and the selection, and has to be 1 in total.
    EXPECT_EQ (changes, 1);

    set ("irenable", 0.0f);
    chooser.chooseImpulseResponseFile();
    EXPECT_FALSE (chooser.isDialogOpen()) << "with the cabinet off the loaded file is selected again";
    EXPECT_EQ (get ("irenable"), 1.0f);
}
