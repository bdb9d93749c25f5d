/*
 * Times BoardPainter alone, without opening an editor: the model is put straight into a mid-drag
 * state, and each iteration moves the pedal and paints the full picture into an image.
 */
#include "editor/board/BoardPainter.h"
#include "editor/board/BoardPictures.h"
#include "processor/GRIMHALDEAudioProcessor.h"
#include "tests/editor/support/IdleBoardHost.h"

#include "BinaryData.h"

#include <benchmark/benchmark.h>

// One repaint of the whole board page at 2000 x 1348 while a pedal is dragged across the board:
// the editor's background picture, then everything the board paints itself.
static void BM_BoardPageRepaintWhileDragging (benchmark::State& state)
{
    // Declared first so that JUCE's GUI services exist before the processor and pictures are
    // created and outlast them.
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
    // The frame holds only pointers, so model and pedalUnits must outlive it; each new dragX
    // reaches the painter through this one.
    frame.model = &model;
    frame.pedalUnits = &pedalUnits;

    juce::Image window (juce::Image::RGB, 2000, 1348, true);
    int step = 0;

    for (auto _ : state)
    {
        // Steps of 37 wrap after 40 moves, since 40 * 37 = 1480: x runs 30, 67, 104 up to 1473,
        // then starts again at 30.
        model.dragX = 30 + (step++ * 37) % 1480;
        juce::Graphics g (window);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (background, 0, 0);
        painter.paintBoardAndFx (g, frame);
        benchmark::DoNotOptimize (window.getPixelAt (1000, 700));
    }
}
BENCHMARK (BM_BoardPageRepaintWhileDragging)->Unit (benchmark::kMillisecond);
