/*
 * Compares the resources compiled into the binary with the files in the source tree, and checks
 * which names lead to them. There are two ways in: BinaryData::getNamedResource takes a mapped
 * name such as CAB1_wav, while openEmbeddedResource takes a file name such as CAB1.wav and opens
 * just the three cabinet responses and the models. The helpers list the files, map their names and
 * compare bytes, so a file added to the folder is covered without a new test.
 */
#include "processor/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <BinaryData.h>

#include <cstring>

namespace
{
// The files are read when the tests run, so the source tree has to be present at this path and
// match the build.
const juce::File resourceFolder = juce::File (GRIMHALDE_SOURCE_DIR).getChildFile ("resources");

// Every file that the build embeds: the kinds the resource module collects, anywhere below
// resources/.
juce::Array<juce::File> embeddedFiles()
{
    auto files = resourceFolder.findChildFiles (juce::File::findFiles, true, "*.nam;*.wav;*.png;*.json");
    // The lookup must not know the faceplate, so leaving it in the list would make the byte
    // comparison fail.
    files.removeIf ([] (const juce::File& file) { return file.getFileName() == "tuner_faceplate.png"; });
    files.sort();
    return files;
}

// The naming rule, written out independently of the generator.
std::string resourceNameOf (const juce::File& file)
{
    // ASCII letters, digits and underscores stay, and each other character becomes one underscore:
    // CAB1.wav gives CAB1_wav. The folder is dropped, so two files with the same name in different
    // folders would share one resource name.
    std::string name;
    for (const auto c : file.getFileName())
        name += (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128) || c == '_' ? static_cast<char> (c) : '_';
    return name;
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    // ASSERT macros return without a value and cannot be used in a function that returns one, so a
    // failed read is recorded here and the caller goes on with whatever the block holds.
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    return block;
}

// Takes ownership of the stream. A failed ASSERT leaves only this helper, so the calling loops
// still go on to their next file.
void expectStreamHolds (std::unique_ptr<juce::InputStream> stream, const juce::File& file)
{
    ASSERT_NE (stream, nullptr) << file.getFileName();
    const auto expected = contentOf (file);
    auto* memory = dynamic_cast<juce::MemoryInputStream*> (stream.get());
    ASSERT_NE (memory, nullptr) << "a memory stream over the compiled-in bytes";
    // The sizes must agree before memcmp, which would otherwise read past the shorter block.
    ASSERT_EQ (memory->getDataSize(), expected.getSize()) << file.getFileName();
    EXPECT_EQ (std::memcmp (memory->getData(), expected.getData(), expected.getSize()), 0) << file.getFileName();
}
} // namespace

TEST (EmbeddedResources, EveryFileIsEmbeddedUnderItsNameWithItsExactBytes)
{
    const auto files = embeddedFiles();
    // Without this check an empty or misplaced folder would let the loop pass without comparing
    // anything.
    ASSERT_GE (files.size(), 4) << "at least the cabinet responses";
    for (const auto& file : files)
    {
        const auto name = resourceNameOf (file);
        int size = -1;
        const char* data = BinaryData::getNamedResource (name.c_str(), size);
        ASSERT_NE (data, nullptr) << name;
        const auto expected = contentOf (file);
        ASSERT_EQ (static_cast<size_t> (size), expected.getSize()) << name;
        EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0) << name;
    }
}

TEST (EmbeddedResources, TheTunerFaceplateIsNotInTheLookup)
{
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("tuner_faceplate_png", size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, CabinetSymbolsMatchTheirFiles)
{
    const auto folder = resourceFolder.getChildFile ("cabinets");
    EXPECT_EQ (BinaryData::CAB1_wavSize, folder.getChildFile ("CAB1.wav").getSize());
    EXPECT_EQ (BinaryData::CAB2_wavSize, folder.getChildFile ("CAB2.wav").getSize());
    EXPECT_EQ (BinaryData::CAB3_wavSize, folder.getChildFile ("CAB3.wav").getSize());
    EXPECT_EQ (BinaryData::IR212_wavSize, folder.getChildFile ("IR212.wav").getSize());

    int size = 0;
    // Compares addresses, not contents: the lookup has to return the very array that the symbol
    // names.
    EXPECT_EQ (BinaryData::getNamedResource ("IR212_wav", size), BinaryData::IR212_wav);
    EXPECT_EQ (size, BinaryData::IR212_wavSize);
}

TEST (EmbeddedResources, LookupOfNullEmptyOrUnknownNamesGivesNullAndSizeZero)
{
    // Near misses for the lookup: a file name instead of a mapped one, wrong case, a trailing
    // space, numbers that are not embedded, and bytes above 127, which are negative where char is
    // signed.
    const char* names[] = { nullptr,     "",         "CAB1.wav", "cab1_wav",  "CAB1_WAV",
                            "CAB1_wav ", "CAB4_wav", "amp5_nam", "amp10_nam", "\xC3\xA9" };
    for (const char* name : names)
    {
        // The odd start value shows that a failed lookup really writes zero and does not just
        // leave the size alone.
        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << (name == nullptr ? "null" : name);
        EXPECT_EQ (size, 0) << (name == nullptr ? "null" : name);
    }
}

TEST (EmbeddedResources, OpensTheThreeCabinetResponsesByTheirExactNames)
{
    const auto folder = resourceFolder.getChildFile ("cabinets");
    for (const char* name : { "CAB1.wav", "CAB2.wav", "CAB3.wav" })
        expectStreamHolds (openEmbeddedResource (name), folder.getChildFile (name));

    auto stream = openEmbeddedResource ("CAB2.wav");
    auto* memory = dynamic_cast<juce::MemoryInputStream*> (stream.get());
    ASSERT_NE (memory, nullptr);
    // Equal addresses prove that the stream reads the compiled-in array itself, which lives as
    // long as the program.
    EXPECT_EQ (memory->getData(), static_cast<const void*> (BinaryData::CAB2_wav)) << "read in place, not copied";
}

TEST (EmbeddedResources, OpensEveryEmbeddedModelByItsFileName)
{
    const auto models = resourceFolder.findChildFiles (juce::File::findFiles, true, "*.nam");
    if (models.isEmpty())
        GTEST_SKIP() << "no model files embedded yet";
    for (const auto& model : models)
        expectStreamHolds (openEmbeddedResource (model.getFileName()), model);
}

TEST (EmbeddedResources, OpenerReachesNothingElse)
{
    // Some of these are embedded and still must not open: IR212.wav is found by getNamedResource
    // but is not one of the three cabinet names. CAB2_wav is a mapped name, not a file name, and
    // amp05.nam.bak does not end in the model suffix.
    const char* names[] = {
        "",          "cab2.wav",      "CAB2.WAV",           "Cab2.wav",           "CAB2.Wav",
        "CAB4.wav",  "CAB0.wav",      "CAB2_wav",           "IR212.wav",          "IR212_wav",
        "CAB2.wav ", " CAB2.wav",     "AMP05.NAM",          "amp05.NAM",          "Amp05.nam",
        "amp5.nam",  "amp10.nam",     "amp-05.nam",         "amp05_nam",          "pedal5.nam",
        ".nam",      "amp05.nam.bak", "GRIMHALDE_GUI.json", "GRIMHALDE_GUI_json", "background.png",
    };
    for (const char* name : names)
        EXPECT_EQ (openEmbeddedResource (name), nullptr) << name;

    // Whatever else gets embedded (images, the layout description, the long response) stays out
    // of reach by its file name too.
    for (const auto& file : embeddedFiles())
    {
        const auto name = file.getFileName();
        // Must list the same names that the opener accepts; a further cabinet file opened by name
        // has to be added here too.
        const bool reachable =
            name.endsWithIgnoreCase (".nam") || name == "CAB1.wav" || name == "CAB2.wav" || name == "CAB3.wav";
        if (!reachable)
        {
            EXPECT_EQ (openEmbeddedResource (name), nullptr) << name;
        }
    }
}

TEST (EmbeddedResources, ModelSuffixIsCaseInsensitiveButTheMappedNameIsNot)
{
    // If the model were absent, the two null results below would hold for any spelling and prove
    // nothing, so the test is skipped.
    const auto amp05 = resourceFolder.getChildFile ("models").getChildFile ("amp05.nam");
    if (!amp05.existsAsFile())
        GTEST_SKIP() << "amp05.nam not embedded yet";
    expectStreamHolds (openEmbeddedResource ("amp05.nam"), amp05);
    // The suffix test passes, but "amp05_NAM" and "AMP05_NAM" are not resources.
    EXPECT_EQ (openEmbeddedResource ("amp05.NAM"), nullptr);
    EXPECT_EQ (openEmbeddedResource ("AMP05.NAM"), nullptr);
}
