#pragma once

#include "nam/dsp.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// Synthetic WaveNet model files for the runtime's tests, and a direct evaluation of them: the
// network computed signal by signal in double precision, straight from the format's definition.
namespace namtest
{
struct TestLayerArray
{
    int inputSize = 1;
    int channels = 1;
    int headSize = 1;
    std::vector<int> dilations { 1 };
    std::vector<int> kernelSizes { 1 };
    std::vector<bool> gated;                          // empty: no layer is gated
    std::vector<nlohmann::json> activations;          // one per layer; empty: "Tanh" everywhere
    std::vector<nlohmann::json> secondaryActivations; // one per layer, for gated layers; empty: Sigmoid
    int headKernelSize = 1;
    int headDilation = 1;
    bool headBias = true;
};

struct TestModel
{
    std::vector<TestLayerArray> arrays;
    // 0.5.x keys (kernel_size, activation name, gated, head_size/head_bias) instead of 0.7.0 ones;
    // only for models that the old keys can describe.
    bool legacyKeys = false;
};

void registerArchitectures();

std::size_t weightCount (const TestModel& model);
std::vector<float> randomWeights (const TestModel& model, unsigned seed);
nlohmann::json makeModelFile (const TestModel& model, const std::vector<float>& weights);

// The model's output for this input, starting from silent history (no prewarm).
std::vector<float>
evaluateDirectly (const TestModel& model, const std::vector<float>& weights, const std::vector<float>& input);

// A deterministic test signal of tones and noise, peaking near 0.8.
std::vector<float> testSignal (std::size_t length, unsigned seed);

// Runs the model over the signal in blocks of blockSize (the model must have been reset).
std::vector<float> runInBlocks (nam::DSP& model, const std::vector<float>& input, int blockSize);

float maxAbsDifference (const std::vector<float>& a, const std::vector<float>& b);

// The shared reference vectors' folder, or empty when it is absent.
std::string referenceFolder();
std::vector<float> readFloats (const std::string& path);
nlohmann::json readJson (const std::string& path);
} // namespace namtest
