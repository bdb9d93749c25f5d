#include "editor/board/BoardPainter.h"
#include "editor/board/BoardPictures.h"
#include "processor/GRIMHALDEAudioProcessor.h"
#include "tests/editor/support/EditorTestAccess.h"
#include "tests/editor/support/IdleBoardHost.h"

#include "BinaryData.h"

#include <benchmark/benchmark.h>

// One repaint of the whole board page at 2000 x 1348 while a pedal is dragged across the board:
// the editor's background picture, then everything the board paints itself.
static void BM_BoardPageRepaintWhileDragging (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    GRIMHALDEAudioProcessor processor;
    IdleBoardHost host;
    PedalBoardModel model (processor.getParameterTree(), host);
    model.boardSlots = { 1, 0, 2, 3 };
    model.dragPedal = 0;
    model.isDraggingPedal = true;

    BoardPainter painter;
    const auto background = juce::ImageFileFormat::loadFrom (BinaryData::board_background_png,
                                                             (size_t) BinaryData::board_background_pngSize);
    auto pictures = board::loadEmbeddedBoardPictures();
    pictures.pageUnderlay = background;
    painter.setPictures (pictures);

    std::vector<BoardPainter::UnitView> pedalUnits (7, BoardPainter::UnitView { { 58, 394, 421, 746 }, {} });
    BoardPainter::Frame frame;
    frame.currentPage = 0;
    frame.model = &model;
    frame.pedalUnits = &pedalUnits;

    juce::Image window (juce::Image::RGB, 2000, 1348, true);
    int step = 0;

    for (auto _ : state)
    {
        model.dragX = 30 + (step++ * 37) % 1480;
        juce::Graphics g (window);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (background, 0, 0);
        painter.paintBoardAndFx (g, frame);
        benchmark::DoNotOptimize (window.getPixelAt (1000, 700));
    }
}
BENCHMARK (BM_BoardPageRepaintWhileDragging)->Unit (benchmark::kMillisecond);

// The same in the real editor at 2000 x 1348, children included (the knobs, switches and lamps of
// the pedals left in place): a full board, the first pedal dragged across it step by step.
static void BM_EditorBoardRepaintWhileDragging (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    GRIMHALDEAudioProcessor processor;
    std::unique_ptr<GRIMHALDEAudioProcessorEditor> editor (
        dynamic_cast<GRIMHALDEAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    editor->setSize (2000, 1348);
    EditorTestAccess::setPage (*editor, 0);

    if (auto* slide = EditorTestAccess::pageSlide (*editor))
        slide->finish();

    auto* chain = processor.getParameterTree().getParameter ("pedalChain");
    chain->setValueNotifyingHost (chain->convertTo0to1 ((float) 0x4321));
    EditorTestAccess::timerTick (*editor);

    auto& model = EditorTestAccess::board (*editor).getModel();
    const juce::Point<float> press (268.0f, 880.0f);
    model.mouseDown (press, false);
    model.mouseDrag (press.translated (20.0f, 0.0f), press);

    juce::Image image (juce::Image::ARGB, 2000, 1348, true);
    int step = 0;

    for (auto _ : state)
    {
        // Back and forth across the board, 23 units per mouse move.
        const auto x = 268.0f + (float) std::abs ((step++ * 23) % 2960 - 1480);
        model.mouseDrag ({ x, 880.0f }, press);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }

    model.mouseUp ({ 268.0f, 880.0f });
    processor.editorBeingDeleted (editor.get());
}
BENCHMARK (BM_EditorBoardRepaintWhileDragging)->Unit (benchmark::kMillisecond);
