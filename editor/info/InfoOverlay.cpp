/*
 * Covers the editor with a backdrop, a picture, credit lines and a MIDI button until a click or
 * Escape closes it. The constructor attaches it to the editor as child and listener, and editor
 * resizes lead back through resized to layoutContent. close and componentBeingDeleted end in
 * delete this, so the overlay must be created with new and not be owned elsewhere.
 * detachFromEditor clears the editor pointer and the callbacks, which keeps the destructor from
 * using them afterwards.
 */
#include "editor/info/InfoOverlay.h"

#include "editor/board/BoardFonts.h"
#include "editor/info/LinkLabel.h"

#include <cmath>

namespace
{
// A null url makes a plain label, any other a LinkLabel. An entry with empty text still becomes a
// label, so it widens the space by at least one line gap.
struct CreditLine
{
    const char* text;
    float size;
    const char* url;
};

// Our own credit texts; the links point at placeholder addresses of the example.org kind.
const CreditLine creditLines[] = {
    { "GRIMHALDE", 70.0f, nullptr },
    { "CorvelSound  &  Brenmor Audio", 34.0f, nullptr },
    { "Version 2.5", 30.0f, nullptr },
    { "", 0.0f, nullptr },
    { "Sound design and software by the CorvelSound team", 25.0f, nullptr },
    { "Artwork by the CorvelSound art department", 25.0f, "https://art.example.org/" },
    { "", 0.0f, nullptr },
    { "www.corvelsound.example.org", 25.0f, "https://www.corvelsound.example.org/" },
    { "www.brenmor-audio.example.org", 25.0f, "https://www.brenmor-audio.example.org/" },
    { "", 0.0f, nullptr },
    { "GRIMHALDE is free software under the GNU General Public License, version 3 or later", 22.0f, nullptr },
    { "VST is a trademark of Steinberg Media Technologies GmbH", 20.0f, nullptr },
};

int roundHalfAway (float value)
{
    return (int) std::lround (value);
}
} // namespace

// editor is copied out of editorAccess before access takes over the rest. Members are initialised
// in the order the class declares them, so editor has to be declared before access.
InfoOverlay::InfoOverlay (EditorAccess editorAccess, juce::Image picture, juce::Rectangle<int> area)
    : editor (editorAccess.editor),
      access (std::move (editorAccess)),
      infoImage (std::move (picture)),
      designArea (area)
{
    setOpaque (false);

    if (hasEditor())
    {
        setVisible (true);
        editor->addAndMakeVisible (this);
        setBounds (editor->getLocalBounds());
        editor->addComponentListener (this);
    }
    else if (auto* top = getTopLevelComponent(); top != nullptr && top != this)
    {
        top->addAndMakeVisible (this);
        setBounds (top->getLocalBounds());
    }

    imageArea = scaledImageArea();
    imageComponent.setImage (infoImage, juce::RectanglePlacement::stretchToFit);
    // Clicks on the picture go through to the overlay, whose mouseDown closes it.
    imageComponent.setInterceptsMouseClicks (false, false);
    imageComponent.setBounds (imageArea);
    addAndMakeVisible (imageComponent);

    if (hasEditor() && access.grillGlow)
        if (auto* glow = access.grillGlow())
        {
            // The earlier visibility is kept so that closing does not show a glow that was already
            // hidden.
            glowWasVisible = glow->isVisible();
            glow->setVisible (false);
        }

    buildCredits();

    addAndMakeVisible (midiButton);
    // The button takes its own clicks, so pressing it does not reach mouseDown and close the
    // overlay.
    midiButton.onClick = [this]
    {
        if (hasEditor() && access.showMidiOverview)
            access.showMidiOverview (midiButton);
    };

    // The overlay is its own key listener, so Escape can also reach it while one of its children
    // has the focus.
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    toFront (true);
    repaint();
}

InfoOverlay::~InfoOverlay()
{
    removeKeyListener (this);

    // This matters when the overlay is deleted while still attached; after detachFromEditor the
    // callbacks are empty.
    if (hasEditor())
    {
        editor->removeComponentListener (this);

        if (access.grillGlow)
            if (auto* glow = access.grillGlow())
                glow->setVisible (glowWasVisible);
    }
}

float InfoOverlay::editorScale() const
{
    return access.scale ? access.scale() : 1.0f;
}

juce::Rectangle<int> InfoOverlay::scaledImageArea() const
{
    if (!hasEditor())
        return designArea;

    const auto s = editorScale();
    const auto offsets = access.offsets ? access.offsets() : juce::Point<int>();
    // At scale 1.5 a design x of 101 becomes 151.5, rounded to 152, and then the offset is added.
    return { roundHalfAway ((float) designArea.getX() * s) + offsets.x,
             roundHalfAway ((float) designArea.getY() * s) + offsets.y,
             roundHalfAway ((float) designArea.getWidth() * s),
             roundHalfAway ((float) designArea.getHeight() * s) };
}

void InfoOverlay::buildCredits()
{
    if (!hasEditor())
        return;

    const auto s = editorScale();

    for (const auto& line : creditLines)
    {
        // Sizes are stored unscaled and in the same order as creditLabels, so layoutContent can
        // work out each font again when the scale changes.
        creditSizes.add (line.size);
        auto* label = line.url != nullptr ? new LinkLabel (line.text, line.url) : new juce::Label ({}, line.text);

        // Plain lines let clicks through, so clicking them closes the overlay; link lines keep
        // their clicks.
        if (line.url == nullptr)
            label->setInterceptsMouseClicks (false, false);

        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, creditColour);
        label->setFont (board::labelFont (line.size * s));
        creditLabels.add (label);
        addAndMakeVisible (label);
    }

    // The resize in the constructor came before any labels existed, so they are placed here.
    layoutContent();
}

void InfoOverlay::layoutContent()
{
    if (!hasEditor())
        return;

    const auto s = editorScale();
    const auto W = getWidth();
    const auto H = getHeight();

    // At scale 0.5 the gap is 5 and the row is held at 24 instead of 20, which makes the band 4 *
    // 5 + 3 * 24 = 92.
    const auto gap = std::max (4, roundHalfAway (10.0f * s));
    const auto row = std::max (24, roundHalfAway (40.0f * s));
    bottomBandHeight = 4 * gap + 3 * row;

    // Fonts come first because the line heights below are measured from them.
    for (int i = 0; i < creditLabels.size(); ++i)
        creditLabels[i]->setFont (board::labelFont (creditSizes[i] * s));

    const auto lineGap = std::max (4, roundHalfAway (5.1f * s));
    // Leaves 40 pixels on each side, but at least 200 for the text: a width of 250 gives text 200
    // wide at x 25.
    const auto textWidth = std::max (200, W - 80);
    const auto textX = (W - textWidth) / 2;

    juce::Array<int> heights;
    int total = 0;

    for (auto* label : creditLabels)
    {
        heights.add (roundHalfAway (1.05f * label->getFont().getHeight()));
        total += heights.getLast();
    }

    if (!heights.isEmpty())
        total += lineGap * (heights.size() - 1);

    // Centres the lines in the space above the bottom band: height 800, band 92 and total 500
    // start at y 104. The result is negative when the lines do not fit.
    auto y = (H - bottomBandHeight - total) / 2;
    auto lastBottom = y;

    for (int i = 0; i < creditLabels.size(); ++i)
    {
        creditLabels[i]->setBounds (textX, y, textWidth, heights[i]);
        // y already includes the next line gap, so the true bottom of the last line is kept
        // separately for placing the button.
        lastBottom = y + heights[i];
        y += heights[i] + lineGap;
    }

    const auto buttonWidth = std::max (140, roundHalfAway (260.0f * s));
    midiButton.setBounds (textX + (textWidth - buttonWidth) / 2, lastBottom + 2 * gap + row, buttonWidth, row);
}

void InfoOverlay::setMidiLearning (bool learning)
{
    midiButton.setButtonText (learning ? "MIDI: LEARNING" : "MIDI");
}

void InfoOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundArgb));
}

void InfoOverlay::resized()
{
    if (!hasEditor())
        return;

    // Setting unchanged bounds does not call resized again, so this call back into itself ends
    // after one step.
    setBounds (editor->getLocalBounds());
    imageArea = scaledImageArea();
    imageComponent.setBounds (imageArea);
    layoutContent();
}

void InfoOverlay::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == editor.getComponent())
        resized();
}

void InfoOverlay::componentBeingDeleted (juce::Component& component)
{
    // The editor's destructor closes the overlay first; this only guards against an editor that
    // did not. Its members are gone by now, so nothing of it is called.
    if (&component == editor.getComponent())
    {
        // With access emptied first, the destructor cannot call into the editor that is being
        // destroyed.
        detachFromEditor();
        delete this;
    }
}

void InfoOverlay::mouseDown (const juce::MouseEvent&)
{
    close();
}

bool InfoOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto modifiers = key.getModifiers();

    // Escape with Shift, Ctrl or Alt is left unhandled, so it passes on to other key handlers.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || modifiers.isShiftDown() || modifiers.isCtrlDown()
        || modifiers.isAltDown())
        return false;

    // The object is gone after this call; returning a constant touches no member.
    close();
    return true;
}

void InfoOverlay::detachFromEditor()
{
    // The null check makes a second call harmless. Both links are removed before the pointer is
    // cleared, as they need it.
    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        editor->removeChildComponent (this);
    }

    editor = nullptr;
    access = {};
}

void InfoOverlay::close()
{
    if (hasEditor())
    {
        // The glow has to be restored before detaching, which clears the callback that finds it.
        if (access.grillGlow)
            if (auto* glow = access.grillGlow())
                glow->setVisible (glowWasVisible);

        detachFromEditor();
    }
    else if (auto* parent = getParentComponent())
    {
        parent->removeChildComponent (this);
    }

    delete this;
}

InfoOverlay* InfoOverlay::findWithin (juce::Component& host)
{
    // Looks at direct children, not deeper, and returns the first overlay found.
    for (auto* child : host.getChildren())
        if (auto* overlay = dynamic_cast<InfoOverlay*> (child))
            return overlay;

    return nullptr;
}

void InfoOverlay::dismissAllWithin (juce::Component& host)
{
    // Each deletion changes the host's child list, so the search starts afresh instead of
    // continuing a loop over it.
    while (auto* overlay = findWithin (host))
    {
        overlay->detachFromEditor();
        delete overlay;
    }
}
