#include "editor/GRIMHALDEAudioProcessorEditor.h"
#include "processor/GRIMHALDEAudioProcessor.h"
#include "tests/editor/support/EditorTestAccess.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

// The editor's message-thread costs: one timer tick while the meters move, and a full repaint of
// the editor at the smallest and at the design size.

namespace
{
struct OpenEditor
{
    OpenEditor() { editor.reset (dynamic_cast<GRIMHALDEAudioProcessorEditor*> (processor.createEditorIfNeeded())); }
    ~OpenEditor()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    juce::ScopedJuceInitialiser_GUI framework;
    GRIMHALDEAudioProcessor processor;
    std::unique_ptr<GRIMHALDEAudioProcessorEditor> editor;
};

void BM_EditorTimerTickWithMovingMeters (benchmark::State& state)
{
    OpenEditor open;
    auto& processor = open.processor;
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase += 0.37f;
        const float level = 0.5f + 0.45f * std::sin (phase);
        processor.inputMeterLeft.store (level, std::memory_order_relaxed);
        processor.inputMeterRight.store (1.0f - level, std::memory_order_relaxed);
        processor.outputMeterLeft.store (level * 0.8f, std::memory_order_relaxed);
        processor.outputMeterRight.store (level * 0.7f, std::memory_order_relaxed);
        EditorTestAccess::timerTick (*open.editor);
    }
}
BENCHMARK (BM_EditorTimerTickWithMovingMeters)->Unit (benchmark::kMicrosecond);

void BM_EditorFullRepaint (benchmark::State& state)
{
    OpenEditor open;
    const auto width = static_cast<int> (state.range (0));
    const auto height = static_cast<int> (state.range (1));
    open.editor->setSize (width, height);
    open.processor.inputMeterLeft.store (0.6f);
    open.processor.inputMeterRight.store (0.6f);
    for (int i = 0; i < 20; ++i)
        EditorTestAccess::timerTick (*open.editor); // the glow is lit

    juce::Image image (juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        open.editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
// The repaint that a tick of a moving grill glow costs: the lit part of the grill, at half glow
// (moving:0, the composite kept from the last repaint) or at an opacity that changes on every
// tick (moving:1, the lit part blended anew each time).
void BM_EditorGrillGlowRepaint (benchmark::State& state)
{
    OpenEditor open;
    auto& editor = *open.editor;
    editor.setSize (1024, 690);
    auto* glow = EditorTestAccess::ampPage (editor).grillGlow.get();
    glow->setGlowAlpha (0.5f);
    const bool moving = state.range (0) != 0;
    const auto area = glow->getLitArea();
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    int step = 0;
    for (auto _ : state)
    {
        if (moving)
            glow->setGlowAlpha (static_cast<float> (100 + (step++ % 20)) / 255.0f);
        juce::Graphics g (image);
        g.setOrigin (-area.getPosition());
        g.reduceClipRegion (area);
        editor.paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_EditorGrillGlowRepaint)->ArgName ("moving")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// The repaint of the four level meters on the amplifier page and on the board page, each showing
// another frame (a loud passage moves them by a frame or more on most ticks).
void BM_EditorMetersRepaint (benchmark::State& state)
{
    OpenEditor open;
    auto& editor = *open.editor;
    editor.setSize (1024, 690);
    EditorTestAccess::setPage (editor, static_cast<int> (state.range (0)));
    auto& meters = EditorTestAccess::topStrip (editor).meterComponents;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    int frame = 0;
    for (auto _ : state)
    {
        frame = (frame + 5) % 12;
        for (auto& meter : meters)
        {
            meter->frameIndex = frame;
            juce::Graphics g (image);
            g.reduceClipRegion (meter->getBounds());
            editor.paintEntireComponent (g, false);
        }
    }
}
BENCHMARK (BM_EditorMetersRepaint)->ArgName ("page")->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);

// What the window does for one tick while a phrase plays: the four meters and the moving glow are
// cleared and repainted in one pass, as the window's back buffer is.
void BM_EditorTickRepaintWhilePlaying (benchmark::State& state)
{
    OpenEditor open;
    auto& editor = *open.editor;
    editor.setSize (1000, 674);
    auto& processor = open.processor;
    auto* glow = EditorTestAccess::ampPage (editor).grillGlow.get();
    juce::RectangleList<int> dirty (glow->getLitArea() + glow->getPosition());
    for (auto& meter : EditorTestAccess::topStrip (editor).meterComponents)
        dirty.add (meter->getBounds());

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase += 0.37f;
        const float level = 0.5f + 0.3f * std::sin (phase);
        processor.inputMeterLeft.store (level, std::memory_order_relaxed);
        processor.inputMeterRight.store (level, std::memory_order_relaxed);
        processor.outputMeterLeft.store (level * 0.8f, std::memory_order_relaxed);
        processor.outputMeterRight.store (level * 0.7f, std::memory_order_relaxed);
        EditorTestAccess::timerTick (editor);
        for (const auto& area : dirty)
            image.clear (area);
        juce::Graphics g (image);
        g.reduceClipRegion (dirty);
        editor.paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_EditorTickRepaintWhilePlaying)->Unit (benchmark::kMicrosecond);

BENCHMARK (BM_EditorFullRepaint)->Args ({ 1000, 674 })->Args ({ 2000, 1348 })->Unit (benchmark::kMillisecond);
} // namespace
