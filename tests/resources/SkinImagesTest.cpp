#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iterator>
#include <vector>

// The skin is drawn by tools/skin/generate.py and committed under resources/skin. These tests
// decode every file from disk and check the geometry the editor relies on when it cuts frames
// from film strips, stretches pictures into layout rectangles and cuts faceplates out of sheets.

namespace
{

juce::File skinFolder()
{
    return juce::File (GRIMHALDE_SOURCE_DIR).getChildFile ("resources").getChildFile ("skin");
}

juce::Image loadSkinImage (const juce::String& fileName)
{
    return juce::ImageFileFormat::loadFrom (skinFolder().getChildFile (fileName));
}

enum class Geometry
{
    exact,  // one frame is exactly w x h pixels
    aspect, // one frame has the proportions of the w x h rectangle it is stretched into
    fits,   // one frame fits inside w x h (captions shown at their own size)
    covers, // the picture is at least w x h (sheets that faceplates are cut from)
    any
};

enum class Alpha
{
    cutout,      // has alpha and the top-left pixel of every frame is fully transparent
    translucent, // has alpha and some pixel is fully transparent
    opaque,      // every pixel fully opaque
    any
};

struct SkinImage
{
    const char* file;
    int frames;
    Geometry geometry;
    int width, height;
    Alpha alpha;
};

const SkinImage skinImages[] = {
    { "background.png", 1, Geometry::exact, 2000, 1348, Alpha::opaque },
    { "board_background.png", 1, Geometry::exact, 2000, 1348, Alpha::opaque },
    { "cab_a.png", 1, Geometry::exact, 2000, 163, Alpha::opaque },
    { "cab_b.png", 1, Geometry::exact, 2000, 164, Alpha::opaque },
    { "cab_c.png", 1, Geometry::exact, 2000, 164, Alpha::opaque },
    { "no_cab.png", 1, Geometry::exact, 2000, 163, Alpha::opaque },
    { "grill_glow.png", 1, Geometry::exact, 2000, 1348, Alpha::cutout },
    { "cord.png", 1, Geometry::aspect, 238, 478, Alpha::cutout },
    { "info_background.png", 1, Geometry::aspect, 1704, 387, Alpha::any },
    { "Knob01_129.png", 129, Geometry::aspect, 146, 163, Alpha::cutout },
    { "Knob02_129.png", 129, Geometry::aspect, 160, 186, Alpha::cutout },
    { "Knob03_129.png", 129, Geometry::aspect, 160, 186, Alpha::cutout },
    { "knob_9.png", 9, Geometry::aspect, 160, 186, Alpha::cutout },
    { "knob_4f.png", 4, Geometry::any, 0, 0, Alpha::cutout },
    { "orangeknob101.png", 101, Geometry::aspect, 1, 1, Alpha::cutout },
    { "brenmorknob128.png", 128, Geometry::aspect, 1, 1, Alpha::cutout },
    { "meter12.png", 12, Geometry::aspect, 69, 192, Alpha::cutout },
    { "led9.png", 9, Geometry::aspect, 165, 153, Alpha::cutout },
    { "led4.png", 4, Geometry::aspect, 155, 76, Alpha::cutout },
    { "Switch_on.png", 1, Geometry::aspect, 450, 530, Alpha::cutout },
    { "Switch_off.png", 1, Geometry::aspect, 450, 530, Alpha::cutout },
    { "Footswitch ON 512x512.png", 1, Geometry::exact, 512, 512, Alpha::cutout },
    { "Footswitch OFF 512x512.png", 1, Geometry::exact, 512, 512, Alpha::cutout },
    { "LED OFF 256x256.png", 1, Geometry::exact, 256, 256, Alpha::cutout },
    { "led_green.png", 1, Geometry::aspect, 1, 1, Alpha::cutout },
    { "led_yellow.png", 1, Geometry::aspect, 1, 1, Alpha::cutout },
    { "led_orange.png", 1, Geometry::aspect, 1, 1, Alpha::cutout },
    { "led_red.png", 1, Geometry::aspect, 1, 1, Alpha::cutout },
    { "led_blue.png", 1, Geometry::aspect, 1, 1, Alpha::cutout },
    { "led_pink.png", 1, Geometry::aspect, 1, 1, Alpha::cutout },
    { "led_white.png", 1, Geometry::aspect, 1, 1, Alpha::cutout },
    { "panel_button_on.png", 1, Geometry::aspect, 148, 148, Alpha::cutout },
    { "panel_button_off.png", 1, Geometry::aspect, 148, 148, Alpha::cutout },
    { "cab_button_on.png", 1, Geometry::aspect, 146, 147, Alpha::cutout },
    { "cab_button_off.png", 1, Geometry::aspect, 146, 147, Alpha::cutout },
    { "page_text_pedal.png", 1, Geometry::fits, 148, 148, Alpha::cutout },
    { "page_text_amp.png", 1, Geometry::fits, 148, 148, Alpha::cutout },
    { "page_text_fx.png", 1, Geometry::fits, 148, 148, Alpha::cutout },
    { "page_text_tuner.png", 1, Geometry::fits, 148, 148, Alpha::cutout },
    { "CAB A.png", 1, Geometry::exact, 81, 17, Alpha::cutout },
    { "CAB B.png", 1, Geometry::exact, 80, 17, Alpha::cutout },
    { "CAB C.png", 1, Geometry::exact, 80, 17, Alpha::cutout },
    { "CAB OFF.png", 1, Geometry::exact, 52, 44, Alpha::cutout },
    { "IR.png", 1, Geometry::fits, 146, 44, Alpha::cutout },
    { "open.png", 1, Geometry::aspect, 41, 25, Alpha::translucent },
    { "openHover.png", 1, Geometry::aspect, 41, 25, Alpha::translucent },
    { "openClicked.png", 1, Geometry::aspect, 41, 25, Alpha::translucent },
    { "left.png", 1, Geometry::aspect, 20, 32, Alpha::translucent },
    { "leftHover.png", 1, Geometry::aspect, 20, 32, Alpha::translucent },
    { "leftClicked.png", 1, Geometry::aspect, 20, 32, Alpha::translucent },
    { "right.png", 1, Geometry::aspect, 20, 32, Alpha::translucent },
    { "rightHover.png", 1, Geometry::aspect, 20, 32, Alpha::translucent },
    { "rightClicked.png", 1, Geometry::aspect, 20, 32, Alpha::translucent },
    { "save.png", 1, Geometry::aspect, 31, 39, Alpha::translucent },
    { "saveHover.png", 1, Geometry::aspect, 31, 39, Alpha::translucent },
    { "saveClicked.png", 1, Geometry::aspect, 31, 39, Alpha::translucent },
    { "remove.png", 1, Geometry::aspect, 30, 36, Alpha::translucent },
    { "removeHover.png", 1, Geometry::aspect, 30, 36, Alpha::translucent },
    { "removeClicked.png", 1, Geometry::aspect, 30, 36, Alpha::translucent },
    { "settings.png", 1, Geometry::aspect, 43, 43, Alpha::translucent },
    { "settingsHover.png", 1, Geometry::aspect, 43, 43, Alpha::translucent },
    { "settingsClicked.png", 1, Geometry::aspect, 43, 43, Alpha::translucent },
    { "logo.png", 1, Geometry::any, 0, 0, Alpha::cutout },
    { "logo_hover.png", 1, Geometry::any, 0, 0, Alpha::cutout },
    { "logo_clicked.png", 1, Geometry::any, 0, 0, Alpha::cutout },
    { "morvakpedals.png", 1, Geometry::exact, 2000, 1348, Alpha::cutout },
    { "brenmorpedals.png", 1, Geometry::covers, 1010, 1209, Alpha::cutout },
    { "swolepedal.png", 1, Geometry::aspect, 490, 779, Alpha::cutout },
    { "morvakfx.png", 1, Geometry::exact, 2000, 1348, Alpha::cutout },
    { "BYPASS.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "cream_hexa.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "main_core.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "metal_knob.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "needle.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "parallel_core.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "STEREO.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "TUNER.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "tunerBackground.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "tunerFrames.png", 1, Geometry::any, 0, 0, Alpha::any },
    { "tuner_faceplate.png", 1, Geometry::exact, 2172, 724, Alpha::cutout },
};

bool anyPixelTransparent (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (data.getPixelColour (x, y).getAlpha() == 0)
                return true;

    return false;
}

bool allPixelsOpaque (const juce::Image& image)
{
    if (!image.hasAlphaChannel())
        return true;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (data.getPixelColour (x, y).getAlpha() != 255)
                return false;

    return true;
}

// Premultiplied brightness of a region: how much a frame lights up when drawn over black.
double litAmount (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = data.getPixelColour (x, y);
            sum += c.getBrightness() * c.getFloatAlpha();
        }

    return sum;
}

bool regionsDiffer (const juce::Image& a, juce::Rectangle<int> areaA, const juce::Image& b, juce::Rectangle<int> areaB)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < areaA.getHeight(); ++y)
        for (int x = 0; x < areaA.getWidth(); ++x)
            if (da.getPixelColour (areaA.getX() + x, areaA.getY() + y).getARGB()
                != db.getPixelColour (areaB.getX() + x, areaB.getY() + y).getARGB())
                return true;

    return false;
}

bool imagesDiffer (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return true;

    return regionsDiffer (a, a.getBounds(), b, b.getBounds());
}

juce::Rectangle<int> frameArea (const juce::Image& strip, int frames, int index)
{
    const int frameHeight = strip.getHeight() / frames;
    return { 0, index * frameHeight, strip.getWidth(), frameHeight };
}

class SkinImages : public ::testing::TestWithParam<SkinImage>
{
};

} // namespace

TEST_P (SkinImages, DecodesWithTheGeometryItIsDrawnWith)
{
    const auto& spec = GetParam();
    const auto image = loadSkinImage (spec.file);
    ASSERT_TRUE (image.isValid()) << spec.file << " does not decode";

    ASSERT_EQ (image.getHeight() % spec.frames, 0) << spec.file << ": height is not a multiple of the frame count";
    const int frameWidth = image.getWidth();
    const int frameHeight = image.getHeight() / spec.frames;
    ASSERT_GT (frameHeight, 0);

    switch (spec.geometry)
    {
        case Geometry::exact:
            EXPECT_EQ (frameWidth, spec.width) << spec.file;
            EXPECT_EQ (frameHeight, spec.height) << spec.file;
            break;
        case Geometry::aspect:
            EXPECT_NEAR (
                (double) frameHeight / frameWidth, (double) spec.height / spec.width, 0.02 * spec.height / spec.width)
                << spec.file;
            break;
        case Geometry::fits:
            EXPECT_LE (frameWidth, spec.width) << spec.file;
            EXPECT_LE (frameHeight, spec.height) << spec.file;
            break;
        case Geometry::covers:
            EXPECT_GE (frameWidth, spec.width) << spec.file;
            EXPECT_GE (frameHeight, spec.height) << spec.file;
            break;
        case Geometry::any:
            break;
    }

    switch (spec.alpha)
    {
        case Alpha::cutout:
            ASSERT_TRUE (image.hasAlphaChannel()) << spec.file;
            for (int f = 0; f < spec.frames; ++f)
                EXPECT_EQ (image.getPixelAt (0, f * frameHeight).getAlpha(), 0) << spec.file << " frame " << f;
            break;
        case Alpha::translucent:
            ASSERT_TRUE (image.hasAlphaChannel()) << spec.file;
            EXPECT_TRUE (anyPixelTransparent (image)) << spec.file;
            break;
        case Alpha::opaque:
            EXPECT_TRUE (allPixelsOpaque (image)) << spec.file;
            break;
        case Alpha::any:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryPicture,
                          SkinImages,
                          ::testing::ValuesIn (skinImages),
                          [] (const ::testing::TestParamInfo<SkinImage>& param)
                          {
                              return juce::String (param.param.file)
                                  .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                  .toStdString();
                          });

TEST (SkinPictures, EveryPngInTheFolderIsListed)
{
    const auto files = skinFolder().findChildFiles (juce::File::findFiles, false, "*.png");
    EXPECT_EQ (files.size(), (int) std::size (skinImages));

    for (const auto& file : files)
    {
        const bool listed = std::any_of (std::begin (skinImages),
                                         std::end (skinImages),
                                         [&] (const SkinImage& s) { return file.getFileName() == s.file; });
        EXPECT_TRUE (listed) << file.getFileName();
    }
}

TEST (SkinPictures, SheetsLeaveTheTopStripAndPresetBarVisible)
{
    // The sheets are drawn 40 units above the canvas; the strip above the page (canvas y 0 to
    // 268) must stay clear so the editor background shows through.
    for (const auto* name : { "morvakpedals.png", "morvakfx.png" })
    {
        const auto sheet = loadSkinImage (name);
        ASSERT_TRUE (sheet.isValid());
        const juce::Image::BitmapData data (sheet, juce::Image::BitmapData::readOnly);
        bool clear = true;
        for (int y = 0; y < 308 && clear; ++y)
            for (int x = 0; x < 2000 && clear; ++x)
                clear = data.getPixelColour (x, y).getAlpha() == 0;
        EXPECT_TRUE (clear) << name;
    }
}

TEST (SkinPictures, FaceplatesSitInsideTheirSheetRectangles)
{
    struct Faceplate
    {
        const char* sheet;
        int x, y;
    };
    const Faceplate faceplates[] = {
        { "morvakpedals.png", 30, 430 },   { "morvakpedals.png", 520, 430 }, { "morvakpedals.png", 1015, 430 },
        { "morvakpedals.png", 1510, 430 }, { "brenmorpedals.png", 30, 430 }, { "brenmorpedals.png", 520, 430 },
        { "swolepedal.png", 0, 0 },
    };

    for (const auto& f : faceplates)
    {
        const auto sheet = loadSkinImage (f.sheet);
        ASSERT_TRUE (sheet.isValid());
        // The pedal body fills the middle of its 490 x 779 rectangle ...
        EXPECT_EQ (sheet.getPixelAt (f.x + 245, f.y + 389).getAlpha(), 255) << f.sheet << " at " << f.x;
        EXPECT_EQ (sheet.getPixelAt (f.x + 245, f.y + 60).getAlpha(), 255) << f.sheet << " at " << f.x;
        // ... and its margins are transparent, so the board shows around it in any slot.
        EXPECT_EQ (sheet.getPixelAt (f.x + 4, f.y + 389).getAlpha(), 0) << f.sheet << " at " << f.x;
        EXPECT_EQ (sheet.getPixelAt (f.x + 486, f.y + 389).getAlpha(), 0) << f.sheet << " at " << f.x;
    }
}

TEST (SkinPictures, MeterFramesLightUpFromTheMinimumInOneNarrowColumn)
{
    const auto strip = loadSkinImage ("meter12.png");
    ASSERT_TRUE (strip.isValid());
    const int frames = 12;
    double previous = -1.0;

    for (int f = 0; f < frames; ++f)
    {
        const auto area = frameArea (strip, frames, f);
        const double lit = litAmount (strip, area);
        EXPECT_GT (lit, previous) << "frame " << f;
        previous = lit;

        // The left and right meters overlap by 55 of 69 units: each column must fit in the
        // remaining 14 so the two stand side by side.
        int left = area.getWidth(), right = -1;
        const juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                if (data.getPixelColour (x, y).getAlpha() != 0)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                }
        EXPECT_LE (right - left + 1, 14) << "frame " << f;
    }
}

TEST (SkinPictures, FilmStripFramesChangeAcrossTheStrip)
{
    struct Strip
    {
        const char* file;
        int frames;
    };
    for (const auto& s : { Strip { "Knob01_129.png", 129 },
                           Strip { "Knob02_129.png", 129 },
                           Strip { "Knob03_129.png", 129 },
                           Strip { "knob_9.png", 9 },
                           Strip { "knob_4f.png", 4 },
                           Strip { "orangeknob101.png", 101 },
                           Strip { "brenmorknob128.png", 128 },
                           Strip { "led9.png", 9 },
                           Strip { "led4.png", 4 } })
    {
        const auto strip = loadSkinImage (s.file);
        ASSERT_TRUE (strip.isValid());
        for (int f = 1; f < s.frames; ++f)
            EXPECT_TRUE (
                regionsDiffer (strip, frameArea (strip, s.frames, f - 1), strip, frameArea (strip, s.frames, f)))
                << s.file << " frames " << f - 1 << " and " << f << " are identical";
    }
}

TEST (SkinPictures, ProfileKnobShowsThroughTheLedRing)
{
    // The LED ring (led9, design 468, 819, 165 x 153) lies over the profile knob (ampSelect,
    // 469, 831, 160 x 186): the middle of the knob must stay uncovered in every frame.
    const auto ring = loadSkinImage ("led9.png");
    ASSERT_TRUE (ring.isValid());
    const int frames = 9;
    const int frameHeight = ring.getHeight() / frames;
    const float sx = (float) ring.getWidth() / 165.0f, sy = (float) frameHeight / 153.0f;
    const int knobX = juce::roundToInt ((469 + 80 - 468) * sx), knobY = juce::roundToInt ((831 + 80 - 819) * sy);

    for (int f = 0; f < frames; ++f)
        EXPECT_EQ (ring.getPixelAt (knobX, f * frameHeight + knobY).getAlpha(), 0) << "frame " << f;
}

TEST (SkinPictures, HoverPressedAndSwitchedStatesLookDifferent)
{
    const std::vector<std::vector<const char*>> groups = {
        { "open.png", "openHover.png", "openClicked.png" },
        { "left.png", "leftHover.png", "leftClicked.png" },
        { "right.png", "rightHover.png", "rightClicked.png" },
        { "save.png", "saveHover.png", "saveClicked.png" },
        { "remove.png", "removeHover.png", "removeClicked.png" },
        { "settings.png", "settingsHover.png", "settingsClicked.png" },
        { "logo.png", "logo_hover.png", "logo_clicked.png" },
        { "Switch_on.png", "Switch_off.png" },
        { "Footswitch ON 512x512.png", "Footswitch OFF 512x512.png" },
        { "panel_button_on.png", "panel_button_off.png" },
        { "cab_button_on.png", "cab_button_off.png" },
        { "LED OFF 256x256.png",
          "led_green.png",
          "led_yellow.png",
          "led_orange.png",
          "led_red.png",
          "led_blue.png",
          "led_pink.png",
          "led_white.png" },
    };

    for (const auto& group : groups)
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_TRUE (imagesDiffer (loadSkinImage (group[i]), loadSkinImage (group[j])))
                    << group[i] << " vs " << group[j];
}

TEST (SkinPictures, TunerFaceplateFillsTheSectionTheTunerUses)
{
    const auto plate = loadSkinImage ("tuner_faceplate.png");
    ASSERT_TRUE (plate.isValid());
    ASSERT_TRUE (plate.hasAlphaChannel());
    const juce::Rectangle<int> section (30, 230, 2112, 234);
    EXPECT_EQ (plate.getPixelAt (section.getCentreX(), section.getCentreY()).getAlpha(), 255);
    EXPECT_EQ (plate.getPixelAt (section.getX() + 60, section.getCentreY()).getAlpha(), 255);
    EXPECT_EQ (plate.getPixelAt (section.getRight() - 60, section.getCentreY()).getAlpha(), 255);
}

namespace
{

struct LayoutRow
{
    const char* name;
    const char* group;
    const char* type;
    const char* style;
    int x, y, width, height;
};

const LayoutRow layoutTable[] = {
    { "Rectangle 1 copy", "tuner", "unknown", "", 1654, 29, 4, 124 },
    { "info_background", "tuner", "unknown", "", 147, 415, 1704, 387 },
    { "needle", "tuner", "unknown", "", 996, 649, 13, 67 },
    { "tunerfames", "tuner", "unknown", "", 829, 563, 340, 130 },
    { "tunerBackground", "tuner", "unknown", "", 770, 483, 459, 290 },
    { "remove", "preset manager", "unknown", "", 607, 218, 30, 36 },
    { "save", "preset manager", "unknown", "", 659, 215, 31, 39 },
    { "open", "preset manager", "unknown", "", 1349, 225, 41, 25 },
    { "right", "preset manager", "unknown", "", 754, 220, 20, 32 },
    { "left", "preset manager", "unknown", "", 712, 220, 20, 32 },
    { "settings", "preset manager", "unknown", "", 1433, 213, 43, 43 },
    { "preset label box", "preset manager", "unknown", "", 786, 221, 550, 32 },
    { "CAB A", "buttons text", "unknown", "", 660, 1260, 81, 17 },
    { "CAB B", "buttons text", "unknown", "", 861, 1257, 80, 17 },
    { "CAB C", "buttons text", "unknown", "", 1062, 1257, 80, 17 },
    { "CAB OFF", "buttons text", "unknown", "", 1276, 1246, 52, 44 },
    { "meter out right", "meters", "unknown", "", 1814, 0, 69, 192 },
    { " meter out left", "meters", "unknown", "", 1800, 0, 69, 192 },
    { "meter in right", "meters", "unknown", "", 130, 0, 69, 192 },
    { " meter in left", "meters", "unknown", "", 116, 0, 69, 192 },
    { "pedal bypass", "Switches", "switch", "", 829, 29, 90, 105 },
    { "gate bypass", "Switches", "switch", "", 509, 35, 90, 105 },
    { "transpose bypass", "Switches", "switch", "", 1550, 35, 90, 105 },
    { "in", "pedal knobs/knob01_129", "knob", "pedal", 186, 19, 146, 163 },
    { "pedal select", "pedal knobs/knob01_129", "knob", "pedal", 356, 19, 146, 163 },
    { "Layer 1", "pedal knobs/knob01_129", "knob", "pedal", 356, 19, 146, 163 },
    { "mix", "pedal knobs/knob01_129", "knob", "pedal", 521, 19, 146, 163 },
    { "tone", "pedal knobs/knob01_129", "knob", "pedal", 686, 19, 146, 163 },
    { "gate", "pedal knobs/knob01_129", "knob", "pedal", 376, 19, 146, 163 },
    { "transpose", "pedal knobs/knob01_129", "knob", "pedal", 1408, 19, 146, 163 },
    { "out", "pedal knobs/knob01_129", "knob", "pedal", 1668, 19, 146, 163 },
    { "bypass_button", "panel Buttons", "unknown", "", 1492, 13, 148, 148 },
    { "tuner_button", "panel Buttons", "unknown", "", 1344, 13, 148, 148 },
    { "stereo_button", "panel Buttons", "unknown", "", 1198, 14, 146, 147 },
    { "in", "amp knobs/knob01_129", "knob", "", 298, 831, 160, 186 },
    { "ampSelect", "amp knobs/knob03_129", "knob", "", 469, 831, 160, 186 },
    { "low", "amp knobs/knob04_129", "knob", "", 609, 831, 160, 186 },
    { "mid", "amp knobs/knob04_129", "knob", "", 749, 831, 159, 185 },
    { "high", "amp knobs/knob04_129", "knob", "", 889, 830, 160, 186 },
    { "tight", "amp knobs/knob04_129", "knob", "", 1059, 831, 160, 186 },
    { "tame", "amp knobs/knob04_129", "knob", "", 1199, 830, 160, 186 },
    { "presence", "amp knobs/knob04_129", "knob", "", 1339, 831, 160, 186 },
    { "depth", "amp knobs/knob04_129", "knob", "", 1478, 830, 160, 187 },
    { "CABA", "cab buttons", "unknown", "", 626, 1194, 146, 147 },
    { "CABOFF", "cab buttons", "unknown", "", 1228, 1196, 148, 148 },
    { "CABC", "cab buttons", "unknown", "", 1028, 1194, 148, 148 },
    { "CABB", "cab buttons", "unknown", "", 827, 1194, 148, 148 },
    { "led4", "led select", "unknown", "", 354, 13, 155, 76 },
    { "led9", "led select", "unknown", "", 468, 819, 165, 153 },
    { "logo", "logo", "unknown", "", 1790, 215, 148, 114 },
    { "head logo", "logo", "unknown", "", 1685, 840, 129, 99 },
    { "cord", "backgrounds", "unknown", "", 12, 870, 238, 478 },
    { "background", "backgrounds", "unknown", "", 0, 0, 2000, 1348 },
    { "grill_glow", "backgrounds", "unknown", "", 0, 0, 2000, 1348 },
    { "no_cab", "backgrounds", "unknown", "", 0, 1185, 2000, 163 },
    { "cab_b", "backgrounds", "unknown", "", 0, 1184, 2000, 164 },
    { "cab_a", "backgrounds", "unknown", "", 0, 1185, 2000, 163 },
    { "cab_c", "backgrounds", "unknown", "", 0, 1184, 2000, 164 },
    { "PAGEPEDAL", "page Buttons", "button", "", 649, 13, 148, 148 },
    { "PAGEAMP", "page Buttons", "button", "", 834, 13, 148, 148 },
    { "PAGEFX", "page Buttons", "button", "", 1019, 13, 148, 148 },
    { "PAGETUNER", "page Buttons", "button", "", 1204, 13, 148, 148 },
};

} // namespace

TEST (SkinLayout, DescriptionHasTheSixtyTwoElementsInFileOrder)
{
    const auto file = skinFolder().getChildFile ("GRIMHALDE_GUI.json");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 12513);

    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    const auto* items = parsed.getArray();
    ASSERT_NE (items, nullptr);
    ASSERT_EQ (items->size(), (int) std::size (layoutTable));

    const juce::StringArray keyOrder { "name", "group", "type", "style", "x", "y", "width", "height" };

    for (int i = 0; i < items->size(); ++i)
    {
        const auto& row = layoutTable[i];
        auto* object = (*items)[i].getDynamicObject();
        ASSERT_NE (object, nullptr) << "element " << i + 1;

        juce::StringArray keys;
        for (const auto& property : object->getProperties())
            keys.add (property.name.toString());
        EXPECT_EQ (keys, keyOrder) << "element " << i + 1;

        EXPECT_EQ (object->getProperty ("name").toString(), juce::String (row.name)) << "element " << i + 1;
        EXPECT_EQ (object->getProperty ("group").toString(), juce::String (row.group)) << "element " << i + 1;
        EXPECT_EQ (object->getProperty ("type").toString(), juce::String (row.type)) << "element " << i + 1;
        EXPECT_EQ (object->getProperty ("style").toString(), juce::String (row.style)) << "element " << i + 1;
        EXPECT_TRUE (object->getProperty ("x").isInt()) << "element " << i + 1;
        EXPECT_EQ ((int) object->getProperty ("x"), row.x) << "element " << i + 1;
        EXPECT_EQ ((int) object->getProperty ("y"), row.y) << "element " << i + 1;
        EXPECT_EQ ((int) object->getProperty ("width"), row.width) << "element " << i + 1;
        EXPECT_EQ ((int) object->getProperty ("height"), row.height) << "element " << i + 1;
    }
}

TEST (SkinLayout, DescriptionUsesFourSpaceIndentation)
{
    const auto lines =
        juce::StringArray::fromLines (skinFolder().getChildFile ("GRIMHALDE_GUI.json").loadFileAsString());
    ASSERT_GT (lines.size(), 3);
    EXPECT_EQ (lines[0], "[");
    EXPECT_EQ (lines[1], "    {");
    EXPECT_EQ (lines[2], "        \"name\": \"Rectangle 1 copy\",");
}

TEST (SkinTunerFont, HasEveryCharacterTheTunerDraws)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (skinFolder().getChildFile ("tuner_display.ttf").loadFileAsData (data));
    auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    ASSERT_NE (typeface, nullptr);

    // A character the face lacks comes out as its placeholder box; every character the tuner
    // draws must have an outline of its own.
    juce::Path placeholder;
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions ("Q", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1);
        typeface->getOutlineForGlyph (glyphs[0], placeholder);
    }

    const juce::String characters ("0123456789+-#ABCDEFGNTS ");
    float digitAdvance = 0.0f;

    for (int i = 0; i < characters.length(); ++i)
    {
        const auto c = characters[i];
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1) << (char) c;
        ASSERT_EQ (offsets.size(), 2) << (char) c;
        const float advance = offsets[1] - offsets[0];
        EXPECT_GT (advance, 0.0f) << (char) c;

        if (c == '0')
            digitAdvance = advance;
        else if (juce::CharacterFunctions::isDigit (c) || c == ' ' || c == '+' || c == '-')
        {
            EXPECT_FLOAT_EQ (advance, digitAdvance) << "the cents readout must not jitter: " << (char) c;
        }

        if (c != ' ')
        {
            juce::Path outline;
            typeface->getOutlineForGlyph (glyphs[0], outline);
            EXPECT_FALSE (outline.isEmpty()) << (char) c;
            EXPECT_FALSE (outline == placeholder) << (char) c << " falls back to the placeholder";
        }
    }
}
