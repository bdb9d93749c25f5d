/*
 * Reduces two raw parameter values to an on flag and a choice, from which the lit button and the
 * picture follow.
 */
#include "editor/cabinet/CabinetChoice.h"

#include <cmath>

CabinetChoice CabinetChoice::read (juce::AudioProcessorValueTreeState& parameters)
{
    CabinetChoice shown;
    if (const auto* enable = parameters.getRawParameterValue ("irenable"))
        shown.on = enable->load() > 0.5f;
    if (const auto* choice = parameters.getRawParameterValue ("irChoice"))
    {
        const float value = choice->load();
        // NaN is caught first because jlimit would pass it through to lround, whose result is then
        // unspecified.
        shown.choice = std::isnan (value) ? 1 : static_cast<int> (std::lround (juce::jlimit (1.0f, 4.0f, value)));
    }
    return shown;
}

bool CabinetChoice::isLit (int button) const noexcept
{
    if (button == cabOff)
        return !on;
    // Buttons count from 0 and choices from 1: choice 2 lights button 1, cabB.
    return on && button >= cabA && button <= userFile && choice == button + 1;
}

int CabinetChoice::shownPicture() const noexcept
{
    if (!on || choice == userFileChoice)
        return pictureNoCab;
    return choice - 1;
}
