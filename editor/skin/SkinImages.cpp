/*
 * Fills a SkinImages object from the PNG data built into the program and keeps that object alive
 * between editors. The constructor lists each picture as a target member with its bytes, has
 * decodeAll load the list on a few threads, and only then cuts the faceplates and the cleared
 * board sheet out of the decoded sheets. keepForTheProcess adds one more holder of the shared
 * pointer, so its use count does not fall to zero when the last editor closes.
 */
#include "editor/skin/SkinImages.h"

#include "editor/board/BoardPictures.h"

#include "BinaryData.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
// One picture to decode: where it goes and its embedded bytes.
struct PendingPicture
{
    // Points at a member of the SkinImages being built. Several threads write through these
    // pointers without a lock, so no two entries of one list may have the same target.
    juce::Image* target;
    const char* data;
    int size;
};

// PNG decoding is most of the time an editor takes to open the first time; the pictures are
// independent, so a few threads share them.
void decodeAll (const std::vector<PendingPicture>& pictures)
{
    // Hands out the indices: next++ gives each number to one thread only, so no picture is decoded
    // twice and a thread with small pictures simply takes more of them.
    std::atomic<size_t> next { 0 };
    auto work = [&]
    {
        for (size_t i = next++; i < pictures.size(); i = next++)
            *pictures[i].target =
                juce::ImageFileFormat::loadFrom (pictures[i].data, static_cast<size_t> (pictures[i].size));
    };

    // hardware_concurrency may return 0 when the count is unknown; raising it to 1 first keeps the
    // unsigned subtraction from wrapping. 0 or 1 gives no helpers, 2 gives one, and 8 gives min
    // (3, 7) = 3.
    const auto helpers = std::min<unsigned> (3, std::max (1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back (work);
    // The calling thread decodes too, so the list is finished even with no helpers.
    work();
    // The helpers use next and pictures by reference, and the constructor reads the sheets right
    // after this call, so no thread may outlive it.
    for (auto& thread : threads)
        thread.join();
}

// A keeper deleted when the framework shuts down (when the plug-in is unloaded or the program
// ends): it holds the pictures from the first editor on, so that reopening the editor does not
// decode them again.
struct SkinImagesKeeper : public juce::DeletedAtShutdown
{
    // Clearing the pointer lets a later keepForTheProcess create a new keeper instead of taking a
    // deleted one for live.
    ~SkinImagesKeeper() override { instance = nullptr; }

    SharedSkinImages images;
    static inline SkinImagesKeeper* instance = nullptr;
};
} // namespace

// Builds one PendingPicture; the size constant's name is made by pasting Size onto the data name,
// so cord_png goes with cord_pngSize.
#define GRIMHALDE_SKIN_IMAGE(member, name)                  \
    {                                                       \
        &(member), BinaryData::name, BinaryData::name##Size \
    }
#define GRIMHALDE_SKIN_BUTTON(member, normalName, hoverName, clickedName)                             \
    GRIMHALDE_SKIN_IMAGE (member.normal, normalName), GRIMHALDE_SKIN_IMAGE (member.hover, hoverName), \
        GRIMHALDE_SKIN_IMAGE (member.clicked, clickedName)

SkinImages::SkinImages()
{
    // pedalFaceplates and boardSheetCleared are absent here because they are computed below from
    // four of these sheets.
    const std::vector<PendingPicture> pictures {
        GRIMHALDE_SKIN_IMAGE (cabBackgroundImages[0], cab_a_png),
        GRIMHALDE_SKIN_IMAGE (cabBackgroundImages[1], cab_b_png),
        GRIMHALDE_SKIN_IMAGE (cabBackgroundImages[2], cab_c_png),
        GRIMHALDE_SKIN_IMAGE (cabBackgroundImages[3], no_cab_png),
        GRIMHALDE_SKIN_IMAGE (backgroundImage, background_png),
        GRIMHALDE_SKIN_IMAGE (boardBackgroundImage, board_background_png),
        GRIMHALDE_SKIN_IMAGE (knob01Strip, Knob01_129_png),
        GRIMHALDE_SKIN_IMAGE (knob03Strip, Knob03_129_png),
        GRIMHALDE_SKIN_IMAGE (knob02Strip, Knob02_129_png),
        GRIMHALDE_SKIN_IMAGE (cordImage, cord_png),
        GRIMHALDE_SKIN_IMAGE (knob4fStrip, knob_4f_png),
        GRIMHALDE_SKIN_IMAGE (knob9Strip, knob_9_png),
        GRIMHALDE_SKIN_IMAGE (orangeKnobStrip, orangeknob101_png),
        GRIMHALDE_SKIN_IMAGE (brenmorKnobStrip, brenmorknob128_png),
        GRIMHALDE_SKIN_BUTTON (logo, logo_png, logo_hover_png, logo_clicked_png),
        GRIMHALDE_SKIN_IMAGE (switchOnImage, Switch_on_png),
        GRIMHALDE_SKIN_IMAGE (switchOffImage, Switch_off_png),
        GRIMHALDE_SKIN_IMAGE (cabButtonOnImage, cab_button_on_png),
        GRIMHALDE_SKIN_IMAGE (cabButtonOffImage, cab_button_off_png),
        GRIMHALDE_SKIN_IMAGE (panelButtonOnImage, panel_button_on_png),
        GRIMHALDE_SKIN_IMAGE (panelButtonOffImage, panel_button_off_png),
        GRIMHALDE_SKIN_IMAGE (meterStrip, meter12_png),
        GRIMHALDE_SKIN_IMAGE (led9Strip, led9_png),
        GRIMHALDE_SKIN_IMAGE (led4Strip, led4_png),
        GRIMHALDE_SKIN_BUTTON (open, open_png, openHover_png, openClicked_png),
        GRIMHALDE_SKIN_BUTTON (left, left_png, leftHover_png, leftClicked_png),
        GRIMHALDE_SKIN_BUTTON (right, right_png, rightHover_png, rightClicked_png),
        GRIMHALDE_SKIN_BUTTON (save, save_png, saveHover_png, saveClicked_png),
        GRIMHALDE_SKIN_BUTTON (remove, remove_png, removeHover_png, removeClicked_png),
        GRIMHALDE_SKIN_BUTTON (settings, settings_png, settingsHover_png, settingsClicked_png),
        GRIMHALDE_SKIN_IMAGE (grillGlowImage, grill_glow_png),
        GRIMHALDE_SKIN_IMAGE (cabCaptionImages[0], CAB_A_png),
        GRIMHALDE_SKIN_IMAGE (cabCaptionImages[1], CAB_B_png),
        GRIMHALDE_SKIN_IMAGE (cabCaptionImages[2], CAB_C_png),
        GRIMHALDE_SKIN_IMAGE (cabCaptionImages[3], IR_png),
        GRIMHALDE_SKIN_IMAGE (cabCaptionImages[4], CAB_OFF_png),
        GRIMHALDE_SKIN_IMAGE (pageTextImages[0], page_text_pedal_png),
        GRIMHALDE_SKIN_IMAGE (pageTextImages[1], page_text_amp_png),
        GRIMHALDE_SKIN_IMAGE (pageTextImages[2], page_text_fx_png),
        GRIMHALDE_SKIN_IMAGE (pageTextImages[3], page_text_tuner_png),
        GRIMHALDE_SKIN_IMAGE (infoBackgroundImage, info_background_png),
        GRIMHALDE_SKIN_IMAGE (pedalSheet, morvakpedals_png),
        GRIMHALDE_SKIN_IMAGE (brenmorSheet, brenmorpedals_png),
        GRIMHALDE_SKIN_IMAGE (swoleFaceplate, swolepedal_png),
        GRIMHALDE_SKIN_IMAGE (fxSheet, morvakfx_png),
        GRIMHALDE_SKIN_IMAGE (footswitchOnImage, Footswitch_ON_512x512_png),
        GRIMHALDE_SKIN_IMAGE (footswitchOffImage, Footswitch_OFF_512x512_png),
        GRIMHALDE_SKIN_IMAGE (ledOffImage, LED_OFF_256x256_png),
        GRIMHALDE_SKIN_IMAGE (ledImages[0], led_green_png),
        GRIMHALDE_SKIN_IMAGE (ledImages[1], led_yellow_png),
        GRIMHALDE_SKIN_IMAGE (ledImages[2], led_orange_png),
        GRIMHALDE_SKIN_IMAGE (ledImages[3], led_red_png),
        GRIMHALDE_SKIN_IMAGE (ledImages[4], led_blue_png),
        GRIMHALDE_SKIN_IMAGE (ledImages[5], led_pink_png),
        GRIMHALDE_SKIN_IMAGE (ledImages[6], led_white_png),
    };
    decodeAll (pictures);

    const auto board = board::makeBoardPictures (pedalSheet, brenmorSheet, swoleFaceplate, fxSheet);
    pedalFaceplates = board.pedalFaceplates;
    boardSheetCleared = board.boardBackground;
}

void SkinImages::keepForTheProcess()
{
    // Without a lock, the test and the creation belong on one thread. The keeper needs no delete
    // here: its DeletedAtShutdown base registers it for deletion by the framework.
    if (SkinImagesKeeper::instance == nullptr)
        SkinImagesKeeper::instance = new SkinImagesKeeper();
}
