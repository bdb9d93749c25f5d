/*
 * Exercises CabinetImpulseResponses with real engines: three built-in responses and one that the
 * user loads from a file. A load publishes a new user engine, updateUserEngine moves the audio
 * side to it, and the replaced engine waits in a retire list until collectRetiredEngines can free
 * it. Tests play the audio side on their own thread, except the last, which runs a real second
 * thread. A destruction observer and an allocation counter check that the audio side neither frees
 * an engine nor allocates. Crafted WAV files cover input that must be refused without disturbing
 * the response in use.
 */
#include "processor/CabinetImpulseResponses.h"

#include "processor/EmbeddedResources.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
// JUCE does not take ownership of the current logger, so the fixture has to unset this one before
// it is destroyed. The list has no lock of its own.
struct CapturingLogger : juce::Logger
{
    juce::StringArray lines;
    void logMessage (const juce::String& message) override { lines.add (message); }
};

// Where engines die: counted per thread kind, set by the destruction observer.
thread_local bool isAudioThread = false;
// Atomic because an engine may die on the test thread or on the audio thread; the flag above is
// thread-local, so each thread answers for itself.
std::atomic<int> enginesDestroyed { 0 };
std::atomic<int> enginesDestroyedOnAudioThread { 0 };

void countEngineDestruction (const CabinetImpulseResponses::Engine&)
{
    ++enginesDestroyed;
    if (isAudioThread)
        ++enginesDestroyedOnAudioThread;
}

// The envelope falls to 1/e after 0.05 s, which is 2400 frames at 48 kHz. One generator runs
// through the channels in turn, so they differ from each other, while an equal seed gives equal
// data on every run.
juce::AudioBuffer<float> decayingNoise (int channels, int frames, double rate, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int k = 0; k < frames; ++k)
            buffer.setSample (c,
                              k,
                              amplitude * (2.0f * random.nextFloat() - 1.0f)
                                  * std::exp (static_cast<float> (-k / (0.05 * rate))));
    return buffer;
}

// Returns void because the fatal assertions need it. The file is complete only once the writer is
// destroyed at the end, as that is when the final header is written.
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double rate, int bits = 24)
{
    // A JUCE file stream appends to a file that exists, so an old one has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        new juce::FileOutputStream (file), rate, static_cast<unsigned> (samples.getNumChannels()), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
}

// A WAV file written byte by byte, so that its header can say what the data does not hold.
juce::MemoryBlock craftedWav (
    int format, int channels, juce::uint32 rate, int bits, juce::uint32 claimedDataBytes, const juce::MemoryBlock& data)
{
    // Bytes per frame: 2 channels of 16 bits give 4.
    const int blockAlign = channels * bits / 8;
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // 36 is what follows this field before the data: 4 bytes for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header. The sum is unsigned, so a claim of 0x80000000 bytes keeps its
    // bits through the cast.
    out.writeInt (static_cast<int> (36 + claimedDataBytes));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    // In WAV headers format 1 is integer PCM and 3 is floating point.
    out.writeShort (static_cast<short> (format));
    out.writeShort (static_cast<short> (channels));
    out.writeInt (static_cast<int> (rate));
    // Multiplied as unsigned so that absurd rates wrap in a defined way: 4,000,000,000 * 2 becomes
    // 3,705,032,704.
    out.writeInt (static_cast<int> (rate * static_cast<juce::uint32> (blockAlign)));
    out.writeShort (static_cast<short> (blockAlign));
    out.writeShort (static_cast<short> (bits));
    out.write ("data", 4);
    // The claimed size is written as given, whatever the size of the data that follows; this is
    // how the truncated and oversized cases are made.
    out.writeInt (static_cast<int> (claimedDataBytes));
    out.write (data.getData(), data.getSize());
    return out.getMemoryBlock();
}

juce::MemoryBlock bytes (size_t size, char value)
{
    juce::MemoryBlock block (size);
    block.fillWith (static_cast<juce::uint8> (value));
    return block;
}

// 100 frames, each 0x1010 or about 0.125 of full scale. Size and content are sound, so the sample
// rate is the one thing a loader can object to.
juce::MemoryBlock pcm16Mono (juce::uint32 rate)
{
    return craftedWav (1, 1, rate, 16, 200, bytes (200, 0x10));
}

// A 32-bit float mono file of `count` samples that all hold `value`.
juce::MemoryBlock floatMonoOf (float value, int count = 480)
{
    std::vector<float> samples (static_cast<size_t> (count), value);
    const auto size = samples.size() * sizeof (float);
    return craftedWav (3, 1, 48000, 32, static_cast<juce::uint32> (size), juce::MemoryBlock (samples.data(), size));
}

juce::MemoryBlock floatMonoWithNaN()
{
    // The other samples are ordinary values, so the file has energy and only a check for finite
    // samples can refuse it.
    const float samples[] = { 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.25f, 0.0f };
    return craftedWav (3, 1, 48000, 32, sizeof (samples), juce::MemoryBlock (samples, sizeof (samples)));
}

class CabinetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh name for each test keeps runs in parallel from touching each other's files.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("grimhalde-cabinets-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory());
        juce::Logger::setCurrentLogger (&logger);
        // The observer is static and so outlives a single fixture; it is set here and cleared in
        // TearDown, and the counts start from zero.
        CabinetImpulseResponses::setEngineDestructionObserver (countEngineDestruction);
        enginesDestroyed = 0;
        enginesDestroyedOnAudioThread = 0;
    }

    void TearDown() override
    {
        // The members are destroyed after TearDown, so engines that die with the fixture are no
        // longer counted, and the logger is no longer current when it goes.
        CabinetImpulseResponses::setEngineDestructionObserver (nullptr);
        juce::Logger::setCurrentLogger (nullptr);
        folder.deleteRecursively();
    }

    // The file is 24-bit. Files that must sound different need different seeds, since equal
    // arguments give equal samples.
    juce::File goodFile (const juce::String& name,
                         int channels = 2,
                         int frames = 2048,
                         double rate = 48000.0,
                         float amplitude = 0.3f,
                         juce::int64 seed = 7)
    {
        auto file = folder.getChildFile (name);
        writeWav (file, decayingNoise (channels, frames, rate, amplitude, seed), rate);
        return file;
    }

    // Runs an impulse on both channels through the engine of a choice, in pieces of the given size.
    juce::AudioBuffer<float> impulseResponseOf (int choice, int frames, int pieceSize)
    {
        juce::AudioBuffer<float> buffer (2, frames);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        juce::dsp::AudioBlock<float> block (buffer);
        // The block refers to the buffer, so each piece is processed in place. The last piece may
        // be shorter: 4000 frames in pieces of 1500 run as 1500, 1500 and 1000.
        for (int start = 0; start < frames; start += pieceSize)
        {
            const auto length = static_cast<size_t> (std::min (pieceSize, frames - start));
            cabinets.process (choice, block.getSubBlock (static_cast<size_t> (start), length));
        }
        return buffer;
    }

    // Plays the audio side's part: a loaded engine is only published, and getEngine goes on
    // returning the old one until the update step has run. The pointer owns nothing, so it is good
    // for comparing and for use while the cabinets hold the engine.
    CabinetImpulseResponses::Engine* userEngineInUse()
    {
        cabinets.updateUserEngine();
        return cabinets.getEngine (CabinetImpulseResponses::userCabinetChoice);
    }

    juce::File folder;
    CapturingLogger logger;
    juce::CriticalSection retireLock;
    int retirements = 0;
    // Declared last so that it is destroyed first, while the lock and the counter used by its
    // callback still exist.
    CabinetImpulseResponses cabinets { retireLock, [this] { ++retirements; } };
};

using CabinetImpulseResponsesTest = CabinetFixture;

TEST_F (CabinetImpulseResponsesTest, EachBuiltInEngineOutputsItsEmbeddedResponse)
{
    cabinets.prepare (48000.0);
    for (int choice = 1; choice <= 3; ++choice)
    {
        const auto name = "CAB" + juce::String (choice) + ".wav";
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (openEmbeddedResource (name).release(), true));
        ASSERT_NE (reader, nullptr) << name;
        const int length = static_cast<int> (reader->lengthInSamples);
        juce::AudioBuffer<float> expected (2, length);
        ASSERT_TRUE (reader->read (&expected, 0, length, 0, true, true));

        auto* engine = cabinets.getEngine (choice);
        ASSERT_NE (engine, nullptr) << name;
        // An unchanged length also shows that the response was not resampled for the 48 kHz
        // session.
        EXPECT_EQ (engine->getCurrentIRSize(), length) << name;
        const int latency = 0;

        // Pieces longer than the engine's largest partition, and not a multiple of any.
        const auto output = impulseResponseOf (choice, latency + length + 1024, 1500);

        // The engine normalises the response by one factor for both channels: fit it, then compare.
        double cross = 0.0, energy = 0.0, peak = 0.0;
        // Least squares over both channels: the factor is the sum of output times expected,
        // divided by the sum of expected squared. An output at exactly half the expected level
        // gives 0.5. One factor for both channels means that a wrong balance between them shows up
        // as an error.
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < length; ++k)
            {
                cross += output.getSample (c, latency + k) * expected.getSample (c, k);
                energy += expected.getSample (c, k) * expected.getSample (c, k);
            }
        const double scale = cross / energy;
        // An inverted response would fit perfectly with a negative factor, so the sign has to be
        // checked separately.
        ASSERT_GT (scale, 0.0) << name;
        double worst = 0.0;
        for (int c = 0; c < 2; ++c)
        {
            for (int k = 0; k < length; ++k)
            {
                peak = std::max (peak, std::abs (scale * expected.getSample (c, k)));
                worst =
                    std::max (worst, std::abs (output.getSample (c, latency + k) - scale * expected.getSample (c, k)));
            }
            // Past the end of the response the output has to be silent, so the extra 1024 samples
            // are held to the same limit.
            for (int k = latency + length; k < output.getNumSamples(); ++k)
                worst = std::max (worst, static_cast<double> (std::abs (output.getSample (c, k))));
        }
        // The limit is relative to the scaled peak, 80 dB below it, so it does not depend on the
        // level of each response.
        EXPECT_LT (worst, 1e-4 * peak) << name;
    }
}

TEST_F (CabinetImpulseResponsesTest, PrepareMakesTheBuiltInEnginesAnewAndReleaseDropsThemButKeepsTheUserResponse)
{
    const auto file = goodFile ("user.wav");
    cabinets.prepare (48000.0);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (file));
    auto* first = cabinets.getEngine (1);
    ASSERT_NE (first, nullptr);

    // Read after the first preparation, so the difference covers the second one alone. It is 3 and
    // not 4, as the user engine is prepared again and not replaced.
    const int destroyedBefore = enginesDestroyed;
    cabinets.prepare (44100.0);
    EXPECT_EQ (enginesDestroyed - destroyedBefore, 3) << "the previous built-in engines go on the preparing thread";
    for (int choice = 1; choice <= 4; ++choice)
        EXPECT_NE (cabinets.getEngine (choice), nullptr) << choice;

    cabinets.release();
    for (int choice = 1; choice <= 3; ++choice)
        EXPECT_EQ (cabinets.getEngine (choice), nullptr) << choice;
    // The user engine survives release, while the built-in ones come back with the next
    // preparation.
    EXPECT_NE (userEngineInUse(), nullptr);
    EXPECT_EQ (cabinets.getCustomIrPath(), file.getFullPathName());
    // Only choices 1 to 4 have an engine; the values on either side give null.
    EXPECT_EQ (cabinets.getEngine (0), nullptr);
    EXPECT_EQ (cabinets.getEngine (5), nullptr);
}

TEST_F (CabinetImpulseResponsesTest, MonoFileAt44100IsCutToFourSecondsResampledAndBroughtToTheTargetLoudness)
{
    // Ten seconds of a quiet mono response at 44.1 kHz in a 48 kHz session.
    const auto file = goodFile ("mono44k.wav", 1, 441000, 44100.0, 0.001f);
    cabinets.prepare (48000.0);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (file));

    auto* engine = userEngineInUse();
    ASSERT_NE (engine, nullptr);
    // 4 * 44100 is 176,400 samples, and 176,400 * 48000 / 44100 is 192,000. The remaining six
    // seconds of the file are dropped.
    EXPECT_EQ (engine->getCurrentIRSize(), 192000) << "4 s of the file's 176,400 samples, resampled to 48 kHz";

    // Measured again at the session rate over its first second, the response the engine plays has
    // the loudness every user response is brought to; both channels carry the one mono channel.
    const auto output = impulseResponseOf (CabinetImpulseResponses::userCabinetChoice, 48000, 512);
    EXPECT_NEAR (CabinetImpulseResponses::measureImpulseLoudness (output, 48000.0, 48000), -10.09, 0.3);
    // Compared for exact equality: the same input through the same response must give the same
    // samples in both channels.
    for (int k = 0; k < output.getNumSamples(); ++k)
        ASSERT_EQ (output.getSample (0, k), output.getSample (1, k)) << k;
}

TEST (CabinetLoudness, MeasuresTheMeanSquaredMagnitudeOfTheDiscreteFourierSums)
{
    juce::AudioBuffer<float> impulse (2, 4800);
    impulse.clear();
    impulse.setSample (0, 0, 0.5f);
    impulse.setSample (1, 0, 0.5f);
    // A single tap has the same magnitude at every frequency, here 0.5 or about -6.02 dB. That two
    // equal channels give this same figure shows that they are averaged and not summed.
    EXPECT_NEAR (
        CabinetImpulseResponses::measureImpulseLoudness (impulse, 48000.0, 4800), 20.0 * std::log10 (0.5), 1e-9);

    // Two taps, |X(w)|^2 = 2 + 2 cos w: at 8 kHz only the frequencies below 4 kHz take part.
    juce::AudioBuffer<float> twoTaps (1, 100);
    twoTaps.clear();
    twoTaps.setSample (0, 0, 1.0f);
    twoTaps.setSample (0, 1, 1.0f);
    double total = 0.0;
    int count = 0;
    // The 24 frequencies are spaced evenly on a logarithmic scale from 100 Hz to 5000 Hz. At a
    // rate of 8 kHz those from 4000 Hz up are left out: number 21 lies near 3558 Hz and number 22
    // near 4218 Hz, so 0 to 21 remain, which makes 22.
    for (int j = 0; j < 24; ++j)
    {
        const double f = 100.0 * std::pow (50.0, j / 23.0);
        if (f < 4000.0)
        {
            total += 2.0 + 2.0 * std::cos (2.0 * juce::MathConstants<double>::pi * f / 8000.0);
            ++count;
        }
    }
    EXPECT_EQ (count, 22);
    // The mean is taken over squared magnitudes, hence the factor 10 here where the single tap
    // above uses 20.
    EXPECT_NEAR (CabinetImpulseResponses::measureImpulseLoudness (twoTaps, 8000.0, 100),
                 10.0 * std::log10 (total / count),
                 1e-9);

    // Only the first n samples count: the second tap is outside; silence measures -120 dB.
    EXPECT_NEAR (CabinetImpulseResponses::measureImpulseLoudness (twoTaps, 8000.0, 1), 0.0, 1e-9);
    // Silence has no finite level in decibels, so the measurement returns a fixed floor, compared
    // here exactly.
    juce::AudioBuffer<float> silence (2, 1000);
    silence.clear();
    EXPECT_EQ (CabinetImpulseResponses::measureImpulseLoudness (silence, 48000.0, 1000), -120.0);
}

// A load needs no session rate: the engine is made at once and the later preparation adapts the
// same object, without reading the file into a new one.
TEST_F (CabinetImpulseResponsesTest, UserFileLoadsBeforeTheFirstPrepareAndIsPreparedByIt)
{
    const auto file = goodFile ("early.wav", 2, 1024);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (file));
    auto* engine = userEngineInUse();
    ASSERT_NE (engine, nullptr);

    cabinets.prepare (48000.0);
    EXPECT_EQ (userEngineInUse(), engine) << "the same engine, prepared again";
    EXPECT_EQ (engine->getCurrentIRSize(), 1024);
    const auto output = impulseResponseOf (CabinetImpulseResponses::userCabinetChoice, 2048, 256);
    EXPECT_GT (output.getMagnitude (0, 0, 1024), 0.0f);
    // The response has 1024 taps, so an impulse at sample 0 is over by sample 1023. Silence from
    // 1024 on shows that nothing arrives late.
    EXPECT_LT (output.getMagnitude (0, 1024, 1024), 1e-6f);
}

TEST_F (CabinetImpulseResponsesTest, PrepareLoadsTheStoredPathWhenNoUserEngineExists)
{
    const auto file = goodFile ("stored.wav");
    // Setting the path only stores it; the preparation that follows does the loading.
    cabinets.setCustomIrPath (file.getFullPathName());
    cabinets.prepare (48000.0);
    EXPECT_NE (userEngineInUse(), nullptr);
    EXPECT_EQ (cabinets.getCustomIrPath(), file.getFullPathName());

    // A second object is needed because the first already has a user engine, and a preparation
    // with an engine in place would not show what a missing file does.
    CabinetImpulseResponses other (retireLock, [] {});
    const auto missing = folder.getChildFile ("gone.wav").getFullPathName();
    other.setCustomIrPath (missing);
    other.prepare (48000.0);
    // Without this step a null engine could merely mean that a published one had not been taken
    // yet.
    other.updateUserEngine();
    EXPECT_EQ (other.getEngine (CabinetImpulseResponses::userCabinetChoice), nullptr);
    EXPECT_EQ (other.getCustomIrPath(), missing) << "a saved path whose file is gone stays";
}

TEST_F (CabinetImpulseResponsesTest, ReplacedEngineIsFreedByTheRetireStepOnlyOnceTheAudioSideLetGo)
{
    const auto file = goodFile ("twice.wav");
    cabinets.prepare (48000.0);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (file));
    auto* first = userEngineInUse();
    // The first load replaced nothing, so there was nothing to retire.
    EXPECT_EQ (retirements, 0);

    // The same file again publishes a second engine; the first waits while the audio side holds it.
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (file));
    EXPECT_EQ (retirements, 1);
    EXPECT_TRUE (cabinets.hasRetiredEngines());
    const int destroyedBefore = enginesDestroyed;
    // The audio side still holds the first engine, so this collection must pass it over.
    cabinets.collectRetiredEngines();
    EXPECT_EQ (enginesDestroyed, destroyedBefore);
    EXPECT_EQ (cabinets.getEngine (CabinetImpulseResponses::userCabinetChoice), first);

    {
        // The flag covers just the audio side's step, so an engine freed inside it would be
        // counted against the audio thread.
        isAudioThread = true;
        auto* second = userEngineInUse();
        isAudioThread = false;
        // The retire list still holds the first engine, so its address cannot have been reused and
        // differing pointers do mean differing engines.
        EXPECT_NE (second, first);
    }
    EXPECT_EQ (enginesDestroyed, destroyedBefore) << "moving to the new engine drops no last reference";
    cabinets.collectRetiredEngines();
    EXPECT_EQ (enginesDestroyed, destroyedBefore + 1);
    EXPECT_FALSE (cabinets.hasRetiredEngines());
    EXPECT_EQ (enginesDestroyedOnAudioThread, 0);
}

TEST_F (CabinetImpulseResponsesTest, PrepareAfterAReplacementLeavesNoRetiredEngineForTheAudioSideToDrop)
{
    const auto first = goodFile ("first.wav", 2, 1024, 48000.0, 0.3f, 1);
    const auto second = goodFile ("second.wav", 2, 1024, 48000.0, 0.3f, 2);
    cabinets.prepare (48000.0);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (first));
    // Makes the audio side hold the first engine; without this the second load would leave no old
    // reference to test.
    userEngineInUse();
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (second));

    // Audio stops and starts again before the retire step ran: the retire list is emptied, and the
    // audio side's reference to the first engine must not be the one left to free it.
    cabinets.prepare (48000.0);
    EXPECT_FALSE (cabinets.hasRetiredEngines());
    // Read after the preparation, which may free the first engine on its own thread. What counts
    // is that the audio side's next step frees nothing.
    const int destroyedBefore = enginesDestroyed;
    isAudioThread = true;
    userEngineInUse();
    isAudioThread = false;
    EXPECT_EQ (enginesDestroyed, destroyedBefore);
    EXPECT_EQ (enginesDestroyedOnAudioThread, 0);
}

TEST_F (CabinetImpulseResponsesTest, AudioSideAllocatesNothing)
{
    const auto file = goodFile ("user.wav");
    cabinets.prepare (48000.0);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (file));
    juce::AudioBuffer<float> buffer (2, 1000);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);
    // Two passes over all choices, including 0, before counting starts, so that anything set up on
    // first use is already in place.
    for (int warm = 0; warm < 2; ++warm)
        for (int choice = 0; choice <= 4; ++choice)
            cabinets.process (choice, block);

    AllocationCounter counter;
    for (int piece = 0; piece < 8; ++piece)
    {
        // The update step belongs to the audio side as well, so it must not allocate either. The
        // pieces below alternate between one and two channels, so both layouts are covered.
        cabinets.updateUserEngine();
        for (int choice = 0; choice <= 4; ++choice)
            cabinets.process (choice, block.getSubsetChannelBlock (0, piece % 2 + 1));
    }
    EXPECT_EQ (counter.count(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Files that must not replace the response in use.

struct BadFileCase
{
    // Becomes the suffix of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    // A function and not a finished file, because this table is filled before any test has made
    // its folder.
    std::function<juce::File (const juce::File& folder)> make;
    const char* reason = nullptr; // the text the log line gives as its reason, where it matters
};

juce::File writeBytes (const juce::File& folder, const char* name, const juce::MemoryBlock& content)
{
    auto file = folder.getChildFile (name);
    file.replaceWithData (content.getData(), content.getSize());
    return file;
}

// Apart from its one defect a crafted file is kept plausible. The first claims 0x80000000 bytes at
// one byte per frame, 2,147,483,648 frames, one more than a signed 32-bit integer can hold. The
// truncated file claims 192,000 bytes and has 40. The short one has 4000 bytes for 2000 claimed
// frames of 4 bytes, so comparing frames with bytes would let it through. 1.0e-40 is below the
// smallest normal float, about 1.18e-38, yet it is not zero, so a test for exact zeros would miss
// it.
const BadFileCase badFiles[] = {
    { "HeaderClaims2To31Frames",
      [] (const juce::File& f)
      { return writeBytes (f, "huge.wav", craftedWav (1, 1, 48000, 8, 0x80000000u, bytes (56, 0))); } },
    { "RateZero", [] (const juce::File& f) { return writeBytes (f, "rate0.wav", pcm16Mono (0)); } },
    { "Rate4GHz", [] (const juce::File& f) { return writeBytes (f, "rate4g.wav", pcm16Mono (4000000000u)); } },
    { "Rate2GHz", [] (const juce::File& f) { return writeBytes (f, "rate2g.wav", pcm16Mono (2000000000u)); } },
    { "Rate1kHz", [] (const juce::File& f) { return writeBytes (f, "rate1k.wav", pcm16Mono (1000)); } },
    { "TruncatedDataChunk",
      [] (const juce::File& f)
      { return writeBytes (f, "truncated.wav", craftedWav (1, 2, 48000, 16, 48000 * 4, bytes (40, 0x10))); } },
    // 16-bit stereo: 2000 frames claimed, 1000 in the file, which is still longer than 2000 bytes.
    { "HeaderClaimsMoreFramesThanTheDataHoldsButFewerThanItsBytes",
      [] (const juce::File& f)
      { return writeBytes (f, "short.wav", craftedWav (1, 2, 48000, 16, 8000, bytes (4000, 0x10))); } },
    { "SixThousandChannels",
      [] (const juce::File& f)
      { return writeBytes (f, "wide.wav", craftedWav (1, 6000, 48000, 8, 12000, bytes (12000, 0x10))); } },
    { "NotFiniteSamples", [] (const juce::File& f) { return writeBytes (f, "nan.wav", floatMonoWithNaN()); } },
    { "AllZero",
      [] (const juce::File& f)
      { return writeBytes (f, "zero.wav", craftedWav (1, 1, 48000, 16, 200, bytes (200, 0))); },
      "no energy" },
    { "AllDenormal",
      [] (const juce::File& f) { return writeBytes (f, "denormal.wav", floatMonoOf (1.0e-40f)); },
      "no energy" },
    { "NearlySilent",
      [] (const juce::File& f) { return writeBytes (f, "quiet.wav", floatMonoOf (-3.0e-7f)); },
      "no energy" },
    { "NotAudio",
      [] (const juce::File& f) { return writeBytes (f, "notes.wav", juce::MemoryBlock ("just some text", 14)); } },
    { "EmptyFile", [] (const juce::File& f) { return writeBytes (f, "empty.wav", juce::MemoryBlock()); } },
    { "Directory",
      [] (const juce::File& f)
      {
          // Carries the .wav ending, so a check of the name alone would accept it.
          auto sub = f.getChildFile ("folder.wav");
          sub.createDirectory();
          return sub;
      } },
#if !JUCE_WINDOWS
    { "Fifo",
      [] (const juce::File& f)
      {
          // Opening a FIFO for reading blocks until something opens it for writing, and nothing
          // does here. The loader has to refuse it before opening, or the test would hang.
          auto fifo = f.getChildFile ("fifo.wav");
          ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
          return fifo;
      } },
#endif
    { "MissingFile", [] (const juce::File& f) { return f.getChildFile ("missing.wav"); } },
    { "EmptyPath", [] (const juce::File&) { return juce::File(); } },
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo (const BadFileCase& badFile, std::ostream* out)
{
    *out << badFile.name;
}

class CabinetBadFile : public CabinetFixture, public ::testing::WithParamInterface<BadFileCase>
{
};

// Loads a good file first, then the bad one, and checks that every visible trace of the good one
// is unchanged: path, engine, retire list and sound.
TEST_P (CabinetBadFile, FailsWithALogLineAndKeepsTheResponseInUse)
{
    const auto good = goodFile ("good.wav", 2, 512);
    cabinets.prepare (48000.0);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (good));
    auto* engine = userEngineInUse();
    // 1024 frames outlast the 512-sample response, so no tail of this run is left in the engine to
    // disturb the comparison at the end.
    const auto before = impulseResponseOf (CabinetImpulseResponses::userCabinetChoice, 1024, 128);
    // Dropped here so that the single line expected below can come from the bad file alone.
    logger.lines.clear();

    const auto bad = GetParam().make (folder);
    EXPECT_FALSE (cabinets.loadCustomImpulseResponse (bad));

    ASSERT_EQ (logger.lines.size(), 1);
    EXPECT_TRUE (logger.lines[0].startsWith ("GRIMHALDE impulse response load failed")) << logger.lines[0];
    // Most cases leave the reason open, and any wording will do for them.
    if (GetParam().reason != nullptr)
    {
        EXPECT_TRUE (logger.lines[0].contains (GetParam().reason)) << logger.lines[0];
    }
    EXPECT_EQ (cabinets.getCustomIrPath(), good.getFullPathName());
    EXPECT_EQ (userEngineInUse(), engine);
    // An empty list and no callback show that the bad file never got as far as publishing an
    // engine.
    EXPECT_FALSE (cabinets.hasRetiredEngines());
    EXPECT_EQ (retirements, 0);

    // The same pointer does not prove the same sound, so the response is measured again in case
    // the failed load altered the engine in place.
    const auto after = impulseResponseOf (CabinetImpulseResponses::userCabinetChoice, 1024, 128);
    for (int k = 0; k < 1024; ++k)
        ASSERT_NEAR (after.getSample (0, k), before.getSample (0, k), 1e-6f) << k;
}

INSTANTIATE_TEST_SUITE_P (CraftedFiles,
                          CabinetBadFile,
                          ::testing::ValuesIn (badFiles),
                          [] (const ::testing::TestParamInfo<BadFileCase>& param)
                          { return std::string (param.param.name); });

// ---------------------------------------------------------------------------------------------

using CabinetImpulseResponsesConcurrency = CabinetFixture;

TEST_F (CabinetImpulseResponsesConcurrency, ReplacingTheUserResponseWhileAudioRunsNeverFreesAnEngineOnTheAudioThread)
{
    // The two files differ in channels, length and rate, so the loads alternate between a stereo
    // file at the session rate and a mono one that has to be resampled.
    const juce::File files[] = { goodFile ("a.wav", 2, 1024, 48000.0, 0.3f, 1),
                                 goodFile ("b.wav", 1, 700, 44100.0, 0.2f, 2) };
    cabinets.prepare (48000.0);
    ASSERT_TRUE (cabinets.loadCustomImpulseResponse (files[0]));

    std::atomic<bool> stop { false };
    std::atomic<std::size_t> audioAllocations { 0 };
    std::atomic<int> pieces { 0 };
    std::thread audio (
        [&]
        {
            // The flag is thread-local, so it has to be set inside the thread it describes.
            isAudioThread = true;
            juce::AudioBuffer<float> buffer (2, 64);
            juce::dsp::AudioBlock<float> block (buffer);
            juce::Random random (3);
            // Created after the buffer, whose own allocation is thus left out. The test thread
            // allocates freely while it loads files, so an expected count of zero relies on the
            // counter covering its own thread only.
            AllocationCounter counter;
            while (!stop)
            {
                // Processing is in place, so the input is filled afresh for each piece, or the
                // output of the last one would be filtered again.
                for (int k = 0; k < 64; ++k)
                    buffer.setSample (0, k, random.nextFloat() - 0.5f);
                buffer.copyFrom (1, 0, buffer, 0, 0, 64);
                cabinets.updateUserEngine();
                cabinets.process (CabinetImpulseResponses::userCabinetChoice, block);
                ++pieces;
            }
            audioAllocations = counter.count();
            isAudioThread = false;
        });

    for (int load = 1; load <= 20; ++load)
    {
        ASSERT_TRUE (cabinets.loadCustomImpulseResponse (files[load % 2]));
        // The piece in progress may have run its update before the load, so the first increment
        // proves nothing. Waiting for three makes sure that a whole piece, with its update, ran
        // after the new engine was published.
        const int target = pieces + 3;
        while (pieces < target)
            std::this_thread::yield();
        // By now the audio side has let go of the replaced engine, so this call can free it here
        // on the test thread.
        cabinets.collectRetiredEngines();
    }
    stop = true;
    audio.join();
    // With the thread joined, the test thread may take the audio side's last step itself before
    // the final collection.
    cabinets.updateUserEngine();
    cabinets.collectRetiredEngines();

    EXPECT_EQ (enginesDestroyedOnAudioThread, 0);
    // One load before the thread and 20 in the loop make 21 user engines; the last is still in
    // use, which leaves 20. The built-in engines are prepared once and not replaced, so they add
    // nothing.
    EXPECT_EQ (enginesDestroyed, 20) << "every replaced engine was freed by the retire step";
    EXPECT_FALSE (cabinets.hasRetiredEngines());
    EXPECT_EQ (audioAllocations, 0u);
}
} // namespace
