#include "editor/GRIMHALDEAudioProcessorEditor.h"
#include "editor/skin/SkinImages.h"
#include "processor/GRIMHALDEAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

// Opening the editor the way a host does (createEditorIfNeeded), first and second time in one
// process, and the memory an open editor adds. The editor is not put on a screen: this measures
// building it (skin decoding, controls, layout) and one full paint at the start size.

namespace
{
// Resident memory of this process in bytes (Linux).
double residentBytes()
{
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) * 1024.0;
    return 0.0;
}

juce::ScopedJuceInitialiser_GUI& framework()
{
    static juce::ScopedJuceInitialiser_GUI initialiser;
    return initialiser;
}

std::unique_ptr<juce::AudioProcessorEditor> openAndPaint (GRIMHALDEAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    benchmark::DoNotOptimize (snapshot.getPixelAt (0, 0));
    return editor;
}

// Each run is one fresh open; the first run of the process is the first open.
void openEditor (benchmark::State& state, bool keepFirstOpen)
{
    framework();
    GRIMHALDEAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> first;
    if (keepFirstOpen)
        first = openAndPaint (processor);

    for (auto _ : state)
    {
        const double before = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        auto editor = keepFirstOpen
                          ? std::unique_ptr<juce::AudioProcessorEditor> (new GRIMHALDEAudioProcessorEditor (processor))
                          : openAndPaint (processor);
        if (keepFirstOpen)
            benchmark::DoNotOptimize (editor->createComponentSnapshot (editor->getLocalBounds()).getPixelAt (0, 0));
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (seconds);
        state.counters["added_MB"] = (residentBytes() - before) / 1.0e6;
        editor.reset();
    }
}

void BM_EditorFirstOpen (benchmark::State& state)
{
    openEditor (state, false);
}
BENCHMARK (BM_EditorFirstOpen)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

void BM_EditorReopen (benchmark::State& state)
{
    openEditor (state, false);
}
BENCHMARK (BM_EditorReopen)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);

void BM_EditorSecondWhileFirstOpen (benchmark::State& state)
{
    openEditor (state, true);
}
BENCHMARK (BM_EditorSecondWhileFirstOpen)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);

void BM_SkinDecoding (benchmark::State& state)
{
    framework();
    for (auto _ : state)
    {
        SkinImages images;
        benchmark::DoNotOptimize (images.backgroundImage.getWidth());
    }
}
BENCHMARK (BM_SkinDecoding)->Iterations (3)->Unit (benchmark::kMillisecond);
} // namespace
