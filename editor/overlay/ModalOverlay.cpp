/*
 * Builds, lays out and ends a dialog that owns itself. Both public constructors first run the
 * private one, which attaches the overlay to its parent, and then add their own field and buttons.
 * Buttons and keys lead to finishConfirm or finishInput and on to finish, which lets one answer
 * through, runs the callback and closes. closeOverlaysIn and the parent's deletion go through
 * closeWithoutAnswer instead, which drops the callbacks first. Both routes end in close, which
 * deletes the object.
 */
#include "editor/overlay/ModalOverlay.h"

#include "editor/skin/EditorFont.h"

#include <algorithm>

ModalOverlay::ModalOverlay (juce::Component* parent, const juce::String& title, bool confirmation)
    : isConfirm (confirmation)
{
    jassert (parent != nullptr);
    // The backdrop is translucent, so the parent has to be painted beneath it.
    setOpaque (false);
    setLookAndFeel (&look);
    // Tab moves between the dialog's own field and buttons, never to a control under it.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    // jassert acts only in debug builds; in a release build a null parent leaves the overlay
    // unattached and watchedParent null.
    if (parent != nullptr)
    {
        watchedParent = parent;
        parent->addAndMakeVisible (this);
        setBounds (parent->getLocalBounds());
        parent->addComponentListener (this);
    }

    addAndMakeVisible (panel);
    panel.setColour (juce::Colour (panelColour));

    addAndMakeVisible (titleLabel);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
}

ModalOverlay::ModalOverlay (juce::Component* parent,
                            const juce::String& title,
                            const juce::String& message,
                            const juce::String& okText,
                            const juce::String& cancelText,
                            std::function<void (bool)> callback)
    : ModalOverlay (parent, title, true)
{
    confirmCallback = std::move (callback);

    addAndMakeVisible (messageLabel);
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centredLeft);
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);

    addAndMakeVisible (okButton);
    okButton.setButtonText (okText.isEmpty() ? juce::String ("OK") : okText);
    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText (cancelText.isEmpty() ? juce::String ("Cancel") : cancelText);

    okButton.onClick = [this] { finishConfirm (true); };
    cancelButton.onClick = [this] { finishConfirm (false); };

    resized();
    // The overlay listens to itself: a key that the focused child does not use travels up through
    // its parents and arrives in keyPressed. That is why the focus is moved into the dialog below.
    addKeyListener (this);
    setWantsKeyboardFocus (true);
    okButton.grabKeyboardFocus();
}

ModalOverlay::ModalOverlay (juce::Component* parent,
                            const juce::String& title,
                            const juce::String& initialText,
                            std::function<void (bool, const juce::String&)> callback)
    : ModalOverlay (parent, title, false)
{
    textCallback = std::move (callback);

    addAndMakeVisible (textEditor);
    textEditor.setFont (editor_font::font (15.0f));
    textEditor.setInputRestrictions (maximumTextLength, allowedCharacters);
    // The initial text gets the same limits as typed text. Characters are filtered before the cut,
    // so dropped ones do not count towards the 23: "Lead-1" becomes "Lead1".
    textEditor.setText (initialText.retainCharacters (allowedCharacters).substring (0, maximumTextLength), true);
    textEditor.setSelectAllWhenFocused (true);
    textEditor.setMultiLine (false);
    textEditor.setReturnKeyStartsNewLine (false);
    textEditor.setScrollbarsShown (false);
    textEditor.setCaretVisible (true);

    addAndMakeVisible (okButton);
    okButton.setButtonText ("Save");
    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText ("Cancel");

    okButton.onClick = [this] { finishInput (true); };
    cancelButton.onClick = [this] { finishInput (false); };

    resized();
    addKeyListener (this);
    setWantsKeyboardFocus (true);
    textEditor.grabKeyboardFocus();
}

ModalOverlay::~ModalOverlay()
{
    removeKeyListener (this);
    // look is a member and is destroyed before the Component base, so the base must let go of it
    // here.
    setLookAndFeel (nullptr);

    // Still set only when the overlay is deleted without close, because detachFromParent clears
    // it.
    if (watchedParent != nullptr)
        watchedParent->removeComponentListener (this);
}

void ModalOverlay::paint (juce::Graphics& g)
{
    // The alpha of 0xA6 (166 of 255) leaves about 35 percent of the editor showing through.
    g.fillAll (juce::Colour (backdropColour));
}

void ModalOverlay::resized()
{
    // Keeps 40 pixels free on each side up to a width of 520: a parent 800 wide gives 520, one 400
    // wide gives 320, and one under 80 gives 0 instead of a negative width.
    const int width = std::max (0, std::min (getWidth() - 80, 520));
    const int height = isConfirm ? 160 : 110;
    panel.setBounds ((getWidth() - width) / 2, (getHeight() - height) / 2, width, height);
    panel.setColour (juce::Colour (panelColour));

    // The heights are worked out to fit. A confirmation has 160 - 24 = 136 pixels inside: 22 for
    // the title, 72 for the message, 36 for the buttons and 6 to spare. The text form has 86,
    // which 22 + 28 + 36 uses up exactly, so a taller row needs a taller panel.
    auto inner = panel.getBounds().reduced (12);
    titleLabel.setBounds (inner.removeFromTop (22));

    if (isConfirm)
        messageLabel.setBounds (inner.removeFromTop (std::min (72, inner.getHeight())));
    else
        textEditor.setBounds (inner.removeFromTop (28));

    auto buttonRow = inner.removeFromTop (std::min (36, inner.getHeight()));
    const auto okCell = buttonRow.removeFromLeft (buttonRow.getWidth() / 2);
    okButton.setBounds (okCell.reduced (4));
    cancelButton.setBounds (buttonRow.reduced (4));
}

void ModalOverlay::finishInput (bool accepted)
{
    finish (
        [this, accepted]
        {
            if (textCallback)
                textCallback (accepted, textEditor.getText());
        });
}

void ModalOverlay::finishConfirm (bool accepted)
{
    finish (
        [this, accepted]
        {
            if (confirmCallback)
                confirmCallback (accepted);
        });
}

void ModalOverlay::finish (const std::function<void()>& runCallback)
{
    if (answered)
        return;

    // Set before the callback runs, so a second click or key during the callback stops at the
    // check above.
    answered = true;
    // The callback may itself end this overlay, for instance through closeOverlaysIn. The pointer
    // then turns null and close is not run on a deleted object.
    juce::Component::SafePointer<ModalOverlay> self (this);
    runCallback();

    if (self != nullptr)
        close();
}

void ModalOverlay::close()
{
    detachFromParent();
    // Needs an overlay made with new; no member may be touched after this, here or in the callers.
    delete this;
}

void ModalOverlay::closeOverlaysIn (juce::Component& parent)
{
    // Runs backwards because each close removes a child and moves the later ones down by one. Only
    // direct children are looked at.
    for (int index = parent.getNumChildComponents(); --index >= 0;)
        if (auto* overlay = dynamic_cast<ModalOverlay*> (parent.getChildComponent (index)))
            overlay->closeWithoutAnswer();
}

bool ModalOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto modifiers = key.getModifiers();

    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;

    const int code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
        answer (true);
    else if (code == juce::KeyPress::escapeKey)
        answer (false);
    else
        return false;

    // The overlay may already be deleted here, so no member may be used. Returning true keeps the
    // key from travelling on to the parent.
    return true;
}

void ModalOverlay::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A mere move needs nothing, since a child's bounds are relative to its parent.
    if (wasResized && &component == watchedParent)
        setBounds (component.getLocalBounds());
}

void ModalOverlay::componentBeingDeleted (juce::Component& component)
{
    // A JUCE parent does not delete its children when it is destroyed, so the overlay has to
    // delete itself here or it would leak.
    if (&component == watchedParent)
        closeWithoutAnswer();
}

void ModalOverlay::answer (bool accepted)
{
    if (isConfirm)
        finishConfirm (accepted);
    else
        finishInput (accepted);
}

void ModalOverlay::closeWithoutAnswer()
{
    // Dropped before close, so nothing that happens during the removal can still answer.
    textCallback = nullptr;
    confirmCallback = nullptr;
    answered = true;
    close();
}

void ModalOverlay::detachFromParent()
{
    if (watchedParent != nullptr)
    {
        watchedParent->removeComponentListener (this);
        // Tells the destructor that the listener is already removed.
        watchedParent = nullptr;
    }

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (parent->getIndexOfChildComponent (this));
}

ModalOverlay* showConfirmOverlay (juce::Component* parent,
                                  const juce::String& title,
                                  const juce::String& message,
                                  const juce::String& okText,
                                  const juce::String& cancelText,
                                  std::function<void (bool)> callback)
{
    // The returned pointer is valid only until the overlay closes; whoever keeps it longer needs a
    // SafePointer.
    return new ModalOverlay (parent, title, message, okText, cancelText, std::move (callback));
}

ModalOverlay* showTextInputOverlay (juce::Component* parent,
                                    const juce::String& title,
                                    const juce::String& initialText,
                                    std::function<void (bool, const juce::String&)> callback)
{
    return new ModalOverlay (parent, title, initialText, std::move (callback));
}
