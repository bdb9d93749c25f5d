#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Every picture of the skin, decoded once per process from the embedded resources and shared by
// all editors (hold it through SharedSkinImages; the first editor calls keepForTheProcess). A picture that does not decode is a null
// image; every user checks. Pictures are never changed after decoding, so sharing them between
// editors is safe on the message thread.
struct SkinImages
{
    SkinImages();

    // Keeps the pictures alive until the framework shuts down (the plug-in is unloaded or the
    // program ends), so that an editor opened again does not decode them again. Message thread.
    static void keepForTheProcess();

    // Normal, hover and pressed pictures of a picture button.
    struct ButtonPictures
    {
        juce::Image normal, hover, clicked;
    };

    // Cabinet pictures under the amplifier: cab_a, cab_b, cab_c, no_cab.
    std::array<juce::Image, 4> cabBackgroundImages;
    // The editor background (page 1) and the board background (pages 0 and 2).
    juce::Image backgroundImage, boardBackgroundImage;

    // Film strips of the knob looks 1 to 5, and of the board looks 6 and 7.
    juce::Image knob01Strip, knob03Strip, knob02Strip, knob4fStrip, knob9Strip;
    juce::Image orangeKnobStrip, brenmorKnobStrip;

    juce::Image cordImage;
    ButtonPictures logo;
    juce::Image switchOnImage, switchOffImage;
    juce::Image cabButtonOnImage, cabButtonOffImage;
    juce::Image panelButtonOnImage, panelButtonOffImage;
    juce::Image meterStrip; // 12 frames
    juce::Image led9Strip;  // 9 frames
    juce::Image led4Strip;  // 4 frames

    // Preset strip: open, left, right, save, remove, settings.
    ButtonPictures open, left, right, save, remove, settings;

    juce::Image grillGlowImage;
    // Captions of the five cab buttons: CAB A, CAB B, CAB C, IR, CAB OFF.
    std::array<juce::Image, 5> cabCaptionImages;
    // Captions of the page tabs: pedal, amp, fx, tuner.
    std::array<juce::Image, 4> pageTextImages;
    juce::Image infoBackgroundImage;

    // ---- board (pages 0 and 2): the pedal and effects sheets, footswitch and lamp pictures, and
    // what is cut out of the sheets once: the seven faceplates and the pedal sheet with the four
    // pedal rectangles cleared.
    juce::Image pedalSheet, brenmorSheet, swoleFaceplate, fxSheet;
    juce::Image footswitchOnImage, footswitchOffImage, ledOffImage;
    std::array<juce::Image, 7> ledImages; // green, yellow, orange, red, blue, pink, white
    std::array<juce::Image, 7> pedalFaceplates;
    juce::Image boardSheetCleared;

    JUCE_DECLARE_NON_COPYABLE (SkinImages)
};

using SharedSkinImages = juce::SharedResourcePointer<SkinImages>;
