#pragma once

#include "nam/dsp.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

// Loading neural amplifier models into ready-to-run instances, and running them. Loading runs
// on the message thread (or the thread that prepares the processor), never on the audio thread.
//
// Every model runs at 48 kHz; the rate and block size given here are the host's, and only size
// the model's buffers so that one host block, converted to 48 kHz, fits in one call.

// Opens a model file by its name; null when there is none. The embedded resources by default.
using ModelResourceOpener = std::function<std::unique_ptr<juce::InputStream> (const juce::String& fileName)>;

ModelResourceOpener embeddedModelResources();

// Registers every model architecture of the runtime once; the explicit calls keep them in a static
// link. Any thread; later calls do nothing.
void registerModelArchitectures();

// Picks the model to build from a parsed model file: for a slimmable container its smallest
// sub-model (given the container's sample rate and metadata where it has none of its own),
// otherwise the file itself.
nlohmann::json parseNamModel (nlohmann::json modelFile);

// Builds one instance, reset (without prewarming) for blocks of the host block size at 48 kHz and
// never fewer than 64 samples. Empty when the runtime builds nothing; its errors propagate.
std::shared_ptr<nam::DSP> createNamDsp (const nlohmann::json& model, double sampleRate, int blockSize);

// One instance from a model file. Empty on any failure: a missing file silently, a file that does
// not parse or build with the line "GRIMHALDE NAM load failed for <name>: <reason>".
std::shared_ptr<nam::DSP>
loadNamModelResource (const juce::String& fileName, double sampleRate, int blockSize, const ModelResourceOpener& open);

// The left instance and, when stereo, an independent right one, from one parse of the file.
// Fails like loadNamModelResource and then empties both; true when at least one was made.
bool loadNamModelResourcePair (const juce::String& fileName,
                               double sampleRate,
                               int blockSize,
                               std::shared_ptr<nam::DSP>& left,
                               std::shared_ptr<nam::DSP>& right,
                               bool stereo,
                               const ModelResourceOpener& open);

// Runs the model in place on n samples, in runs no longer than the buffer it was reset for.
// Real-time safe.
void runModelInChunks (nam::DSP& model, float* samples, int numSamples) noexcept;
