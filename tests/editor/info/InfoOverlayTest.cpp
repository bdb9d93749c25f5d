#include "editor/info/InfoOverlay.h"
#include "editor/info/LinkLabel.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for the editor: a window-sized component with the scale rule, a grill glow and a
// MIDI overview that the overlay reaches through its access.
struct FakeEditor : public juce::Component
{
    FakeEditor()
    {
        addAndMakeVisible (glow);
        setSize (1000, 674);
    }

    // The smaller of width / 2000 and height / 1348, so the whole canvas fits: 1200 x 674 gives
    // min (0.6, 0.5) = 0.5.
    float scale() const { return std::min ((float) getWidth() * 0.0005f, (float) getHeight() * 0.00074183976f); }

    juce::Point<int> offsets() const
    {
        const auto s = scale();
        return { (getWidth() - (int) std::lround (2000.0f * s)) / 2,
                 (getHeight() - (int) std::lround (1348.0f * s)) / 2 };
    }

    InfoOverlay* open()
    {
        InfoOverlay::EditorAccess access;
        access.editor = this;
        access.scale = [this] { return scale(); };
        access.offsets = [this] { return offsets(); };
        access.grillGlow = [this] { return &glow; };
        access.showMidiOverview = [this] (juce::Component& at) { overviewShownAt = &at; };
        const auto picture = juce::ImageFileFormat::loadFrom (BinaryData::info_background_png,
                                                              (size_t) BinaryData::info_background_pngSize);
        // The new pointer is not kept: the overlay attaches itself to access.editor, and
        // findWithin has to discover it there.
        new InfoOverlay (access, picture, { 147, 415, 1704, 387 });
        return InfoOverlay::findWithin (*this);
    }

    // Dismissing in the destructor body matters: glow and the captured this are still valid here,
    // while the base class destructor runs only after glow is destroyed.
    ~FakeEditor() override { InfoOverlay::dismissAllWithin (*this); }

    juce::Component glow;
    juce::Component* overviewShownAt = nullptr;
};

juce::MouseEvent pressAt (juce::Component& c)
{
    // The empty position means (0, 0), the top-left corner, which at 1000 x 674 lies outside the
    // image area that starts at (74, 208).
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return { source,
             {},
             {},
             1.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &c,
             &c,
             juce::Time::getCurrentTime(),
             {},
             juce::Time::getCurrentTime(),
             1,
             false };
}
} // namespace

TEST (InfoOverlay, LaysOutTheCreditsAtHalfScale)
{
    FakeEditor editor;
    auto* overlay = editor.open();
    ASSERT_NE (overlay, nullptr);

    EXPECT_EQ (overlay->getBounds(), editor.getLocalBounds());
    // Halves round up: 147 x 0.5 = 73.5 gives 74, and 387 x 0.5 = 193.5 gives 194.
    EXPECT_EQ (overlay->getImageArea(), juce::Rectangle<int> (74, 208, 852, 194));
    EXPECT_EQ (overlay->getBottomBandHeight(), 92); // gap 5, row 24

    const auto& lines = overlay->getCreditLabels();
    ASSERT_EQ (lines.size(), 12);
    EXPECT_EQ (lines[0]->getText(), "GRIMHALDE");
    EXPECT_EQ (lines[0]->getHeight(), 37); // 1.05 x 35 = 36.75
    // A line without height still takes part in the spacing, so twelve lines always count eleven
    // gaps below.
    EXPECT_EQ (lines[3]->getHeight(), 0);
    EXPECT_EQ (lines[11]->getText(), "VST is a trademark of Steinberg Media Technologies GmbH");
    EXPECT_EQ (lines[0]->getWidth(), 920);
    EXPECT_EQ (lines[0]->getX(), 40);

    // Consecutive lines are 4 pixels apart (round(2.55) = 3 is raised to 4).
    EXPECT_EQ (lines[1]->getY(), lines[0]->getBottom() + 4);

    int total = 0;
    for (auto* line : lines)
        total += line->getHeight();
    total += 4 * 11;
    // The lines are centred in the height above the bottom band, 674 - 92 = 582 pixels; the MIDI
    // button is not part of total.
    EXPECT_EQ (lines[0]->getY(), (674 - 92 - total) / 2);

    auto& midi = overlay->getMidiButton();
    EXPECT_EQ (midi.getButtonText(), "MIDI");
    EXPECT_EQ (midi.getBounds(),
               juce::Rectangle<int> (40 + (920 - 140) / 2, lines[11]->getBottom() + 10 + 24, 140, 24));

    for (auto* line : lines)
    {
        if (auto* link = dynamic_cast<LinkLabel*> (line))
        {
            EXPECT_TRUE (link->url.startsWith ("https://") && link->url.contains ("example.org")) << link->url;
        }
    }
}

TEST (InfoOverlay, FollowsTheEditorsSize)
{
    FakeEditor editor;
    auto* overlay = editor.open();
    editor.setSize (2000, 1348);

    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 2000, 1348));
    EXPECT_EQ (overlay->getImageArea(), juce::Rectangle<int> (147, 415, 1704, 387));
    EXPECT_EQ (overlay->getCreditLabels()[0]->getHeight(), 74); // 1.05 x 70 = 73.5
    // Not proportional to the scale: the width is 140 at scale 0.5, and doubling that would give
    // 280.
    EXPECT_EQ (overlay->getMidiButton().getWidth(), 260);

    editor.setSize (1200, 674); // wider than the canvas: black bands left and right
    EXPECT_EQ (overlay->getImageArea().getX(), 74 + 100);
}

TEST (InfoOverlay, EscapeClosesButShiftEscapeDoesNot)
{
    FakeEditor editor;
    auto* overlay = editor.open();

    // A KeyPress compares its modifiers too, so Shift+Escape is a different key; returning false
    // leaves it for other handlers.
    EXPECT_FALSE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0),
                                       nullptr));
    EXPECT_FALSE (overlay->keyPressed (juce::KeyPress ('a'), nullptr));
    EXPECT_EQ (InfoOverlay::findWithin (editor), overlay);

    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), nullptr));
    EXPECT_EQ (InfoOverlay::findWithin (editor), nullptr);
}

TEST (InfoOverlay, HidesTheGlowWhileOpenAndRestoresWhatItFound)
{
    // The unlit case catches an overlay that simply shows the glow on closing instead of restoring
    // the earlier state.
    for (const auto glowLit : { true, false })
    {
        FakeEditor editor;
        editor.glow.setVisible (glowLit);
        auto* overlay = editor.open();
        EXPECT_FALSE (editor.glow.isVisible());

        overlay->mouseDown (pressAt (*overlay)); // a click on the dark background closes it
        EXPECT_EQ (InfoOverlay::findWithin (editor), nullptr);
        EXPECT_EQ (editor.glow.isVisible(), glowLit);
    }
}

TEST (InfoOverlay, TheMidiButtonOpensTheOverviewAndKeepsTheOverlay)
{
    FakeEditor editor;
    auto* overlay = editor.open();

    overlay->getMidiButton().triggerClick();
    // triggerClick only posts a message, so the callback runs once the message loop is given time.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (editor.overviewShownAt, &overlay->getMidiButton());
    EXPECT_EQ (InfoOverlay::findWithin (editor), overlay);

    overlay->setMidiLearning (true);
    EXPECT_EQ (overlay->getMidiButton().getButtonText(), "MIDI: LEARNING");
}

TEST (InfoOverlay, ClosingTheEditorWithTheOverlayOpenFreesIt)
{
    // Declared outside the blocks to outlive both editors; a SafePointer turns null when its
    // component is deleted.
    juce::Component::SafePointer<InfoOverlay> overlay;
    {
        FakeEditor editor;
        overlay = editor.open();
        editor.glow.setVisible (true);
    }
    EXPECT_EQ (overlay.getComponent(), nullptr);

    // An editor that forgets to close it still takes it along.
    {
        juce::Component bare;
        bare.setSize (1000, 674);
        InfoOverlay::EditorAccess access;
        access.editor = &bare;
        new InfoOverlay (access, {}, { 147, 415, 1704, 387 });
        overlay = InfoOverlay::findWithin (bare);
        ASSERT_NE (overlay.getComponent(), nullptr);
    }
    // juce::Component's destructor detaches its children without deleting them, so null here means
    // the overlay reacted to losing its editor.
    EXPECT_EQ (overlay.getComponent(), nullptr);
}
