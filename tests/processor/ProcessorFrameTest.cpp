/*
 * Checks a processor that has been built but not prepared: its identity, its bus layouts, and the
 * values it publishes before any audio runs. Every test gets its own instance from
 * makeProcessorFromFactory, so no state passes from one test to the next. Bus changes stay inside
 * the test that makes them, and no block is processed here.
 */
#include "processor/GRIMHALDEAudioProcessor.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
TEST (ProcessorFrame, AnswersWithItsIdentity)
{
    auto processor = makeProcessorFromFactory();
    // A fatal assertion, because the lines below dereference the pointer.
    ASSERT_NE (processor, nullptr);

    EXPECT_EQ (processor->getName(), "GRIMHALDE");
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);

    // Indices on both sides of the single valid one, 0, are tried: selecting -1, 1 or 7 must leave
    // program 0 current, and asking for their names must still answer.
    for (int index : { -1, 0, 1, 7 })
    {
        processor->setCurrentProgram (index);
        EXPECT_EQ (processor->getCurrentProgram(), 0);
        EXPECT_EQ (processor->getProgramName (index), "Default") << "the one program has a name";
    }

    EXPECT_EQ (juce::String (JucePlugin_Manufacturer), "CorvelSound");
    EXPECT_EQ (juce::String (JucePlugin_VersionString), "2.5");
    // The code packs one version part per byte: 2.5 gives 2 << 16 = 0x20000 plus 5 << 8 = 0x500,
    // with zero in the lowest byte. It has to change together with the string above.
    EXPECT_EQ (JucePlugin_VersionCode, 0x20500);
}

TEST (ProcessorFrame, StartsWithStereoBusesNamedInputAndOutput)
{
    auto processor = makeProcessorFromFactory();
    // Both counts are asserted fatally since getBus gives a null pointer for a bus that does not
    // exist.
    ASSERT_EQ (processor->getBusCount (true), 1);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor->hasStereoMainBuses());
}

struct LayoutCase
{
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool supported;
};

TEST (ProcessorFrame, AcceptsMonoAndStereoLayoutsExceptStereoToMono)
{
    auto processor = makeProcessorFromFactory();
    const std::vector<LayoutCase> cases {
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), false },
        { juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::quadraphonic(), false },
    };

    // The check only asks and does not apply the layout, so one processor can serve all the cases.
    // Each layout starts empty and gets exactly one input and one output bus.
    for (const auto& layoutCase : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (layoutCase.input);
        layout.outputBuses.add (layoutCase.output);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), layoutCase.supported)
            << layoutCase.input.getDescription() << " -> " << layoutCase.output.getDescription();
    }
}

TEST (ProcessorFrame, MonoBusesAreNotStereoMainBuses)
{
    auto processor = makeProcessorFromFactory();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // The change must succeed before the next check means anything: a refused layout would leave
    // the stereo default in place.
    ASSERT_TRUE (processor->setBusesLayout (layout));
    EXPECT_FALSE (processor->hasStereoMainBuses());
}

TEST (ProcessorFrame, PublishedValuesStartEmpty)
{
    auto processor = makeProcessorFromFactory();
    EXPECT_EQ (processor->tunerFrequency.load(), 0.0f);
    // The note starts at -1, unlike the levels and frequency, which start at zero.
    EXPECT_EQ (processor->tunerNote.load(), -1);
    EXPECT_EQ (processor->tunerCents.load(), 0.0f);
    EXPECT_FALSE (processor->tunerActive.load());
    EXPECT_EQ (processor->inputMeterLeft.load(), 0.0f);
    EXPECT_EQ (processor->inputMeterRight.load(), 0.0f);
    EXPECT_EQ (processor->outputMeterLeft.load(), 0.0f);
    EXPECT_EQ (processor->outputMeterRight.load(), 0.0f);
}

TEST (ProcessorFrame, EffectStereoSwitchesStartOn)
{
    auto processor = makeProcessorFromFactory();
    auto& tree = processor->getParameterTree();
    // Raw parameter values are floats even for switches, so on is read as above 0.5.
    for (const char* identifier : { "fxStereo", "fxEchoStereo", "fxChamberStereo" })
        EXPECT_GT (tree.getRawParameterValue (identifier)->load(), 0.5f) << identifier;
}

TEST (ProcessorFrame, ManyProcessorsConstructAndDestroyWithoutPreparation)
{
    // The second processor is built while the first is still alive, so anything they share has to
    // cope with two owners, and with being set up again in the next round.
    for (int round = 0; round < 4; ++round)
    {
        auto first = makeProcessorFromFactory();
        auto second = makeProcessorFromFactory();
        EXPECT_NE (first.get(), second.get());
    }
}
} // namespace
