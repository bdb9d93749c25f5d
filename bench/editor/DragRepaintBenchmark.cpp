#include "processor/GRIMHALDEAudioProcessor.h"
#include "tests/editor/board/RepaintRecorder.h"
#include "tests/editor/support/EditorTestAccess.h"

#include <benchmark/benchmark.h>

#include <cmath>

// What one mouse move of a pedal drag costs in the editor at 2000 x 1348: the board's handling
// of the move, then the repaint it asks for, painted through the real component tree the way
// the window does it (the requested areas only). A full board, the first pedal dragged.
namespace
{
struct DragRig
{
    DragRig() : editor (dynamic_cast<GRIMHALDEAudioProcessorEditor*> (processor.createEditorIfNeeded()))
    {
        editor->setSize (2000, 1348);
        EditorTestAccess::setPage (*editor, 0);

        if (auto* slide = EditorTestAccess::pageSlide (*editor))
            slide->finish();

        auto* chain = processor.getParameterTree().getParameter ("pedalChain");
        chain->setValueNotifyingHost (chain->convertTo0to1 ((float) 0x4321));
        EditorTestAccess::timerTick (*editor);

        window = std::make_unique<RepaintRecorder> (*editor);
        window->paintRequested();
    }

    ~DragRig()
    {
        window.reset();
        processor.editorBeingDeleted (editor.get());
    }

    PedalBoardModel& model() { return EditorTestAccess::board (*editor).getModel(); }

    // Picks the first pedal up by its body and moves it past the drag threshold.
    void pickUp()
    {
        model().mouseDown (press, false);
        model().mouseDrag (press.translated (20.0f, 0.0f), press);
        window->paintRequested();
    }

    void moveTo (float x, benchmark::State& state)
    {
        model().mouseDrag ({ x, press.y }, press);
        const auto bounds = window->requestedAreas().getBounds();
        pixels += (double) bounds.getWidth() * bounds.getHeight();
        window->paintRequested();
        benchmark::DoNotOptimize (editor.get());
        ++moves;
        state.counters["window_share"] = pixels / ((double) moves * 2000.0 * 1348.0);
    }

    juce::ScopedJuceInitialiser_GUI framework;
    GRIMHALDEAudioProcessor processor;
    std::unique_ptr<GRIMHALDEAudioProcessorEditor> editor;
    std::unique_ptr<RepaintRecorder> window;
    const juce::Point<float> press { 268.0f, 880.0f };
    double pixels = 0.0;
    int moves = 0;
};
} // namespace

// Back and forth across the whole board, 23 pixels per move: mostly moves within a slot, now and
// then one that reorders the board.
static void BM_DragMouseMoveAcrossTheBoard (benchmark::State& state)
{
    DragRig rig;
    rig.pickUp();
    int step = 1;

    for (auto _ : state)
        rig.moveTo (rig.press.x + (float) std::abs ((step++ * 23) % 2960 - 1480), state);
}
BENCHMARK (BM_DragMouseMoveAcrossTheBoard)->Unit (benchmark::kMillisecond);

// Small moves that stay over the first slot: the pedal floats, nothing is reordered.
static void BM_DragMouseMoveWithinASlot (benchmark::State& state)
{
    DragRig rig;
    rig.pickUp();
    int step = 0;

    for (auto _ : state)
        rig.moveTo (rig.press.x + 40.0f + (float) ((step++ * 23) % 160), state);
}
BENCHMARK (BM_DragMouseMoveWithinASlot)->Unit (benchmark::kMillisecond);

// Every move crosses half-way between the first two slots: each one reorders the board.
static void BM_DragMouseMoveThatReordersTheBoard (benchmark::State& state)
{
    DragRig rig;
    rig.pickUp();
    int step = 0;

    for (auto _ : state)
        rig.moveTo (rig.press.x + ((step++ % 2) == 0 ? 260.0f : 230.0f), state);
}
BENCHMARK (BM_DragMouseMoveThatReordersTheBoard)->Unit (benchmark::kMillisecond);

// For comparison, what the drag cost when each move repainted the whole editor (children
// included), the pedal moved back and forth across the board.
static void BM_EditorBoardRepaintWhileDragging (benchmark::State& state)
{
    DragRig rig;
    rig.pickUp();
    juce::Image image (juce::Image::ARGB, 2000, 1348, true);
    int step = 1;

    for (auto _ : state)
    {
        rig.model().mouseDrag ({ rig.press.x + (float) std::abs ((step++ * 23) % 2960 - 1480), rig.press.y },
                               rig.press);
        rig.window->clear();
        juce::Graphics g (image);
        rig.editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
BENCHMARK (BM_EditorBoardRepaintWhileDragging)->Unit (benchmark::kMillisecond);
