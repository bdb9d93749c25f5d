// The editor's pages: the page switch with its slide, what each page shows, the tab lamps, the
// section bypasses on the tabs' right clicks and the tuner tab.

#include "editor/GRIMHALDEAudioProcessorEditor.h"

#include "editor/pages/EightBitAlpha.h"
#include "processor/GRIMHALDEAudioProcessor.h"

namespace
{
// Tabs 0 to 2 stand for the pages and also index bypassParameterIds; tab 3 has neither a page nor
// a bypass.
constexpr int tunerTab = 3;
constexpr const char* bypassParameterIds[] = { "pedalbypass", "ampbypass", "fxbypass" };
constexpr float bypassedOpacity = 0.32f;
constexpr juce::uint8 bypassedOverlayAlpha = 140;
// Works out to 0.35.
constexpr float dimmedCaptionAlpha = 89.25f / 255.0f;
constexpr int slideTimerMs = 16;
} // namespace

void GRIMHALDEAudioProcessorEditor::createPageTabActions()
{
    for (int i = 0; i < static_cast<int> (pageButtons.size()); ++i)
    {
        auto& tab = pageButtons[static_cast<size_t> (i)];
        if (i == tunerTab)
        {
            // The tuner tab gets no right-click action, as there is no section behind it to
            // bypass.
            tab.onClick = [this] { toggleTuner(); };
            continue;
        }
        tab.onClick = [this, i] { setPage (i); };
        tab.onRightClick = [this, i] { toggleBypass (i); };
    }
}

void GRIMHALDEAudioProcessorEditor::createPageSlide()
{
    pageSlide = std::make_unique<PageSlideComponent>();
    // Added without being made visible, then raised above the controls added so far without taking
    // the keyboard focus.
    addChildComponent (*pageSlide);
    pageSlide->toFront (false);
}

void GRIMHALDEAudioProcessorEditor::setPage (int page)
{
    // Out-of-range pages are pulled in, so 3 becomes 2 and -1 becomes 0.
    page = juce::jlimit (0, 2, page);
    // Choosing the page already shown changes nothing, and a running tuner stays on.
    if (page == currentPage)
        return;

    // A real page change ends the tuner, and its overlay is updated before the old page is
    // pictured.
    audioProcessor.tunerActive.store (false);
    updateTunerOverlay();

    juce::Image oldShot;
    // Without a laid-out slide area there is nothing to picture, and the page changes at once.
    const bool canSlide = pageSlide != nullptr && pageSlide->getWidth() > 0 && pageSlide->getHeight() > 0;
    // Must be taken before currentPage and the visibility change. It also comes before finish, so
    // a slide still under way is pictured as it stands.
    if (canSlide)
        oldShot = createComponentSnapshot (pageSlide->getBounds(), true, 1.0f);
    if (pageSlide != nullptr)
        pageSlide->finish();

    currentPage = page;
    setParameterValue ("uiPage", static_cast<float> (page));

    updatePageLeds();
    updatePageVisibility();
    updateTunerOverlay();

    if (canSlide)
    {
        // Taken only now, when the controls of the new page are shown and the lamps are up to
        // date.
        auto newShot = createComponentSnapshot (pageSlide->getBounds(), true, 1.0f);
        pageSlide->start (std::move (oldShot),
                          std::move (newShot),
                          PageSlideComponent::directionForPage (page),
                          juce::Time::getMillisecondCounterHiRes());
        startTimer (slideTimerMs);
    }

    repaint();
}

void GRIMHALDEAudioProcessorEditor::updatePageVisibility()
{
    const bool ampPageShown = currentPage == 1;
    for (auto& knob : ampPage.ampKnobs)
        if (knob != nullptr)
            knob->setVisible (ampPageShown);
    if (ampPage.ampProfileLeds != nullptr)
        ampPage.ampProfileLeds->setVisible (ampPageShown);
    for (auto& button : ampPage.cabButtons)
        button.setVisible (ampPageShown);
    for (auto& caption : ampPage.cabTextComponents)
        if (caption != nullptr)
            caption->setVisible (ampPageShown);

    topStrip.logoButton.setVisible (true);
    topStrip.logoButton.toFront (false);
    ampPage.headLogoButton.setVisible (ampPageShown);
    if (ampPage.grillGlow != nullptr)
        ampPage.grillGlow->setVisible (ampPageShown);
    // Hidden on every page, unlike the other cabinet parts.
    for (auto& background : ampPage.cabBackgrounds)
        if (background != nullptr)
            background->setVisible (false);
    if (ampPage.cord != nullptr)
        ampPage.cord->setVisible (ampPageShown);

    updateTunerOverlay();
    if (board != nullptr)
        board->updatePageVisibility();
    stereoPairs.setVisible (currentPage == 2);

    // Only the side in view is refreshed: the cabinet buttons on page 1, the board's switches on
    // pages 0 and 2.
    if (ampPageShown)
        updateCabButtons();
    else if (board != nullptr)
        board->syncBoardSwitches();
}

void GRIMHALDEAudioProcessorEditor::updatePageLeds()
{
    for (int i = 0; i < tunerTab; ++i)
        setPanelSwitchState (pageButtons[static_cast<size_t> (i)],
                             pageTextImages[static_cast<size_t> (i)],
                             currentPage == i,
                             isBypassOn (i));
    setPanelSwitchState (pageButtons[tunerTab],
                         pageTextImages[tunerTab],
                         audioProcessor.tunerActive.load (std::memory_order_relaxed),
                         false);
}

void GRIMHALDEAudioProcessorEditor::setPanelSwitchState (PageButton& tab,
                                                         juce::Component& caption,
                                                         bool active,
                                                         bool bypassed)
{
    // Packs both flags into one number from 0 to 3: active alone is 1, bypassed alone 2, both 3.
    // An unchanged number skips the image and repaint work below, so anything new that affects the
    // look has to be part of it.
    const int state = (bypassed ? 2 : 0) + (active ? 1 : 0);
    if (state == tab.lastLedState)
        return;
    tab.lastLedState = state;

    const auto& picture = active ? skinImages->panelButtonOnImage : skinImages->panelButtonOffImage;
    if (picture.isValid())
    {
        const float opacity = bypassed ? bypassedOpacity : 1.0f;
        const auto overlay =
            bypassed ? juce::Colours::black.withAlpha (bypassedOverlayAlpha) : juce::Colours::transparentBlack;
        // The same picture, opacity and overlay serve the normal, hover and pressed states, so the
        // lamp does not change under the mouse.
        tab.setImages (
            false, true, true, picture, opacity, overlay, picture, opacity, overlay, picture, opacity, overlay);
    }
    // No notification, because this only shows the state and must not act like a click.
    tab.setToggleState (active, juce::dontSendNotification);
    setAlphaWhenItChanges (caption, bypassed ? dimmedCaptionAlpha : 1.0f);
}

bool GRIMHALDEAudioProcessorEditor::isBypassOn (int section) const
{
    if (section < 0 || section > 2)
        return false;
    // The switch is stored as a float; above one half counts as on.
    return context.rawValue (bypassParameterIds[section]) > 0.5f;
}

void GRIMHALDEAudioProcessorEditor::toggleBypass (int section)
{
    if (section < 0 || section > 2)
        return;
    if (auto* parameter = audioProcessor.getParameterTree().getParameter (bypassParameterIds[section]))
        parameter->setValueNotifyingHost (isBypassOn (section) ? 0.0f : 1.0f);
    updatePageLeds();
}

void GRIMHALDEAudioProcessorEditor::toggleTuner()
{
    // Ends a running slide first, so its pictures do not cover the tuner overlay.
    if (pageSlide != nullptr)
        pageSlide->finish();
    audioProcessor.tunerActive.store (!audioProcessor.tunerActive.load());
    updateTunerOverlay();
    // Refreshes the tuner tab's lamp along with the page lamps, which stay lit for the current
    // page.
    updatePageLeds();
}
