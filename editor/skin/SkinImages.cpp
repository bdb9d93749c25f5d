#include "editor/skin/SkinImages.h"

#include "BinaryData.h"

namespace
{
juce::Image decode(const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}

#define GRIMHALDE_SKIN_IMAGE(name) decode(BinaryData::name, BinaryData::name##Size)

SkinImages::ButtonPictures decodeButton(const char* normal, int normalSize, const char* hover, int hoverSize,
                                        const char* clicked, int clickedSize)
{
    return { decode(normal, normalSize), decode(hover, hoverSize), decode(clicked, clickedSize) };
}

#define GRIMHALDE_SKIN_BUTTON(normal, hover, clicked)                                                     \
    decodeButton(BinaryData::normal, BinaryData::normal##Size, BinaryData::hover, BinaryData::hover##Size, \
                 BinaryData::clicked, BinaryData::clicked##Size)
} // namespace

SkinImages::SkinImages()
{
    cabBackgroundImages = { GRIMHALDE_SKIN_IMAGE(cab_a_png), GRIMHALDE_SKIN_IMAGE(cab_b_png),
                            GRIMHALDE_SKIN_IMAGE(cab_c_png), GRIMHALDE_SKIN_IMAGE(no_cab_png) };
    backgroundImage = GRIMHALDE_SKIN_IMAGE(background_png);
    boardBackgroundImage = GRIMHALDE_SKIN_IMAGE(board_background_png);

    knob01Strip = GRIMHALDE_SKIN_IMAGE(Knob01_129_png);
    knob03Strip = GRIMHALDE_SKIN_IMAGE(Knob03_129_png);
    knob02Strip = GRIMHALDE_SKIN_IMAGE(Knob02_129_png);
    cordImage = GRIMHALDE_SKIN_IMAGE(cord_png);
    knob4fStrip = GRIMHALDE_SKIN_IMAGE(knob_4f_png);
    knob9Strip = GRIMHALDE_SKIN_IMAGE(knob_9_png);
    orangeKnobStrip = GRIMHALDE_SKIN_IMAGE(orangeknob101_png);
    brenmorKnobStrip = GRIMHALDE_SKIN_IMAGE(brenmorknob128_png);

    logo = GRIMHALDE_SKIN_BUTTON(logo_png, logo_hover_png, logo_clicked_png);
    switchOnImage = GRIMHALDE_SKIN_IMAGE(Switch_on_png);
    switchOffImage = GRIMHALDE_SKIN_IMAGE(Switch_off_png);
    cabButtonOnImage = GRIMHALDE_SKIN_IMAGE(cab_button_on_png);
    cabButtonOffImage = GRIMHALDE_SKIN_IMAGE(cab_button_off_png);
    panelButtonOnImage = GRIMHALDE_SKIN_IMAGE(panel_button_on_png);
    panelButtonOffImage = GRIMHALDE_SKIN_IMAGE(panel_button_off_png);
    meterStrip = GRIMHALDE_SKIN_IMAGE(meter12_png);
    led9Strip = GRIMHALDE_SKIN_IMAGE(led9_png);
    led4Strip = GRIMHALDE_SKIN_IMAGE(led4_png);

    open = GRIMHALDE_SKIN_BUTTON(open_png, openHover_png, openClicked_png);
    left = GRIMHALDE_SKIN_BUTTON(left_png, leftHover_png, leftClicked_png);
    right = GRIMHALDE_SKIN_BUTTON(right_png, rightHover_png, rightClicked_png);
    save = GRIMHALDE_SKIN_BUTTON(save_png, saveHover_png, saveClicked_png);
    remove = GRIMHALDE_SKIN_BUTTON(remove_png, removeHover_png, removeClicked_png);
    settings = GRIMHALDE_SKIN_BUTTON(settings_png, settingsHover_png, settingsClicked_png);

    grillGlowImage = GRIMHALDE_SKIN_IMAGE(grill_glow_png);
    cabCaptionImages = { GRIMHALDE_SKIN_IMAGE(CAB_A_png), GRIMHALDE_SKIN_IMAGE(CAB_B_png),
                         GRIMHALDE_SKIN_IMAGE(CAB_C_png), GRIMHALDE_SKIN_IMAGE(IR_png),
                         GRIMHALDE_SKIN_IMAGE(CAB_OFF_png) };
    pageTextImages = { GRIMHALDE_SKIN_IMAGE(page_text_pedal_png), GRIMHALDE_SKIN_IMAGE(page_text_amp_png),
                       GRIMHALDE_SKIN_IMAGE(page_text_fx_png), GRIMHALDE_SKIN_IMAGE(page_text_tuner_png) };
    infoBackgroundImage = GRIMHALDE_SKIN_IMAGE(info_background_png);
}
