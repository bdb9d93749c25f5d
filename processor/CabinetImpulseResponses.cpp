#include "processor/CabinetImpulseResponses.h"

#include "processor/CabinetStage.h"
#include "processor/EmbeddedResources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace
{
// A user response longer than this is cut; it is also what keeps the buffer (at most 768 kHz x 4 s
// x 2 channels of floats, about 25 MB) and the time to build the engine bounded.
constexpr double maxResponseSeconds = 4.0;

// Rates outside this range are not plausible for a response file, and a header that claims one is
// treated as broken rather than trusted.
constexpr double minFileSampleRate = 8000.0;
constexpr double maxFileSampleRate = 768000.0;

// The framework's WAV reader loops forever on frames wider than its fixed read buffer, and no
// response needs more channels than this; only the first two are used anyway.
constexpr unsigned int maxFileChannels = 64;

// A response whose loudest sample stays below this (-120 dBFS) has no energy to speak of: even
// the largest loudness correction would leave the cabinet, and so the whole output, silent.
constexpr float minResponsePeak = 1.0e-6f;

// Every user response is brought to this measured loudness, by at most this much either way.
constexpr double targetLoudnessDb = -10.09;
constexpr double maxLoudnessCorrectionDb = 40.0;

std::atomic<CabinetImpulseResponses::EngineDestructionObserver> engineDestructionObserver { nullptr };

// Every engine made here carries the settle length of its prepared response, measured on the
// preparing thread so that the audio thread never scans a response.
struct MeasuredEngine : CabinetImpulseResponses::Engine
{
    int settleSamples = 0;
};

struct EngineDeleter
{
    void operator() (CabinetImpulseResponses::Engine* engine) const
    {
        if (auto observer = engineDestructionObserver.load())
            observer (*engine);
        delete static_cast<MeasuredEngine*> (engine);
    }
};

void logLoadFailure (const juce::String& path, const juce::String& reason)
{
    juce::Logger::writeToLog ("GRIMHALDE impulse response load failed for " + path + ": " + reason);
}

// Formats whose samples are stored uncompressed, so that the frames a header claims can be checked
// against the bytes that the file really has. The framework's readers do not check this: they
// quietly fill a missing rest with zeros.
bool isUncompressedFormat (const juce::AudioFormatReader& reader)
{
    const auto& name = reader.getFormatName();
    return name == juce::WavAudioFormat().getFormatName() || name == juce::AiffAudioFormat().getFormatName();
}
} // namespace

CabinetImpulseResponses::CabinetImpulseResponses (juce::CriticalSection& lock, std::function<void()> retired)
    : publishedUserCabinet (lock, std::move (retired))
{
}

CabinetImpulseResponses::~CabinetImpulseResponses() = default;

void CabinetImpulseResponses::setEngineDestructionObserver (EngineDestructionObserver observer) noexcept
{
    engineDestructionObserver.store (observer);
}

std::shared_ptr<CabinetImpulseResponses::Engine> CabinetImpulseResponses::makeEngine()
{
    return std::shared_ptr<Engine> (new MeasuredEngine(), EngineDeleter {});
}

void CabinetImpulseResponses::prepareEngine (Engine& engine, double sampleRate)
{
    engine.prepare (sampleRate);
    static_cast<MeasuredEngine&> (engine).settleSamples = CabinetStage::settleSamples (engine.getPreparedResponse());
}

std::shared_ptr<CabinetImpulseResponses::Engine>
CabinetImpulseResponses::createBuiltInConvolution (const juce::String& resourceName)
{
    auto stream = openEmbeddedResource (resourceName);
    auto* memory = dynamic_cast<juce::MemoryInputStream*> (stream.get());
    if (memory == nullptr)
        return {};

    auto engine = makeEngine();
    if (!engine->setResponseFromAudioData (memory->getData(), memory->getDataSize(), Engine::Level::normalised))
        return {};
    return engine;
}

void CabinetImpulseResponses::prepare (double sampleRate)
{
    const std::lock_guard<std::mutex> lock (loaderLock);
    preparedSampleRate = sampleRate;

    publishedUserCabinet.emptyRetireList();

    for (int i = 0; i < numBuiltInCabinets; ++i)
    {
        auto engine = createBuiltInConvolution ("CAB" + juce::String (i + 1) + ".wav");
        if (engine != nullptr)
            prepareEngine (*engine, sampleRate);
        builtInCabinets[static_cast<size_t> (i)] = std::move (engine);
    }

    if (auto user = publishedUserCabinet.load())
        prepareEngine (*user, sampleRate);
    else if (customIrPath.isNotEmpty())
    {
        if (juce::File::isAbsolutePath (customIrPath))
            loadWhileLocked (juce::File (customIrPath));
        else
            logLoadFailure (customIrPath, "not an absolute path");
    }

    // No piece runs now. The audio side's reference may still be a retired engine that has just
    // left the retire list: replacing it here frees that engine on this thread, not on the audio one.
    userCabinetInUse = publishedUserCabinet.load();
    userCabinetOutgoing.reset();
}

void CabinetImpulseResponses::release()
{
    const std::lock_guard<std::mutex> lock (loaderLock);
    publishedUserCabinet.emptyRetireList();
    userCabinetInUse = publishedUserCabinet.load();
    userCabinetOutgoing.reset(); // as in prepare
    for (auto& engine : builtInCabinets)
        engine.reset();
}

juce::String CabinetImpulseResponses::getCustomIrPath() const
{
    const std::lock_guard<std::mutex> lock (loaderLock);
    return customIrPath;
}

void CabinetImpulseResponses::setCustomIrPath (const juce::String& path)
{
    const std::lock_guard<std::mutex> lock (loaderLock);
    customIrPath = path;
}

bool CabinetImpulseResponses::loadCustomImpulseResponse (const juce::File& file)
{
    const std::lock_guard<std::mutex> lock (loaderLock);
    return loadWhileLocked (file);
}

bool CabinetImpulseResponses::loadWhileLocked (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
    {
        logLoadFailure (path, "no file given");
        return false;
    }

    try
    {
        juce::AudioBuffer<float> response;
        double rate = 0.0;
        juce::String failure;
        if (!readResponse (file, response, rate, failure))
        {
            logLoadFailure (path, failure);
            return false;
        }

        const int frames = response.getNumSamples();
        const double loudness =
            measureImpulseLoudness (response, rate, std::min (static_cast<int> (std::lround (rate)), frames));
        const double gainDb =
            std::clamp (targetLoudnessDb - loudness, -maxLoudnessCorrectionDb, maxLoudnessCorrectionDb);
        response.applyGain (static_cast<float> (std::pow (10.0, gainDb / 20.0)));

        auto engine = makeEngine();
        engine->setResponse (std::move (response), rate, Engine::Level::asGiven);
        if (preparedSampleRate > 0.0)
            prepareEngine (*engine, preparedSampleRate);

        customIrPath = path;
        publishedUserCabinet.publish (std::move (engine));
        return true;
    }
    catch (const std::exception& e)
    {
        logLoadFailure (path, e.what());
    }
    catch (...)
    {
        logLoadFailure (path, "unknown exception");
    }
    return false;
}

bool CabinetImpulseResponses::readResponse (const juce::File& file,
                                            juce::AudioBuffer<float>& response,
                                            double& rate,
                                            juce::String& failure)
{
    // Only regular files: a FIFO or a device would block the reading thread, a folder has no audio.
    std::error_code error;
    const auto fsPath = std::filesystem::u8path (file.getFullPathName().toStdString());
    const auto status = std::filesystem::status (fsPath, error);
    if (error || !std::filesystem::is_regular_file (status))
    {
        failure = std::filesystem::exists (status) ? "not a regular file" : "no such file";
        return false;
    }
    const auto fileSize = static_cast<juce::int64> (std::filesystem::file_size (fsPath, error));
    if (error)
    {
        failure = "cannot read the file size";
        return false;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file.createInputStream()));
    if (reader == nullptr)
    {
        failure = "not a readable audio file";
        return false;
    }

    const auto channels = reader->numChannels;
    if (channels < 1 || channels > maxFileChannels)
    {
        failure = "unsupported channel count " + juce::String (channels);
        return false;
    }

    rate = reader->sampleRate;
    if (!std::isfinite (rate) || rate < minFileSampleRate || rate > maxFileSampleRate)
    {
        failure = "sample rate " + juce::String (rate) + " Hz outside 8 kHz to 768 kHz";
        return false;
    }

    const auto length = reader->lengthInSamples;
    if (length <= 0)
    {
        failure = "no samples";
        return false;
    }

    if (isUncompressedFormat (*reader))
    {
        const auto bytesPerFrame =
            static_cast<juce::int64> (channels) * std::max (1, static_cast<int> ((reader->bitsPerSample + 7) / 8));
        if (length > fileSize / bytesPerFrame)
        {
            failure = "the header claims " + juce::String (length) + " frames, more than the file holds";
            return false;
        }
    }

    const int frames = static_cast<int> (std::min<juce::int64> (std::llround (maxResponseSeconds * rate), length));
    response.setSize (2, frames);
    response.clear();
    if (!reader->read (response.getArrayOfWritePointers(), static_cast<int> (std::min (channels, 2u)), 0, frames))
    {
        failure = "the samples cannot be read";
        return false;
    }
    if (channels == 1)
        response.copyFrom (1, 0, response, 0, 0, frames);

    for (int channel = 0; channel < 2; ++channel)
    {
        const float* samples = response.getReadPointer (channel);
        if (!std::all_of (samples, samples + frames, [] (float x) { return std::isfinite (x); }))
        {
            failure = "samples that are not finite numbers";
            return false;
        }
    }
    if (response.getMagnitude (0, frames) < minResponsePeak)
    {
        failure = "no energy: every sample is silent or nearly so";
        return false;
    }
    return true;
}

void CabinetImpulseResponses::collectRetiredEngines()
{
    publishedUserCabinet.collect();
}

bool CabinetImpulseResponses::hasRetiredEngines() const
{
    return publishedUserCabinet.hasRetired();
}

void CabinetImpulseResponses::updateUserEngine (const Engine* heard) noexcept
{
    // The retire list holds a replaced engine until this side lets go, so neither reference
    // dropped here is ever the last one. The look is wait-free: when the loader is swapping the
    // pointer at this instant, the engine in use stays for one more piece.
    if (heard != nullptr && heard == userCabinetInUse.get() && userCabinetOutgoing.get() != heard)
        userCabinetOutgoing = userCabinetInUse;
    publishedUserCabinet.tryLoad (userCabinetInUse);
    if (userCabinetOutgoing.get() != heard || userCabinetOutgoing == userCabinetInUse)
        userCabinetOutgoing.reset();
}

CabinetImpulseResponses::Engine* CabinetImpulseResponses::getEngine (int choice) const noexcept
{
    if (choice >= 1 && choice <= numBuiltInCabinets)
        return builtInCabinets[static_cast<size_t> (choice - 1)].get();
    if (choice == userCabinetChoice)
        return userCabinetInUse.get();
    return nullptr;
}

int CabinetImpulseResponses::getSettleSamples (int choice) const noexcept
{
    const auto* engine = getEngine (choice);
    return engine != nullptr ? static_cast<const MeasuredEngine*> (engine)->settleSamples : 0;
}

void CabinetImpulseResponses::process (int choice, const juce::dsp::AudioBlock<float>& block) noexcept
{
    auto* engine = getEngine (choice);
    if (engine == nullptr || block.getNumChannels() == 0)
        return;
    jassert (block.getNumChannels() <= 2);

    auto inPlace = block;
    engine->process (juce::dsp::ProcessContextReplacing<float> (inPlace));
}

double
CabinetImpulseResponses::measureImpulseLoudness (const juce::AudioBuffer<float>& buffer, double sampleRate, int n)
{
    const int samples = std::min (n, buffer.getNumSamples());
    double total = 0.0;
    int count = 0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* x = buffer.getReadPointer (channel);
        for (int j = 0; j < 24; ++j)
        {
            const double frequency = 100.0 * std::pow (50.0, j / 23.0);
            if (frequency >= sampleRate / 2.0)
                continue;

            // The sums of x[k] cos(wk) and x[k] sin(wk), with the phasor turned one step per sample.
            const double w = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
            const double stepCos = std::cos (w), stepSin = std::sin (w);
            double phasorCos = 1.0, phasorSin = 0.0, re = 0.0, im = 0.0;
            for (int k = 0; k < samples; ++k)
            {
                re += x[k] * phasorCos;
                im -= x[k] * phasorSin;
                const double nextCos = phasorCos * stepCos - phasorSin * stepSin;
                phasorSin = phasorSin * stepCos + phasorCos * stepSin;
                phasorCos = nextCos;
            }
            total += re * re + im * im;
            ++count;
        }
    }

    if (count > 0 && total > 1e-20)
        return 10.0 * std::log10 (total / count);
    return -120.0;
}
