/*
 * Builds, places and refreshes the live controls of the pedal and effect units from two constant
 * tables. createBoardControls() turns each table row into a unit of sliders, switches, footswitch
 * and lamp, most of them tied to the parameter tree by attachments. layoutBoardUnit() then gives a
 * unit's controls their pixel bounds through the current screen mapping. syncBoardSwitches() reads
 * the parameters back and touches only what differs from the state last shown, so it can be called
 * repeatedly at little cost. Table order matters, because units are later addressed by index.
 */
#include "editor/board/BoardControls.h"

#include "editor/board/BoardPainter.h"
#include "editor/controls/ControlFactory.h"
#include "editor/controls/FilmStripLookAndFeel.h"

#include <cmath>

namespace
{
using board::UnitLayoutKind;

// One row of the tables below: where a unit lies in design units, which layout rule places its
// controls, and the parameters they drive.
struct UnitSpec
{
    // For pedals this is only a starting place: BoardPage::layoutPedals() overwrites x and width
    // from the slot the pedal occupies, while y and height stay as given here.
    juce::Rectangle<int> bounds;
    UnitLayoutKind kind;
    // The order is the order of BoardUnit::controls, and so the index by which layoutBoardUnit()
    // picks each control's place.
    std::vector<const char*> knobs;
    // A null switch name means the unit has no such switch, and none is built.
    const char* switch1;
    const char* switch2;
    const char* onParameter;
    // Index into the ledImages of the skin pictures; addFootswitch uses it without a range check,
    // so it must name an existing picture.
    int lampColour;
};

// In pedal order, so row i is pedal i on the board. Rows may share a place, as rows 0, 4 and 6 do
// at x 58: that is slot 0 (left edge 30) plus the pedal's offset 28.
const UnitSpec pedalSpecs[] = {
    { { 58, 394, 421, 746 },
      UnitLayoutKind::pedalGrid,
      { "p1Drive", "p1Tone", "p1Level", "p1Mix" },
      "p1Mode",
      nullptr,
      "p1On",
      0 },
    { { 549, 394, 423, 746 },
      UnitLayoutKind::pedalGrid,
      { "p2Dist", "p2Tone", "p2Level", "p2Mix" },
      "p2Mode",
      nullptr,
      "p2On",
      1 },
    { { 1042, 394, 422, 746 },
      UnitLayoutKind::pedalGrid,
      { "p3Fuzz", "p3Tone", "p3Burn", "p3Mix" },
      "p3Mode",
      nullptr,
      "p3On",
      2 },
    { { 1536, 394, 422, 746 },
      UnitLayoutKind::pedalGrid,
      { "p4Dist", "p4Level", "p4High", "p4Low", "p4Mix" },
      "p4Mode",
      nullptr,
      "p4On",
      3 },
    { { 58, 394, 421, 746 },
      UnitLayoutKind::merciless,
      { "p5Level", "p5Tone", "p5Drive" },
      nullptr,
      nullptr,
      "p5On",
      0 },
    { { 549, 394, 423, 746 },
      UnitLayoutKind::odx,
      { "p6Bass", "p6Tone", "p6Level", "p6Drive" },
      "p6Push",
      nullptr,
      "p6On",
      3 },
    { { 58, 394, 423, 746 },
      UnitLayoutKind::swole,
      { "p7Loudness", "p7Filter", "p7Sustain", "p7Mix" },
      "p7Crunch",
      "p7Scoop",
      "p7On",
      4 },
};

// Rows 0 and 1 must stay the echo and the chamber: syncBoardSwitches() reaches their switches and
// labels as fxUnits[0] and fxUnits[1].
const UnitSpec fxSpecs[] = {
    { { 197, 395, 383, 744 },
      UnitLayoutKind::echo,
      { "fx1Time", "fx1Feedback", "fx1Tone", "fx1Mix" },
      "fx1Sync",
      "fx1PingPong",
      "fx1On",
      4 },
    { { 737, 395, 384, 744 },
      UnitLayoutKind::chamber,
      { "fx2Decay", "fx2Tone", "fx2Blend", "fx2Type" },
      "fx2Shimmer",
      nullptr,
      "fx2On",
      5 },
    { { 1274, 470, 540, 595 },
      UnitLayoutKind::equaliser,
      { "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500", "fx3b1k", "fx3b2k", "fx3b4k", "fx3b8k", "fx3b16k" },
      nullptr,
      nullptr,
      "fx3On",
      6 },
};

void setSwitchImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    // The normal picture fills two of the three states, so only the down picture, which an
    // ImageButton also shows while toggled on, can differ.
    setButtonImages (button, normal, normal, down, PictureFit::keepProportions);
}
} // namespace

// Indexed by pedal and parallel to the switch1 column of pedalSpecs, so a change to one must be
// made in the other. The empty entry at index 4 makes syncSwitch() return at once.
const juce::StringArray BoardControls::pedalSwitch1Ids { "p1Mode", "p2Mode", "p3Mode",  "p4Mode",
                                                         "",       "p6Push", "p7Crunch" };

BoardControls::BoardControls (Setup boardSetup) : setup (std::move (boardSetup)) {}

// Members are destroyed in reverse order of declaration, which would end faderLook before the two
// unit vectors. Clearing them here means no slider still points at a look that is gone.
BoardControls::~BoardControls()
{
    // The faders use this object's look; they go first.
    pedalUnits.clear();
    fxUnits.clear();
}

// Reads the parameter in its own range, not normalised to 0..1, and gives the fallback if the tree
// has no such parameter.
float BoardControls::rawValue (const juce::String& parameterId, float fallback) const
{
    // Relaxed order is enough, since the value is used alone and guards no other data.
    if (const auto* value = setup.parameters.getRawParameterValue (parameterId))
        return value->load (std::memory_order_relaxed);

    return fallback;
}

// The value popup listens, the control joins the editor and its parameter; a parameter the tree
// lacks leaves the control without an attachment.
void BoardControls::addControl (BoardUnit& unit,
                                std::unique_ptr<MidiLearnControl<juce::Slider>> control,
                                const juce::String& parameterId)
{
    if (setup.valuePopupListener != nullptr)
        control->addListener (setup.valuePopupListener);

    setup.editor.addAndMakeVisible (*control);
    // A null entry is pushed when the parameter is missing, so that controlAttachments[i] still
    // belongs to controls[i]. The attachment keeps a reference to the slider, which stays valid
    // because moving the unique_ptr below does not move the slider itself.
    unit.controlAttachments.push_back (setup.parameters.getParameter (parameterId) != nullptr
                                           ? std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                                               setup.parameters, parameterId, *control)
                                           : nullptr);
    unit.controls.push_back (std::move (control));
}

// Makes a rotary knob and hands it to addControl(), which adds it to the editor and to the unit.
void BoardControls::addBoardKnob (BoardUnit& unit, const juce::String& parameterId)
{
    auto knob = std::make_unique<MidiLearnControl<juce::Slider>>();
    // The callback holds its own copies of the menu function and the identifier. The function may
    // be empty, and calling an empty std::function throws, hence the test inside.
    knob->onMidiLearn = [show = setup.showMidiMenu, parameterId]
    {
        if (show)
            show (parameterId);
    };
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    // Without a decoded film strip the knob keeps the look it inherits from its parent.
    if (setup.boardKnobLook.hasFilmStrip())
        knob->setLookAndFeel (&setup.boardKnobLook);

    if (parameterId == "fx2Type")
    {
        // Four whole positions, 0 to 3, the same span to which reverbType() limits the value.
        knob->setRange (0.0, 3.0, 1.0);
        knob->setSliderSnapsToMousePosition (false);
    }

    knob->getProperties().set ("boardFmt", parameterId == "fx2Type" ? "type" : "setting");

    addControl (unit, std::move (knob), parameterId);
}

// The equaliser's counterpart of addBoardKnob(). Its look belongs to this object, which is why the
// destructor has to remove the units first.
void BoardControls::addBoardFader (BoardUnit& unit, const juce::String& parameterId)
{
    auto fader = std::make_unique<MidiLearnControl<juce::Slider>>();
    fader->onMidiLearn = [show = setup.showMidiMenu, parameterId]
    {
        if (show)
            show (parameterId);
    };
    fader->setSliderStyle (juce::Slider::LinearVertical);
    fader->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    fader->setLookAndFeel (&faderLook);
    fader->getProperties().set ("boardFmt", "setting");

    addControl (unit, std::move (fader), parameterId);
}

// Always builds into switch1. To get a second switch, the caller builds that one first, moves it
// to switch2 with its attachment, and then calls this again for the real switch1.
void BoardControls::addBoardSwitch (BoardUnit& unit, const juce::String& parameterId)
{
    // The attachment refers to the button, so it has to go before the assignment below destroys an
    // old button.
    unit.switch1Attachment.reset();
    unit.switch1 = std::make_unique<MidiLearnControl<juce::ImageButton>>();
    auto& button = *unit.switch1;
    button.onMidiLearn = [show = setup.showMidiMenu, parameterId]
    {
        if (show)
            show (parameterId);
    };
    button.setClickingTogglesState (true);

    // Both pictures are needed; if either is missing the button gets none here, but it still
    // toggles its parameter.
    if (setup.images.switchOnImage.isValid() && setup.images.switchOffImage.isValid())
    {
        // OD-X's Push switch reads the other way round: up while the parameter is on.
        if (parameterId == "p6Push")
            setSwitchImages (button, setup.images.switchOnImage, setup.images.switchOffImage);
        else
            setSwitchImages (button, setup.images.switchOffImage, setup.images.switchOnImage);
    }

    setup.editor.addAndMakeVisible (button);

    if (setup.parameters.getParameter (parameterId) != nullptr)
        unit.switch1Attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            setup.parameters, parameterId, button);
}

// Can be called again to rebuild everything. It sets no bounds, so the units must be laid out
// afterwards.
void BoardControls::createBoardControls()
{
    // Destroying the old units also takes their components out of the editor, and the new units
    // start with fresh shown states for the next sync.
    pedalUnits.clear();
    fxUnits.clear();

    const auto& pictures = setup.images;

    auto addFootswitch = [this, &pictures] (BoardUnit& unit, const juce::String& parameterId, int lampColour)
    {
        unit.footswitch = std::make_unique<MidiLearnControl<juce::ImageButton>>();
        auto& footswitch = *unit.footswitch;
        footswitch.onMidiLearn = [show = setup.showMidiMenu, parameterId]
        {
            if (show)
                show (parameterId);
        };
        // The button holds no state of its own: a click flips the parameter, and the lamp shows
        // the result.
        footswitch.setClickingTogglesState (false);

        if (pictures.footswitchOnImage.isValid() && pictures.footswitchOffImage.isValid())
            setSwitchImages (footswitch, pictures.footswitchOffImage, pictures.footswitchOnImage);

        footswitch.onClick = [this, parameterId]
        {
            // getValue() is normalised, so the test works at the middle of the range: 1.0 becomes
            // 0.0, and 0.5 or less becomes 1.0. The host is told of the change.
            if (auto* parameter = setup.parameters.getParameter (parameterId))
                parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);

            // Brings the lamp up to date at once instead of at the next regular sync.
            syncBoardSwitches();
        };

        unit.led = std::make_unique<LedLamp>();
        unit.led->setImages (pictures.ledOffImage, pictures.ledImages[(size_t) lampColour]);
        // Clicks on the lamp pass through to whatever lies beneath it.
        unit.led->setInterceptsMouseClicks (false, false);
        setup.editor.addAndMakeVisible (footswitch);
        setup.editor.addAndMakeVisible (*unit.led);
        unit.onParameterId = parameterId;
    };

    auto startUnit = [] (BoardUnit& unit, const UnitSpec& spec)
    {
        unit.x = spec.bounds.getX();
        unit.y = spec.bounds.getY();
        unit.width = spec.bounds.getWidth();
        unit.height = spec.bounds.getHeight();
        unit.layoutKind = (int) spec.kind;
        unit.isEqualiser = spec.kind == UnitLayoutKind::equaliser;
    };

    // Sized once before the loop, so the unit references taken inside it are not invalidated by a
    // growing vector.
    pedalUnits.resize (std::size (pedalSpecs));

    for (size_t i = 0; i < std::size (pedalSpecs); ++i)
    {
        const auto& spec = pedalSpecs[i];
        auto& unit = pedalUnits[i];
        startUnit (unit, spec);

        for (const auto* knob : spec.knobs)
            addBoardKnob (unit, knob);

        // The second switch comes first because addBoardSwitch() writes to switch1; in the other
        // order it would replace the first switch.
        if (spec.switch2 != nullptr)
        {
            addBoardSwitch (unit, spec.switch2);
            unit.switch2 = std::move (unit.switch1);
            unit.switch2Attachment = std::move (unit.switch1Attachment);
        }

        if (spec.switch1 != nullptr)
            addBoardSwitch (unit, spec.switch1);

        addFootswitch (unit, spec.onParameter, spec.lampColour);
    }

    // Indexes count from zero, so these are the p5 and p6 units. Without this film strip their
    // knobs keep the look addBoardKnob() gave them.
    for (const auto pedal : { 4, 5 })
        if (setup.brenmorKnobLook.hasFilmStrip())
            for (auto& knob : pedalUnits[(size_t) pedal].controls)
                knob->setLookAndFeel (&setup.brenmorKnobLook);

    fxUnits.resize (std::size (fxSpecs));

    for (size_t i = 0; i < std::size (fxSpecs); ++i)
    {
        const auto& spec = fxSpecs[i];
        auto& unit = fxUnits[i];
        startUnit (unit, spec);

        for (const auto* control : spec.knobs)
        {
            if (unit.isEqualiser)
                addBoardFader (unit, control);
            else
                addBoardKnob (unit, control);
        }

        // Unlike in the pedal loop, the footswitch and lamp are added before the switches. The
        // switches are then moved directly behind the first control, switch1 first, which leaves
        // switch2 between switch1 and that control.
        addFootswitch (unit, spec.onParameter, spec.lampColour);

        if (spec.switch2 != nullptr)
        {
            addBoardSwitch (unit, spec.switch2);
            unit.switch2 = std::move (unit.switch1);
            unit.switch2Attachment = std::move (unit.switch1Attachment);
        }

        if (spec.switch1 != nullptr)
            addBoardSwitch (unit, spec.switch1);

        // The switches of the echo and the chamber lie behind the first knob.
        if (!unit.controls.empty())
            for (auto* button : { unit.switch1.get(), unit.switch2.get() })
                if (button != nullptr)
                    button->toBehind (unit.controls.front().get());
    }
}

// Converts the unit's design bounds to pixels with the mapping of this moment, so it has to run
// again whenever the scale, the offset or the unit's place changes.
void BoardControls::layoutBoardUnit (BoardUnit& unit)
{
    const auto mapping = setup.mapping();
    const auto bounds = unit.getDesignBounds();

    if (unit.isEqualiser)
    {
        for (size_t i = 0; i < unit.controls.size(); ++i)
            unit.controls[i]->setBounds (board::equaliserFaderBounds (bounds, (int) i, mapping));
    }

    // Depends on the number of controls and on whether switch1 exists, so it is only right once
    // the unit is fully built. The equaliser uses it just for its footswitch and lamp, as its
    // faders were placed above.
    const auto placements =
        board::unitPlacements ((UnitLayoutKind) unit.layoutKind, (int) unit.controls.size(), unit.switch1 != nullptr);

    if (!unit.isEqualiser)
        for (size_t i = 0; i < unit.controls.size() && i < placements.knobs.size(); ++i)
            unit.controls[i]->setBounds (board::placeInUnit (bounds, placements.knobs[i], mapping));

    // A switch for which the layout has no place keeps its former bounds.
    if (unit.switch1 != nullptr && placements.switch1)
        unit.switch1->setBounds (board::placeInUnit (bounds, *placements.switch1, mapping));

    if (unit.switch2 != nullptr && placements.switch2)
        unit.switch2->setBounds (board::placeInUnit (bounds, *placements.switch2, mapping));

    if (unit.footswitch != nullptr)
        unit.footswitch->setBounds (board::placeInUnit (bounds, placements.footswitch, mapping));

    if (unit.led != nullptr)
        unit.led->setBounds (board::placeInUnit (bounds, placements.lamp, mapping));
}

void BoardControls::setBoardUnitVisible (BoardUnit& unit, bool visible)
{
    for (auto& control : unit.controls)
        control->setVisible (visible);

    for (juce::Component* c : { (juce::Component*) unit.switch1.get(),
                                (juce::Component*) unit.switch2.get(),
                                (juce::Component*) unit.footswitch.get(),
                                (juce::Component*) unit.led.get() })
        if (c != nullptr)
            c->setVisible (visible);
}

// Rounds to the nearest type and limits it to 0..3, so 1.6 gives 2. Without the parameter the
// answer is 1, not the 0 that the fallback of rawValue() would give.
int BoardControls::reverbType() const
{
    if (setup.parameters.getRawParameterValue ("fx2Type") == nullptr)
        return 1;

    return juce::jlimit (0, 3, (int) std::lround (rawValue ("fx2Type")));
}

void BoardControls::repaintLabel (juce::Rectangle<int> designArea)
{
    // The three extra pixels are added after the mapping, so the margin is the same at every
    // scale.
    setup.editor.repaint (setup.mapping().toPixels (designArea).expanded (3));
}

// Repaints only when the lamp really changes; a unit without a lamp or a known parameter is left
// alone.
void BoardControls::syncLamp (BoardUnit& unit)
{
    if (unit.led == nullptr || unit.onParameterId.isEmpty()
        || setup.parameters.getRawParameterValue (unit.onParameterId) == nullptr)
        return;

    const auto on = rawValue (unit.onParameterId) > 0.5f;

    if (unit.led->on != on)
    {
        unit.led->on = on;
        unit.led->repaint();
    }
}

// Shows the parameter on a switch if it differs from shownState, which belongs to the unit and
// holds 0 or 1 once something has been shown.
void BoardControls::syncSwitch (MidiLearnControl<juce::ImageButton>* button,
                                int& shownState,
                                const juce::String& parameterId,
                                bool inverted)
{
    if (button == nullptr || parameterId.isEmpty() || setup.parameters.getRawParameterValue (parameterId) == nullptr)
        return;

    const auto on = rawValue (parameterId) > 0.5f;

    if ((on ? 1 : 0) == shownState)
        return;

    if (setup.images.switchOnImage.isValid() && setup.images.switchOffImage.isValid())
    {
        // With inverted set the pictures swap: for "p6Push" at on, true != true is false, so the
        // off picture is chosen. It is set for every button state, so from here on the picture
        // follows the parameter and not the mouse.
        const auto& picture = (on != inverted) ? setup.images.switchOnImage : setup.images.switchOffImage;
        setSwitchImages (*button, picture, picture);
    }

    // Sent without notification, so that showing a value is not taken for a click and written back
    // to the parameter.
    button->setToggleState (on, juce::dontSendNotification);
    shownState = on ? 1 : 0;
}

void BoardControls::syncBoardSwitches()
{
    const auto effectsShown = setup.currentPage == 2;

    if (effectsShown && fxUnits.size() >= 2)
    {
        const auto type = reverbType();

        // The stored type starts at -1, which reverbType() never returns, so the first sync on the
        // effects page repaints the label. While another page is shown the stored type is left as
        // it is, and a change is noticed on return.
        if (type != lastReverbType)
        {
            lastReverbType = type;
            repaintLabel (BoardPainter::reverbTypeLabelArea (fxUnits[1].getDesignBounds()));
        }
    }

    for (auto& unit : pedalUnits)
        syncLamp (unit);

    for (size_t pedal = 0; pedal < pedalUnits.size(); ++pedal)
        syncSwitch (pedalUnits[pedal].switch1.get(),
                    pedalUnits[pedal].switch1State,
                    pedalSwitch1Ids[(int) pedal],
                    pedalSwitch1Ids[(int) pedal] == "p6Push");

    // The size tests here and below cover a sync that arrives before createBoardControls() has
    // filled the vectors.
    if (pedalUnits.size() >= 7)
        syncSwitch (pedalUnits[6].switch2.get(), pedalUnits[6].switch2State, "p7Scoop", false);

    for (auto& unit : fxUnits)
        syncLamp (unit);

    if (fxUnits.size() >= 2)
    {
        syncSwitch (fxUnits[0].switch1.get(), fxUnits[0].switch1State, "fx1Sync", false);
        syncSwitch (fxUnits[1].switch1.get(), fxUnits[1].switch1State, "fx2Shimmer", false);
        syncSwitch (fxUnits[0].switch2.get(), fxUnits[0].switch2State, "fx1PingPong", false);
    }

    // With sync on, the time knob selects one of 21 steps: 0.52 * 20 = 10.4 rounds to step 10.
    // With sync off the result is -1, which differs from the initial -2, so the first call always
    // counts as a change.
    const auto division =
        rawValue ("fx1Sync") > 0.5f
            ? juce::jlimit (0, 20, (int) std::lround (juce::jlimit (0.0f, 1.0f, rawValue ("fx1Time")) * 20.0f))
            : -1;

    if (division != lastDelayDivision)
    {
        // Stored even while the effects page is hidden, because BoardPage::currentFrame() passes
        // this value to the painter; only the repaint depends on the page.
        lastDelayDivision = division;

        if (effectsShown && !fxUnits.empty())
            repaintLabel (BoardPainter::delayDivisionLabelArea (fxUnits[0].getDesignBounds()));
    }
}
