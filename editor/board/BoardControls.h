#pragma once

#include "editor/board/BoardUnit.h"
#include "editor/board/BoardUnitLayout.h"
#include "editor/board/FaderLookAndFeel.h"
#include "editor/skin/SkinImages.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

class FilmStripLookAndFeel;

// The live controls of the seven pedals (page 0) and the three effects (page 2): knobs or faders,
// switches, a footswitch and an on lamp per unit, children of the editor. Builds them, places
// them inside their unit, and keeps the switch pictures and lamps in step with the parameters.
class BoardControls
{
public:
    struct Setup
    {
        juce::Component& editor;
        juce::AudioProcessorValueTreeState& parameters;
        const SkinImages& images;
        FilmStripLookAndFeel& boardKnobLook;   // look 6
        FilmStripLookAndFeel& brenmorKnobLook; // look 7
        juce::Slider::Listener* valuePopupListener = nullptr;
        std::function<void (const juce::String& parameterId)> showMidiMenu;
        const int& currentPage;
        std::function<board::ScreenMapping()> mapping;
    };

    explicit BoardControls (Setup setup);
    ~BoardControls();

    void createBoardControls();
    void layoutBoardUnit (BoardUnit& unit);
    // Keeps the switch pictures, the lamps and the two effect labels in step with the parameters.
    void syncBoardSwitches();
    void setBoardUnitVisible (BoardUnit& unit, bool visible);

    int getLastDelayDivision() const noexcept { return lastDelayDivision; }
    int reverbType() const;

    std::vector<BoardUnit> pedalUnits;
    std::vector<BoardUnit> fxUnits;

    // The switch1 parameter of each pedal (empty for Merciless) and of the echo and chamber.
    static const juce::StringArray pedalSwitch1Ids;

private:
    void addControl (BoardUnit& unit,
                     std::unique_ptr<MidiLearnControl<juce::Slider>> control,
                     const juce::String& parameterId);
    void addBoardKnob (BoardUnit& unit, const juce::String& parameterId);
    void addBoardFader (BoardUnit& unit, const juce::String& parameterId);
    void addBoardSwitch (BoardUnit& unit, const juce::String& parameterId);
    void syncLamp (BoardUnit& unit);
    void syncSwitch (MidiLearnControl<juce::ImageButton>* button,
                     int& shownState,
                     const juce::String& parameterId,
                     bool inverted);
    float rawValue (const juce::String& parameterId, float fallback = 0.0f) const;
    void repaintLabel (juce::Rectangle<int> designArea);

    Setup setup;
    FaderLookAndFeel faderLook;
    int lastReverbType = -1;
    int lastDelayDivision = -2;
};
