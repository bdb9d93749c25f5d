#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// Where the controls of a pedal or effect unit sit, as fractions of the unit's rectangle. Sizes
// are per cent of the unit's width; a control's height is its width times its aspect.
namespace board
{
enum class UnitLayoutKind
{
    pedalGrid = 0, // Scream, Snarl, Hyper, Chaos
    merciless = 1,
    odx = 2,
    swole = 3,
    echo = 6,
    chamber = 7,
    equaliser = 100
};

struct Placement
{
    float xPercent = 0.0f;
    float yPercent = 0.0f;
    float sizePercent = 0.0f;
    float aspect = 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

struct UnitPlacements
{
    std::vector<Placement> knobs;
    std::optional<Placement> switch1;
    std::optional<Placement> switch2;
    Placement footswitch;
    Placement lamp;
};

struct ScreenMapping
{
    float scale = 1.0f;
    int offsetX = 0;
    int offsetY = 0;

    // A design rectangle in pixels, each product rounded half away from zero.
    juce::Rectangle<int> toPixels (juce::Rectangle<int> design) const;
    juce::Rectangle<int> toPixels (juce::Rectangle<float> design) const;
    int toPixelsX (float designX) const;
    int toPixelsY (float designY) const;
    int toPixelsLength (float designLength) const;
};

UnitPlacements unitPlacements (UnitLayoutKind kind, int numKnobs, bool hasSwitch1);

// The pixel bounds of one control placed in the unit rectangle (design units).
juce::Rectangle<int> placeInUnit (juce::Rectangle<int> unit, const Placement& placement, const ScreenMapping& mapping);

// The pixel bounds of the equaliser's fader i (0 to 9).
juce::Rectangle<int> equaliserFaderBounds (juce::Rectangle<int> unit, int faderIndex, const ScreenMapping& mapping);
} // namespace board
