/*
 * Decodes the embedded footswitch and lamp pictures, and fetches the board pictures, all in the
 * constructor's initialiser list, so a finished object is completely loaded.
 */
#include "editor/board/BoardImages.h"

#include "editor/board/BoardPictures.h"

#include "BinaryData.h"

namespace
{
// Gives a null image for data no known format can read, so callers test isValid() instead of
// catching an error.
juce::Image decode (const char* data, int size) { return juce::ImageFileFormat::loadFrom (data, (size_t) size); }
} // namespace

// The position of each lamp picture in ledImages is its colour index, so the order must not
// change.
BoardImages::BoardImages()
    : pictures (board::loadEmbeddedBoardPictures()),
      footswitchOnImage (decode (BinaryData::Footswitch_ON_512x512_png, BinaryData::Footswitch_ON_512x512_pngSize)),
      footswitchOffImage (decode (BinaryData::Footswitch_OFF_512x512_png, BinaryData::Footswitch_OFF_512x512_pngSize)),
      ledOffImage (decode (BinaryData::LED_OFF_256x256_png, BinaryData::LED_OFF_256x256_pngSize)),
      ledImages { decode (BinaryData::led_green_png, BinaryData::led_green_pngSize),
                  decode (BinaryData::led_yellow_png, BinaryData::led_yellow_pngSize),
                  decode (BinaryData::led_orange_png, BinaryData::led_orange_pngSize),
                  decode (BinaryData::led_red_png, BinaryData::led_red_pngSize),
                  decode (BinaryData::led_blue_png, BinaryData::led_blue_pngSize),
                  decode (BinaryData::led_pink_png, BinaryData::led_pink_pngSize),
                  decode (BinaryData::led_white_png, BinaryData::led_white_pngSize) }
{
}
