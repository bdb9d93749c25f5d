#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the built VST3 bundle the way a host does, through the framework's VST3 hosting.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin(juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile(descriptions, GRIMHALDE_VST3_BUNDLE);

    if (descriptions.isEmpty())
    {
        error = "no plug-in type found in " + juce::String(GRIMHALDE_VST3_BUNDLE);
        return {};
    }

    return format.createInstanceFromDescription(*descriptions[0], 48000.0, 512, error);
}

TEST(HostedPlugin, ShowsItsIdentityAndParameters)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile(descriptions, GRIMHALDE_VST3_BUNDLE);

    ASSERT_EQ(descriptions.size(), 1);
    const auto& description = *descriptions[0];
    EXPECT_EQ(description.name, "GRIMHALDE");
    EXPECT_EQ(description.manufacturerName, "CorvelSound");
    EXPECT_EQ(description.version, "2.5");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_TRUE(description.category.contains("Fx"));

    juce::String error;
    auto plugin = loadBuiltPlugin(error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(plugin->getName(), "GRIMHALDE");

    // The host sees our 99 parameters first; the VST3 wrapper appends its bypass parameter and the
    // parameters through which VST3 hosts deliver MIDI controllers.
    const auto& hosted = plugin->getParameters();
    ASSERT_GE(hosted.size(), 99);
    EXPECT_EQ(hosted[0]->getName(100), "Input");
    EXPECT_EQ(hosted[98]->getName(100), "Chamber Shimmer");

    int notMidiControllers = 0;
    for (auto* parameter : hosted)
        if (!parameter->getName(100).startsWith("MIDI CC"))
            ++notMidiControllers;
    EXPECT_EQ(notMidiControllers, 99 + 1);
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
    EXPECT_TRUE(plugin->hasEditor());
}

TEST(HostedPlugin, ProcessesABlockOfSilence)
{
    juce::String error;
    auto plugin = loadBuiltPlugin(error);
    ASSERT_NE(plugin, nullptr) << error;

    plugin->setPlayConfigDetails(2, 2, 48000.0, 512);
    plugin->prepareToPlay(48000.0, 512);

    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock(buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int sample = 0; sample < 512; ++sample)
            ASSERT_TRUE(std::isfinite(buffer.getSample(channel, sample)));

    EXPECT_LT(buffer.getMagnitude(0, 512), 1e-3f);
    plugin->releaseResources();
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
