#pragma once

#include "editor/EditorContext.h"
#include "editor/amp/AmpPageControls.h"
#include "editor/board/BoardPage.h"
#include "editor/cabinet/ImpulseResponseChooser.h"
#include "editor/controls/ControlFactory.h"
#include "editor/controls/FilmStripImageComponent.h"
#include "editor/controls/FilmStripLookAndFeel.h"
#include "editor/controls/LedLamp.h"
#include "editor/controls/MidiLearnControl.h"
#include "editor/controls/PageButton.h"
#include "editor/fx/StereoPairs.h"
#include "editor/info/InfoOverlay.h"
#include "editor/layout/CanvasScale.h"
#include "editor/layout/EditorLayout.h"
#include "editor/meters/GrillGlow.h"
#include "editor/midi/MidiLearnMenus.h"
#include "editor/pages/PageSlideComponent.h"
#include "editor/popup/SliderValueListenerImpl.h"
#include "editor/presets/PresetController.h"
#include "editor/skin/ScaledPictureCache.h"
#include "editor/skin/SkinImages.h"
#include "editor/topstrip/PresetStripControls.h"
#include "editor/topstrip/TopStripControls.h"
#include "editor/tuner/TunerOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class GRIMHALDEAudioProcessor;

// The plug-in editor: one window-sized component drawn on a 2000 x 1348 design canvas that is
// scaled uniformly into the window. It owns every control; its parts (top strip, amplifier page,
// preset strip, ...) are objects of their own whose controls are children of the editor, added
// in the fixed child order of the constructor. Message thread only.
class GRIMHALDEAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    using FilmStripLookAndFeel = ::FilmStripLookAndFeel;
    using FilmStripImageComponent = ::FilmStripImageComponent;
    using LedLamp = ::LedLamp;
    using PageButton = ::PageButton;

    explicit GRIMHALDEAudioProcessorEditor (GRIMHALDEAudioProcessor& owner);
    ~GRIMHALDEAudioProcessorEditor() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Sets a parameter to a plain value with host notification and no change gesture; an
    // identifier the tree does not hold does nothing.
    void setParameterValue (const char* parameterId, float plainValue);

    // The overview of every MIDI-learn target, placed at target (the editor when null).
    void showMidiOverview (juce::Component* target);

private:
    friend struct EditorTestAccess;

    void loadImages();
    void createControls();
    void initialiseMidiControls();
    template <typename ControlType>
    void bindMidiControl (MidiLearnControl<ControlType>& control, const juce::String& parameterId);
    void showMidiMenu (const juce::String& parameterId);
    void updateStereoButtons();
    // True for the echo's time knob while the echo is synced: its popup reads a note division.
    bool showsEchoDivision (const juce::Slider& knob) const;

    void updateScale();
    void placeFromLayout (juce::Component& component, const LayoutElement* element);
    void layoutComponents();
    void layoutPageTabs();

    void updateTransposeSwitch();
    void updateCabButtons();
    void openInfoOverlay();
    void updateInfoOverlayCaption();
    void createBoardControls();
    // Tells the host once about a MIDI binding made or cleared since the last report.
    void reportBindingsChange();

    // ---- pages, tuner, timer displays, cabinet (editor/pages, editor/meters, editor/cabinet) ----
    void createPageTabActions();
    void createPageSlide();
    void setPage (int page);
    void updatePageVisibility();
    void updatePageLeds();
    void setPanelSwitchState (PageButton& tab, juce::Component& caption, bool active, bool bypassed);
    bool isBypassOn (int section) const;
    void toggleBypass (int section);
    void toggleTuner();
    void updateTunerOverlay();
    void updateDisplaysOnTick();
    void updateMetersAndGlow();
    void updateGrillGlowBackdrop();
    void excludeOpaqueGrillGlow (juce::Graphics& g) const;
    void createCabButtonActions();
    void setCabButtonState (juce::ImageButton& button, bool on);
    void showCabinetChoice();

    void finishStandaloneSetup();
    void hideStandaloneOptionsButton();

    // ---- frame ----
    std::unique_ptr<juce::Label> valuePopup;
    std::unique_ptr<SliderValueListenerImpl> valuePopupListener;
    bool beingDestroyed = false;
    GRIMHALDEAudioProcessor& audioProcessor;
    // echoMonoButton, echoStereoButton, chamberMonoButton, chamberStereoButton.
    StereoPairs stereoPairs;
    MidiLearnMenus midiMenus;

    EditorLayout layout;
    CanvasScale canvas;
    SharedSkinImages skinImages;
    juce::Image backgroundImage, boardBackgroundImage;
    ScaledPictureCache backgroundCache, boardBackgroundCache; // the two pictures at the canvas size
    FilmStripLooks looks;
    EditorContext context;

    TopStripControls topStrip;
    std::array<PageButton, 4> pageButtons; // PAGEPEDAL, PAGEAMP, PAGEFX, PAGETUNER
    std::array<juce::ImageComponent, 4> pageTextImages;
    int currentPage = 1;
    std::unique_ptr<BoardPage> board; // board pictures, model, units and painting (editor/board)
    juce::Component::SafePointer<InfoOverlay> infoOverlay; // the open overlay, if any (it deletes itself)
    AmpPageControls ampPage;
    PresetStripControls presetStrip;
    PresetController presets { context.parameters, *this, presetStrip.presetNameLabel };
    // (presetsFolder, currentPresetName, currentPresetIndex, factoryPresets)
    // ---- pages, tuner, timer displays, cabinet ----
    std::unique_ptr<ImpulseResponseChooser> impulseResponseFiles;
    TunerOverlay tunerOverlay; // tuner, tunerDimmer, tunerShown, tunerSlideStartMs, tunerSlideRunning
    std::unique_ptr<PageSlideComponent> pageSlide;
    GrillGlow grillGlow; // grillGlowLevel, grillGlowSmoothing

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRIMHALDEAudioProcessorEditor)
};
