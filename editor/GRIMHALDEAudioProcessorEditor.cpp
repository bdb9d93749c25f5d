/*
 * Assembles the editor, scales and places its controls, paints the base picture and keeps the
 * display in step with the parameters. The constructor loads the layout and the pictures, builds
 * the controls from them and only then places them; a later size change goes through resized(),
 * which updates the canvas scale and repeats the same layout pass. Clicks on the transpose and
 * gate switches write parameters through setParameterValue, while a timer reads parameters back,
 * so a change made by the host shows at a later tick. The layout pass can run before the controls
 * exist, which is why it tests pointers for null.
 */
#include "editor/GRIMHALDEAudioProcessorEditor.h"

#include "editor/popup/ValuePopupText.h"
#include "editor/skin/EditorFont.h"
#include "editor/skin/TiledPictureDraw.h"
#include "editor/standalone/StandaloneIntegration.h"
#include "processor/GRIMHALDEAudioProcessor.h"

namespace
{
// The limits keep the shape of the 2000 x 1348 design canvas: 1000 x 674 is half of it, 4000 x
// 2696 twice. The start size is the same shape rounded to whole pixels: 1024 / aspectRatio is
// about 690.2, so 690.
constexpr int startWidth = 1024;
constexpr int startHeight = 690;
constexpr int minimumWidth = 1000;
constexpr int minimumHeight = 674;
constexpr int maximumWidth = 4000;
constexpr int maximumHeight = 2696;
constexpr double aspectRatio = 1000.0 / 674.0;
// About 30 ticks a second.
constexpr int restingTimerMs = 33;
} // namespace

GRIMHALDEAudioProcessorEditor::GRIMHALDEAudioProcessorEditor (GRIMHALDEAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner),
      stereoPairs (owner.getParameterTree()),
      midiMenus (*this, owner.midiBindings),
      context { *this, owner, owner.getParameterTree(), *skinImages, looks, layout, canvas }
{
    SkinImages::keepForTheProcess();

    // This already calls resized(), and with it a complete layout pass, while the layout is not
    // loaded and the controls held by pointer are still null. Code added to layoutComponents() has
    // to cope with that.
    setSize (startWidth, startHeight);
    setResizable (true, true);
    setOpaque (true); // paint() covers every pixel: the window under it need not paint
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    getConstrainer()->setFixedAspectRatio (aspectRatio);

    presets.buildFactoryPresets();

    // The order matters: loadImages() asks the layout for the background element and fills the
    // knob looks, and createControls() reads the layout, the pictures and the looks while it
    // builds the knobs.
    layout.loadLayout();
    loadImages();
    createControls();
    createBoardControls();
    initialiseMidiControls();
    createPageSlide();

    // The window size has not changed since setSize(), so no further resized() is due; the new
    // controls get their first bounds from this explicit pass.
    updateScale();
    layoutComponents();
    updatePageLeds();
    updatePageVisibility();

    startTimer (restingTimerMs);

    // Posted as a message, so it runs after the constructor has returned. The host may delete the
    // editor before that; the safe pointer is then null and nothing happens.
    juce::MessageManager::callAsync (
        [safeEditor = juce::Component::SafePointer<GRIMHALDEAudioProcessorEditor> (this)]
        {
            if (safeEditor != nullptr)
                safeEditor->finishStandaloneSetup();
        });
}

GRIMHALDEAudioProcessorEditor::~GRIMHALDEAudioProcessorEditor()
{
    InfoOverlay::dismissAllWithin (*this);
    // Ends a learn still waiting for a controller, then reports a binding change that no timer
    // tick has passed on yet, since no further tick will come.
    audioProcessor.midiBindings.cancelLearn();
    reportBindingsChange();
    beingDestroyed = true;
    stopTimer();
}

void GRIMHALDEAudioProcessorEditor::setParameterValue (const char* parameterId, float plainValue)
{
    if (auto* parameter = audioProcessor.getParameterTree().getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void GRIMHALDEAudioProcessorEditor::reportBindingsChange()
{
    // exchange() reads and clears the flag in one step: a change is reported once, and one that
    // arrives just after it stays flagged for the next call.
    if (audioProcessor.midiBindings.bindingsChanged.exchange (false))
        audioProcessor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

//==============================================================================
void GRIMHALDEAudioProcessorEditor::loadImages()
{
    const auto& images = *skinImages;
    // Without this element both pictures stay invalid, even if the skin has them, and paint()
    // falls back to a plain grey area with a title.
    if (layout.findLayoutElement ("background") != nullptr)
    {
        backgroundImage = images.backgroundImage;
        boardBackgroundImage = images.boardBackgroundImage;
    }

    // The position in the table is the look number minus one, and the order is not that of the
    // strip names: look 2 gets knob03Strip and look 3 gets knob02Strip. The number beside each
    // strip is its frame count. The loop below runs to 5, so it has to change together with the
    // table.
    const std::pair<const juce::Image*, int> strips[] = {
        { &images.knob01Strip, 129 }, { &images.knob03Strip, 129 }, { &images.knob02Strip, 129 },
        { &images.knob4fStrip, 4 },   { &images.knob9Strip, 9 },
    };
    for (int look = 1; look <= 5; ++look)
    {
        const auto& [strip, frames] = strips[look - 1];
        // A look without a valid picture keeps no strip from here; the amplifier page tests for
        // this when it picks the look of its profile knob.
        if (strip->isValid())
            looks.look (look).setFilmStrip (*strip, frames);
    }
}

void GRIMHALDEAudioProcessorEditor::createControls()
{
    ampPage.createCabBackgrounds (context);
    valuePopup = makeValuePopup();
    addChildComponent (*valuePopup);
    // Created before the knobs, which receive it as a raw pointer. It is also declared before the
    // parts that own the knobs, so it is destroyed after them.
    valuePopupListener = std::make_unique<SliderValueListenerImpl> (
        *this, *valuePopup, [this] (const juce::Slider& knob) { return showsEchoDivision (knob); });

    topStrip.createKnobs (context, valuePopupListener.get());
    ampPage.createKnobs (context, valuePopupListener.get());

    topStrip.createLogoButton (context, [this] { openInfoOverlay(); });
    ampPage.createHeadLogoButton (context, [this] { openInfoOverlay(); });

    topStrip.createSwitches (context);
    topStrip.transposeBypassSwitch.onClick = [this]
    {
        // The switch shows bypass while the parameter means "on", so the two are opposites:
        // toggled on writes 0, toggled off writes 1. The gate switch below needs no inversion,
        // because its parameter is itself a bypass.
        setParameterValue ("transposeon", topStrip.transposeBypassSwitch.getToggleState() ? 0.0f : 1.0f);
        updateTransposeSwitch();
    };
    updateTransposeSwitch();
    topStrip.gateBypassSwitch.onClick = [this]
    {
        setParameterValue ("gatebypass", topStrip.gateBypassSwitch.getToggleState() ? 1.0f : 0.0f);
        updateCabButtons();
    };

    ampPage.createCabButtons (context);
    createCabButtonActions();

    const auto& images = *skinImages;
    for (size_t i = 0; i < pageButtons.size(); ++i)
    {
        auto& tab = pageButtons[i];
        addAndMakeVisible (tab);
        if (images.panelButtonOffImage.isValid())
            setButtonImages (tab, images.panelButtonOffImage, images.panelButtonOffImage, images.panelButtonOnImage);
    }
    createPageTabActions();
    for (size_t i = 0; i < pageTextImages.size(); ++i)
    {
        auto& caption = pageTextImages[i];
        if (images.pageTextImages[i].isValid())
            caption.setImage (images.pageTextImages[i], juce::RectanglePlacement::centred);
        // The caption lies over its tab, so it lets clicks through to the tab.
        caption.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (caption);
    }

    ampPage.createGrillGlow (context);
    tunerOverlay.create (context);
    updateTunerOverlay();

    topStrip.createMeters (context);
    ampPage.createProfileLeds (context);
    presetStrip.create (context);
    presets.connectButtons (presetStrip);

    ampPage.showCurrentProfile (context);
    ampPage.createCabCaptions (context);

    // Set without notification: showing the stored state must not run onClick and write the
    // parameter back to the host.
    topStrip.gateBypassSwitch.setToggleState (context.rawValue ("gatebypass") > 0.5f, juce::dontSendNotification);
    updateCabButtons();

    ampPage.createCord (context);
    presets.detectCurrentPreset();
}

void GRIMHALDEAudioProcessorEditor::initialiseMidiControls()
{
    const std::pair<LearnableKnob*, const char*> topKnobs[] = { { topStrip.inputKnob.get(), "input" },
                                                                { topStrip.gateKnob.get(), "gate" },
                                                                { topStrip.outputKnob.get(), "output" } };
    for (const auto& [knob, parameterId] : topKnobs)
        if (knob != nullptr)
            bindMidiControl (*knob, parameterId);

    for (size_t i = 0; i < ampPage.ampKnobs.size(); ++i)
        if (ampPage.ampKnobs[i] != nullptr)
            bindMidiControl (*ampPage.ampKnobs[i], AmpPageControls::knobParameterIds[i]);

    if (topStrip.transposeKnob != nullptr)
        bindMidiControl (*topStrip.transposeKnob, "transpose");

    bindMidiControl (topStrip.gateBypassSwitch, "gatebypass");
    bindMidiControl (topStrip.transposeBypassSwitch, "transposeon");
    stereoPairs.initialise (*this);
    updateStereoButtons();
}

template <typename ControlType>
void GRIMHALDEAudioProcessorEditor::bindMidiControl (MidiLearnControl<ControlType>& control,
                                                     const juce::String& parameterId)
{
    // The identifier is captured by value, because the callback runs long after the caller's
    // string is gone.
    control.onMidiLearn = [this, parameterId] { showMidiMenu (parameterId); };
}

void GRIMHALDEAudioProcessorEditor::showMidiMenu (const juce::String& parameterId)
{
    midiMenus.showMidiMenu (parameterId);
}

void GRIMHALDEAudioProcessorEditor::showMidiOverview (juce::Component* target)
{
    midiMenus.showMidiOverview (target);
}

void GRIMHALDEAudioProcessorEditor::updateStereoButtons()
{
    stereoPairs.updateStereoButtons();
}

bool GRIMHALDEAudioProcessorEditor::showsEchoDivision (const juce::Slider& knob) const
{
    if (board == nullptr || board->fxUnits().empty() || board->fxUnits().front().controls.empty())
        return false;

    // The knob is recognised by its address: it must be the very first control of the first effect
    // unit. Sync is read at each call, so the popup text follows the switch without further
    // notice.
    return &knob == board->fxUnits().front().controls.front().get() && context.rawValue ("fx1Sync") > 0.5f;
}

//==============================================================================
void GRIMHALDEAudioProcessorEditor::updateScale()
{
    canvas.updateScale (getWidth(), getHeight());
    presetStrip.updateLabelFont (canvas);
}

void GRIMHALDEAudioProcessorEditor::placeFromLayout (juce::Component& component, const LayoutElement* element)
{
    context.placeFromLayout (component, element);
}

void GRIMHALDEAudioProcessorEditor::resized()
{
    updateScale();
    layoutComponents();
}

void GRIMHALDEAudioProcessorEditor::layoutComponents()
{
    ampPage.layoutCabBackgroundsAndCord (context);
    topStrip.layoutKnobs (context);
    ampPage.layoutKnobs (context);

    const auto* logoElement = layout.findLayoutElement ("logo");
    placeLogoButton (topStrip.logoButton,
                     logoElement,
                     skinImages->logo.normal,
                     logoElement != nullptr ? canvas.toScreenBounds (logoElement->getBounds()) : juce::Rectangle<int>(),
                     3);
    ampPage.layoutHeadLogo (context);
    topStrip.layoutSwitches (context);
    if (board != nullptr)
        board->layoutUnits();
    // Unit 0 is the echo and unit 1 the chamber; each mono/stereo pair is placed from the design
    // bounds of its unit, so both units must exist.
    if (board != nullptr && board->fxUnits().size() >= 2)
    {
        placeStereoPair (
            stereoPairs.echoMonoButton, stereoPairs.echoStereoButton, board->fxUnits()[0].getDesignBounds(), canvas);
        placeStereoPair (stereoPairs.chamberMonoButton,
                         stereoPairs.chamberStereoButton,
                         board->fxUnits()[1].getDesignBounds(),
                         canvas);
    }
    layoutPageTabs();
    ampPage.layoutCabButtons (context);
    ampPage.layoutGrillGlow (context);
    updateGrillGlowBackdrop();
    tunerOverlay.layout (context);
    if (pageSlide != nullptr)
    {
        // A page slide under way is ended before its component gets new bounds.
        pageSlide->finish();
        pageSlide->setBounds (TunerOverlay::pageBandBounds (context));
    }
    updateTunerOverlay();
    topStrip.layoutMeters (context);
    ampPage.layoutProfileLeds (context);
    // Has to follow layoutCabButtons(): it reads the bounds of the first and last cabinet buttons
    // and spreads the row between them.
    ampPage.layoutCabRowAndCaptions (context);

    for (auto& caption : ampPage.cabTextComponents)
        if (caption != nullptr)
            caption->repaint();
    topStrip.logoButton.repaint();
    ampPage.headLogoButton.repaint();
    for (auto& button : ampPage.cabButtons)
        button.repaint();
    topStrip.gateBypassSwitch.repaint();
    topStrip.transposeBypassSwitch.repaint();
    if (topStrip.transposeKnob != nullptr)
        topStrip.transposeKnob->repaint();

    presetStrip.layout (context);
}

void GRIMHALDEAudioProcessorEditor::layoutPageTabs()
{
    static constexpr const char* tabNames[] = { "PAGEPEDAL", "PAGEAMP", "PAGEFX", "PAGETUNER" };
    static const juce::Rectangle<int> fixedTabs[] = {
        { 649, 13, 148, 148 }, { 834, 13, 148, 148 }, { 1019, 13, 148, 148 }, { 1204, 13, 148, 148 }
    };

    std::array<juce::Rectangle<int>, 4> tabs;
    // All or nothing: if a single tab is missing from the layout, all four use the fixed
    // positions, so the two sets are never mixed.
    bool allFound = true;
    for (size_t i = 0; i < tabs.size(); ++i)
    {
        const auto* element = layout.findLayoutElement (tabNames[i]);
        allFound = allFound && element != nullptr;
        if (element != nullptr)
            tabs[i] = element->getBounds();
    }

    for (size_t i = 0; i < tabs.size(); ++i)
    {
        const auto tab = allFound ? tabs[i] : fixedTabs[i];
        pageButtons[i].setBounds (canvas.toScreenBounds (tab));

        const auto& image = pageTextImages[i].getImage();
        const int width = image.isValid() ? image.getWidth() : 60;
        const int height = image.isValid() ? image.getHeight() : 14;
        // Centres the caption on its tab in design units, at the picture's own size. Without a
        // picture, the first fixed tab gives x = 649 + 74 - 30 = 693 and y = 13 + 74 - 7 = 80 for
        // a 60 x 14 caption.
        const juce::Rectangle<int> caption {
            tab.getX() + tab.getWidth() / 2 - width / 2, tab.getY() + tab.getHeight() / 2 - height / 2, width, height
        };
        pageTextImages[i].setBounds (canvas.toScreenBounds (caption));
    }
}

void GRIMHALDEAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The pictures are opaque: only the bands beside the canvas need the black fill (the meters
    // and the glow repaint parts of the canvas on every tick).
    juce::RectangleList<int> outsideCanvas (getLocalBounds());
    outsideCanvas.subtract (canvas.canvasBounds());
    g.setColour (juce::Colours::black);
    g.fillRectList (outsideCanvas);

    const bool boardPage = currentPage != 1;
    // Must stay a reference: the cache is chosen further down by comparing addresses, and a copy
    // would match neither member. A board page without its own picture uses the amplifier page's.
    const auto& picture = boardPage && boardBackgroundImage.isValid() ? boardBackgroundImage : backgroundImage;

    if (!picture.isValid())
    {
        g.fillAll (juce::Colours::darkgrey.darker (0.4f));
        g.setColour (juce::Colours::white);
        g.setFont (editor_font::font (15.0f * canvas.scale));
        g.drawText ("Corvel Mini", getLocalBounds(), juce::Justification::centred, false);
        return;
    }

    // On pages 0 and 2 the board draws the picture itself, composed once with what does not move.
    if (boardPage && board != nullptr)
    {
        board->paintBoardAndFx (g);
        return;
    }

    const auto area = canvas.canvasBounds();
    // Each picture has its own cache, so that the scaled copy of one does not replace that of the
    // other.
    auto& cache = &picture == &boardBackgroundImage ? boardBackgroundCache : backgroundCache;
    excludeOpaqueGrillGlow (g);
    tiled_picture_draw::draw (g, cache.scaledTo (picture, area.getWidth(), area.getHeight()), area.getX(), area.getY());
}

//==============================================================================
void GRIMHALDEAudioProcessorEditor::timerCallback()
{
    reportBindingsChange();
    updateStereoButtons();
    updateInfoOverlayCaption();
    if (beingDestroyed)
        return;
    // The chain is followed on every page, whereas the switches below are refreshed only on the
    // page that shows them: the cabinet buttons on page 1, the board switches on the others.
    if (board != nullptr)
        board->syncChainFromParameter();
    updateTransposeSwitch();
    if (currentPage == 1)
        updateCabButtons();
    else if (board != nullptr)
        board->syncBoardSwitches();
    updateDisplaysOnTick();
}

void GRIMHALDEAudioProcessorEditor::updateTransposeSwitch()
{
    // The toggle state is the inverse of the parameter, so equal values mean that the switch is
    // out of date: with the parameter on and the switch toggled on, it is set to off. Otherwise it
    // is left alone. No notification is sent, so this cannot write the parameter.
    const bool on = context.rawValue ("transposeon") > 0.5f;
    auto& bypassSwitch = topStrip.transposeBypassSwitch;
    if (bypassSwitch.getToggleState() == on)
        bypassSwitch.setToggleState (!on, juce::dontSendNotification);

    // The knob is only dimmed while transpose is bypassed; it is not disabled here.
    if (topStrip.transposeKnob != nullptr)
        topStrip.transposeKnob->setAlpha (on ? 1.0f : 0.35f);
}

void GRIMHALDEAudioProcessorEditor::updateCabButtons()
{
    showCabinetChoice();
}

//==============================================================================
void GRIMHALDEAudioProcessorEditor::finishStandaloneSetup()
{
    standalone::muteInput();
    if (!beingDestroyed)
        hideStandaloneOptionsButton();
}

void GRIMHALDEAudioProcessorEditor::hideStandaloneOptionsButton()
{
    standalone::hideOptionsButton (*this);
}
