#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"

#include <gtest/gtest.h>

// The timer repaints an output meter or the profile LEDs only when the frame they show changes:
// an unchanged frame would paint the same pixels again.

namespace
{
using Access = EditorTestAccess;

// Counts the repaints of the component it is installed on (the framework hands every repaint
// of a component to its cached image first).
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter (int& counter) : repaints (counter) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return count(); }
    bool invalidate (const juce::Rectangle<int>&) override { return count(); }
    void releaseResources() override {}

private:
    bool count()
    {
        ++repaints;
        return true;
    }
    int& repaints;
};

class MeterRepaints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.editor->setSize (1024, 690);
        // A first tick shows the start-up frames before counting starts.
        tick();
        outputMeter().setCachedComponentImage (new RepaintCounter (meterRepaints));
        profileLeds().setCachedComponentImage (new RepaintCounter (ledRepaints));
        meterRepaints = ledRepaints = 0; // installing one repaints
    }

    void tick() { Access::timerTick (*rig.editor); }
    FilmStripImageComponent& outputMeter() { return *Access::topStrip (*rig.editor).meterComponents[2]; }
    FilmStripImageComponent& profileLeds() { return *Access::ampPage (*rig.editor).ampProfileLeds; }

    EditorRig rig;
    int meterRepaints = 0;
    int ledRepaints = 0;
};
} // namespace

TEST_F (MeterRepaints, AnOutputMeterRepaintsOnlyWhenItsFrameChanges)
{
    // 12 frames: the level 0.5 shows frame 6 (5.5 rounds up), 0.52 still frame 6, 0.56 frame 6
    // too (6.16), 0.6 frame 7 (6.6).
    struct Step
    {
        float level;
        int frame;
        int repaints;
    };
    const Step steps[] = { { 0.5f, 6, 1 }, { 0.52f, 6, 1 }, { 0.56f, 6, 1 },
                           { 0.6f, 7, 2 }, { 0.6f, 7, 2 },  { 0.0f, 0, 3 } };
    for (const auto& step : steps)
    {
        rig.processor->outputMeterLeft.store (step.level);
        tick();
        EXPECT_EQ (outputMeter().frameIndex, step.frame) << step.level;
        EXPECT_EQ (meterRepaints, step.repaints) << step.level;
    }
}

TEST_F (MeterRepaints, TheProfileLedsRepaintOnlyWhenTheProfileChanges)
{
    rig.set ("ampProfile", 3.0f);
    tick();
    EXPECT_EQ (profileLeds().frameIndex, 2);
    EXPECT_EQ (ledRepaints, 1);

    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ (ledRepaints, 1) << "the same LED is not repainted on every tick";

    rig.set ("ampProfile", 4.0f);
    tick();
    EXPECT_EQ (profileLeds().frameIndex, 3);
    EXPECT_EQ (ledRepaints, 2);
}
