#pragma once

#include "processor/AmpModelWindow.h"
#include "processor/NamModelLoading.h"

#include "nam/dsp.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>

// Models and model files for the amplifier tests.
namespace amptest
{
// A model that multiplies its input by a gain: the identity at gain 1.
class ScaledCopyModel : public nam::DSP
{
public:
    explicit ScaledCopyModel (float gainToUse, int maxBufferSize = 4096);

    const float gain;

protected:
    void resetBuffers (int) override {}
    void processFrames (const float* input, float* output, int numFrames) noexcept override;
};

// A window around the centre whose slots hold scaled-copy models (with right-channel models when
// stereo); slot profile p gets the gain gainOfProfile(p).
std::shared_ptr<AmpModelWindow> makeScaledCopyWindow (int centre, bool stereo, float (*gainOfProfile) (int) = nullptr);

// The text of a .nam file of the smallest network the runtime builds, which multiplies its input
// by the gain.
std::string scaledCopyModelFile (float gain);

// Serves model files by name from memory and counts how often each was opened. A name without a
// file opens nothing.
class ModelShelf
{
public:
    void put (const juce::String& fileName, const std::string& text) { files[fileName] = text; }
    void remove (const juce::String& fileName) { files.erase (fileName); }

    // "amp01.nam" .. "amp09.nam", each a scaled copy with the gain 1 + profile / 10.
    void putEveryProfile();

    int opened (const juce::String& fileName) const;
    int openedInTotal() const;
    void clearCounts() { opens.clear(); }

    // Makes every opening take this long, as a real model file's loading does.
    void setOpenDelay (int milliseconds) { openDelayMs = milliseconds; }

    ModelResourceOpener opener();

private:
    std::map<juce::String, std::string> files;
    std::map<juce::String, int> opens;
    int openDelayMs = 0;
};

// Collects every log line while it exists.
class CapturingLogger : public juce::Logger
{
public:
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::StringArray lines;

protected:
    void logMessage (const juce::String& message) override { lines.add (message); }
};

// The shared example model that has the shape of the product's models, or empty when absent.
std::string exampleModelText();
} // namespace amptest
