#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The cabinet as the parameters choose it: "irenable" (on above 0.5) and "irChoice" (1 to 4:
// CAB A, CAB B, CAB C, the user's file), and what the five buttons and the cabinet picture show
// for it.
struct CabinetChoice
{
    enum Button
    {
        cabA,
        cabB,
        cabC,
        userFile,
        cabOff,
        numButtons
    };

    enum Picture
    {
        pictureCabA,
        pictureCabB,
        pictureCabC,
        pictureNoCab,
        numPictures
    };

    static constexpr int userFileChoice = 4;

    bool on = false;
    int choice = 1; // rounded and limited to 1..4

    // A missing "irenable" counts as off, a missing "irChoice" as CAB A.
    static CabinetChoice read (juce::AudioProcessorValueTreeState& parameters);

    bool isLit (int button) const noexcept;
    // The user's file has no picture of its own: it shows no_cab.
    int shownPicture() const noexcept;
};
