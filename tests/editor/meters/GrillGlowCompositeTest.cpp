#include "editor/meters/GrillGlowImage.h"
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"
#include "editor/support/PixelComparison.h"

#include <gtest/gtest.h>
#include <BinaryData.h>

// The glow paints its lit part from a pre-blended composite of background and glow; the editor
// then leaves that part of its background out. What is drawn must be the framework's own blend of
// the glow over the background, to the last bit, at every opacity and in every kind of target.

namespace
{
juce::Image skinPicture (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
}

using pixel_comparison::differingPixels;

// The glow over `background`, painted into a target of this format: the whole of it, or only its
// lit part (what a tick repaints).
juce::Image paintGlowOver (GrillGlowImage& glow,
                           const juce::Image& background,
                           juce::Image::PixelFormat format,
                           bool onlyTheLitPart)
{
    juce::Image target (format, background.getWidth(), background.getHeight(), true);
    juce::Graphics g (target);
    g.drawImageAt (background, 0, 0);
    if (onlyTheLitPart)
        g.reduceClipRegion (glow.getLitArea());
    glow.paintEntireComponent (g, false);
    return target;
}

// Two glows over the same background: one pre-blends (it has the backdrop), one does not.
struct GlowPair
{
    explicit GlowPair (juce::Rectangle<int> bounds)
        : background (skinPicture (BinaryData::background_png, BinaryData::background_pngSize)
                          .rescaled (bounds.getWidth(), bounds.getHeight(), juce::Graphics::highResamplingQuality))
    {
        for (auto* glow : { &composited, &blended })
            glow->setBounds (bounds);
        composited.setBackdrop (background, {});
    }

    const juce::Image glowPicture = skinPicture (BinaryData::grill_glow_png, BinaryData::grill_glow_pngSize);
    juce::Image background;
    GrillGlowImage composited { glowPicture }, blended { glowPicture };
};
} // namespace

TEST (GrillGlowComposite, MatchesTheFrameworksBlendAtEveryOpacity)
{
    juce::ScopedJuceInitialiser_GUI framework;
    GlowPair pair ({ 0, 0, 500, 337 });
    juce::Image probeTarget (juce::Image::ARGB, 1, 1, true);
    juce::Graphics probe (probeTarget);

    for (int level = 0; level <= 255; ++level)
    {
        const float alpha = static_cast<float> (level) / 255.0f;
        pair.composited.setGlowAlpha (alpha);
        pair.blended.setGlowAlpha (alpha);
        EXPECT_EQ (pair.composited.getOpaqueArea (probe).isEmpty(), level == 0) << level;
        for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
            for (const bool litPart : { false, true })
                EXPECT_EQ (differingPixels (paintGlowOver (pair.composited, pair.background, format, litPart),
                                            paintGlowOver (pair.blended, pair.background, format, litPart)),
                           0)
                    << "opacity " << level << ", format " << static_cast<int> (format) << ", lit part " << litPart;
    }
}

TEST (GrillGlowComposite, IsNotUsedWhereItWouldNotMatch)
{
    juce::ScopedJuceInitialiser_GUI framework;
    GlowPair pair ({ 0, 0, 500, 337 });
    pair.composited.setGlowAlpha (0.5f);

    juce::Image target (juce::Image::ARGB, 1000, 674, true);
    juce::Graphics scaled (target);
    scaled.addTransform (juce::AffineTransform::scale (2.0f));
    EXPECT_TRUE (pair.composited.getOpaqueArea (scaled).isEmpty()) << "a scaled context resamples";

    juce::Image plainTarget (juce::Image::ARGB, 1, 1, true);
    juce::Graphics plain (plainTarget);
    EXPECT_FALSE (pair.composited.getOpaqueArea (plain).isEmpty());
    pair.composited.setBounds (0, 0, 600, 404);
    EXPECT_TRUE (pair.composited.getOpaqueArea (plain).isEmpty()) << "a new size drops the backdrop";

    juce::Image seeThrough (juce::Image::ARGB, 600, 404, true);
    pair.composited.setBackdrop (seeThrough, {});
    EXPECT_TRUE (pair.composited.getOpaqueArea (plain).isEmpty()) << "a transparent backdrop is refused";
    pair.composited.setBackdrop (pair.background, { 200, 0 });
    EXPECT_TRUE (pair.composited.getOpaqueArea (plain).isEmpty()) << "a backdrop too small is refused";
}

// The whole editor on page 1, as the window draws it, against the editor with the glow blended the
// framework's way (no backdrop), at both ends of the size range and in a scaled snapshot.
TEST (GrillGlowComposite, TheEditorLooksTheSameAsWithABlendedGlow)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto* glow = EditorTestAccess::ampPage (editor).grillGlow.get();
    ASSERT_NE (glow, nullptr);

    struct Size
    {
        int width, height;
        float scale;
    };
    for (const auto& size : { Size { 1000, 674, 1.0f }, Size { 2000, 1348, 1.0f }, Size { 1000, 674, 1.5f } })
    {
        editor.setSize (size.width, size.height);
        const auto bounds = editor.getLocalBounds();
        for (const float alpha : { 0.0f, 1.0f / 255.0f, 0.5f, 252.0f / 255.0f, 253.0f / 255.0f, 1.0f })
        {
            glow->setGlowAlpha (alpha);
            const auto composited = editor.createComponentSnapshot (bounds, true, size.scale);
            glow->setBackdrop ({}, {});
            const auto blended = editor.createComponentSnapshot (bounds, true, size.scale);
            EXPECT_EQ (differingPixels (composited, blended), 0)
                << size.width << " x " << size.height << " at " << size.scale << ", glow " << alpha;
            editor.resized(); // gives the glow its backdrop again
        }
    }
}
