#pragma once

#include "editor/overlay/EditorTextLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's own dialog, drawn inside its window: a dimmed backdrop over the whole editor with
// a small panel in the middle. Two forms: a confirmation (title, message, accept and cancel) and
// a text entry (title, a one-line name field, "Save" and "Cancel"). An overlay opens when it is
// constructed, answers once through its callback, and then removes and deletes itself; nobody
// else keeps or deletes it.
//
// It is a child of the component it is given and keeps that component's size, so nothing of the
// editor stays clickable beside it. When that component goes away, or `closeOverlaysIn` is
// called on it, open overlays close without calling back.
class ModalOverlay : public juce::Component, public juce::KeyListener, private juce::ComponentListener
{
public:
    // Confirmation: the callback receives true for accept, false for cancel.
    ModalOverlay (juce::Component* parent,
                  const juce::String& title,
                  const juce::String& message,
                  const juce::String& okText,
                  const juce::String& cancelText,
                  std::function<void (bool)> callback);

    // Text entry: the callback receives the answer and the field's text at that moment.
    ModalOverlay (juce::Component* parent,
                  const juce::String& title,
                  const juce::String& initialText,
                  std::function<void (bool, const juce::String&)> callback);

    ~ModalOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Return or Space accepts, Escape cancels, each only without Shift, Ctrl or Alt. Keys the
    // focused name field uses itself never get here.
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    // The ways an overlay ends: the callback (when set) runs first, so it may open the next
    // overlay, then the overlay closes.
    void finishInput (bool accepted);
    void finishConfirm (bool accepted);
    void close();

    // Closes every open overlay of a component without calling back.
    static void closeOverlaysIn (juce::Component& parent);

    static constexpr int maximumTextLength = 23;
    static constexpr const char* allowedCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

    static constexpr juce::uint32 backdropColour = 0xA6000000;
    static constexpr juce::uint32 panelStartColour = 0xFF555555;
    static constexpr juce::uint32 panelColour = 0xFF3C3C3C;

private:
    // A component that fills itself with one colour.
    class ColoredComponent : public juce::Component
    {
    public:
        explicit ColoredComponent (juce::Colour initialColour) : colour (initialColour) {}
        ~ColoredComponent() override = default;

        void paint (juce::Graphics& g) override { g.fillAll (colour); }

        void setColour (juce::Colour newColour)
        {
            colour = newColour;
            repaint();
        }

    private:
        juce::Colour colour;
    };

    ModalOverlay (juce::Component* parent, const juce::String& title, bool confirmation);

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

    // Answers once: runs the callback, then closes unless the callback already closed it.
    void finish (const std::function<void()>& runCallback);
    void answer (bool accepted);
    void closeWithoutAnswer();
    void detachFromParent();

    // Declared first, so it outlives the children that draw with it.
    EditorTextLook look;
    ColoredComponent panel { juce::Colour (panelStartColour) };
    juce::Label titleLabel;
    juce::Label messageLabel;
    juce::TextEditor textEditor { {}, 0 };
    juce::TextButton okButton { "OK" };
    juce::TextButton cancelButton { "Cancel" };
    std::function<void (bool, const juce::String&)> textCallback;
    std::function<void (bool)> confirmCallback;
    bool isConfirm;

    juce::Component* watchedParent = nullptr;
    bool answered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalOverlay)
};

// Create an open overlay with new and return it; the caller never deletes it.
ModalOverlay* showConfirmOverlay (juce::Component* parent,
                                  const juce::String& title,
                                  const juce::String& message,
                                  const juce::String& okText,
                                  const juce::String& cancelText,
                                  std::function<void (bool)> callback);
ModalOverlay* showTextInputOverlay (juce::Component* parent,
                                    const juce::String& title,
                                    const juce::String& initialText,
                                    std::function<void (bool, const juce::String&)> callback);
