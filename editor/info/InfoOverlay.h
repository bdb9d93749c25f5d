#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The information overlay: darkens the whole editor and shows the information picture with the
// credit lines and a "MIDI" button. A click anywhere else, or Escape, closes it. It follows the
// editor's size while open, deletes itself when it closes and never outlives the editor.
class InfoOverlay : public juce::Component, public juce::KeyListener, public juce::ComponentListener
{
public:
    // What the overlay needs of the editor; the calls are made only while the editor exists.
    struct EditorAccess
    {
        juce::Component* editor = nullptr;
        std::function<float()> scale;
        std::function<juce::Point<int>()> offsets;
        std::function<juce::Component*()> grillGlow;
        std::function<void (juce::Component& showAt)> showMidiOverview;
    };

    // Adds itself to the editor as its top child; nothing else owns it.
    InfoOverlay (EditorAccess access, juce::Image infoImage, juce::Rectangle<int> designArea);
    ~InfoOverlay() override;

    void close();

    // Deletes any overlay open in the editor without touching the editor (for its destructor).
    static void dismissAllWithin (juce::Component& editor);
    static InfoOverlay* findWithin (juce::Component& editor);

    // The editor timer's caption: "MIDI: LEARNING" while a learn is armed.
    void setMidiLearning (bool learning);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override {}
    void componentChildrenChanged (juce::Component&) override {}
    void componentBeingDeleted (juce::Component& component) override;

    static constexpr juce::uint32 backgroundArgb = 0xd1000000;
    static constexpr juce::uint32 creditArgb = 0xffa8a6a1;

    juce::Rectangle<int> getImageArea() const noexcept { return imageArea; }
    const juce::OwnedArray<juce::Label>& getCreditLabels() const noexcept { return creditLabels; }
    juce::TextButton& getMidiButton() noexcept { return midiButton; }
    int getBottomBandHeight() const noexcept { return bottomBandHeight; }

private:
    bool hasEditor() const { return editor != nullptr; }
    float editorScale() const;
    void detachFromEditor();
    void buildCredits();
    void layoutContent();
    juce::Rectangle<int> scaledImageArea() const;

    juce::Component::SafePointer<juce::Component> editor;
    EditorAccess access;
    juce::Image infoImage;
    juce::ImageComponent imageComponent;
    juce::Rectangle<int> designArea;
    juce::Rectangle<int> imageArea;
    bool glowWasVisible = true;
    juce::OwnedArray<juce::Label> creditLabels;
    juce::Array<float> creditSizes;
    juce::TextButton midiButton { "MIDI" };
    int bottomBandHeight = 0;
    juce::Colour creditColour { creditArgb };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoOverlay)
};
