// The editor's pedal-board and information-overlay steps: building the board page, forwarding the
// mouse to it, and opening the information overlay from the logos.
#include "editor/GRIMHALDEAudioProcessorEditor.h"

#include "processor/GRIMHALDEAudioProcessor.h"

#include "BinaryData.h"

// Prepares the setup, the two film strips and the underlay before the BoardPage is made, and has
// the page create its controls last.
void GRIMHALDEAudioProcessorEditor::createBoardControls()
{
    BoardControls::Setup controls { *this,
                                    context.parameters,
                                    *skinImages,
                                    looks.look (6),
                                    looks.look (7),
                                    valuePopupListener.get(),
                                    [this] (const juce::String& parameterId) { showMidiMenu (parameterId); },
                                    currentPage,
                                    [this] {
                                        // Reads the canvas at each call, so the board gets the
                                        // current scale and offsets after a resize without being
                                        // told.
                                        return board::ScreenMapping { canvas.scale, canvas.offsetX, canvas.offsetY };
                                    } };

    // Without a valid strip the look is left untouched.
    if (skinImages->orangeKnobStrip.isValid())
        looks.look (6).setFilmStrip (skinImages->orangeKnobStrip, 101);

    if (skinImages->brenmorKnobStrip.isValid())
        looks.look (7).setFilmStrip (skinImages->brenmorKnobStrip, 128);

    // The board composes the page picture with what it draws, once, instead of per repaint.
    const auto underlay = boardBackgroundImage.isValid() ? boardBackgroundImage : backgroundImage;
    // controls is moved from here and must not be used below this line.
    board = std::make_unique<BoardPage> (BoardPage::Setup { std::move (controls), underlay });
    board->createBoardControls();
}

void GRIMHALDEAudioProcessorEditor::mouseMove (const juce::MouseEvent& event)
{
    // The board is null until createBoardControls has run; mouse events arriving earlier are
    // dropped. The same test guards the other four handlers.
    if (board != nullptr)
        board->mouseMove (event);
}

void GRIMHALDEAudioProcessorEditor::mouseExit (const juce::MouseEvent& event)
{
    if (board != nullptr)
        board->mouseExit (event);
}

void GRIMHALDEAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (board != nullptr)
        board->mouseDown (event);
}

void GRIMHALDEAudioProcessorEditor::mouseDrag (const juce::MouseEvent& event)
{
    if (board != nullptr)
        board->mouseDrag (event);
}

void GRIMHALDEAudioProcessorEditor::mouseUp (const juce::MouseEvent& event)
{
    if (board != nullptr)
        board->mouseUp (event);
}

// Needs the layout entry for the overlay's bounds, so the lookup comes before anything is built.
void GRIMHALDEAudioProcessorEditor::openInfoOverlay()
{
    const auto* element = layout.findLayoutElement ("info_background");

    if (element == nullptr)
    {
        // The message box is asynchronous: the call returns at once, and the function leaves
        // without an overlay.
        juce::AlertWindow::showMessageBoxAsync (
            juce::MessageBoxIconType::InfoIcon, "Info", "Info background element not found in layout JSON.");
        return;
    }

    InfoOverlay::EditorAccess access;
    access.editor = this;
    // These callbacks capture the editor and look up scale, offsets and glow when called, so the
    // overlay sees present values, not those from its opening. grillGlow can hand back null.
    access.scale = [this] { return canvas.scale; };
    access.offsets = [this] { return juce::Point<int> (canvas.offsetX, canvas.offsetY); };
    access.grillGlow = [this] { return (juce::Component*) ampPage.grillGlow.get(); };
    access.showMidiOverview = [this] (juce::Component& at) { showMidiOverview (&at); };

    const auto picture =
        juce::ImageFileFormat::loadFrom (BinaryData::info_background_png, (size_t) BinaryData::info_background_pngSize);
    // The picture is decoded anew at each opening, and element is known to be non-null from the
    // test above.
    infoOverlay = new InfoOverlay (std::move (access), picture, element->getBounds());
}

void GRIMHALDEAudioProcessorEditor::updateInfoOverlayCaption()
{
    // Looked up through the pointer kept at opening: the timer calls this on every tick.
    if (auto* overlay = infoOverlay.getComponent())
        overlay->setMidiLearning (audioProcessor.midiBindings.learnTarget.load (std::memory_order_relaxed) >= 0);
}
