#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

// The built VST3 bundle's editor, opened by a host in a real top-level window (needs an X
// display; CTest runs these through tests/gui/support/run_with_xvfb.sh).

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, GRIMHALDE_VST3_BUNDLE);
    if (descriptions.isEmpty())
    {
        error = "no plug-in type found";
        return {};
    }
    return format.createInstanceFromDescription (*descriptions[0], 48000.0, 512, error);
}

class HostedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        juce::String error;
        plugin = loadPlugin (error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    static void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    // The framework's hosting window answers an X configure event with an asynchronous message
    // that holds it by plain pointer; let those arrive before the window is deleted.
    static void closeWindow (std::unique_ptr<juce::AudioProcessorEditor>& editor)
    {
        editor->removeFromDesktop();
        pump (300);
        editor.reset();
        pump (50);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostedEditor, OpensInAWindowKeepsTheCanvasRatioWhenResizedAndCloses)
{
    ASSERT_TRUE (plugin->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    pump (500);
    ASSERT_NE (editor->getPeer(), nullptr);
    EXPECT_EQ (editor->getWidth(), 1024);
    EXPECT_EQ (editor->getHeight(), 690);

    for (const auto& wanted : { juce::Point<int> (1500, 900),
                                juce::Point<int> (1100, 1000),
                                juce::Point<int> (800, 500),
                                juce::Point<int> (5000, 3000) })
    {
        editor->setSize (wanted.x, wanted.y);
        pump (100);
        const double ratio = static_cast<double> (editor->getWidth()) / editor->getHeight();
        EXPECT_NEAR (ratio, 1000.0 / 674.0, 0.004) << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_GE (editor->getWidth(), 1000);
        EXPECT_LE (editor->getWidth(), 4000);
    }

    closeWindow (editor);
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    // A second editor opens in the same instance after the first closed.
    editor.reset (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pump (200);
    EXPECT_EQ (editor->getWidth(), 1024);
    closeWindow (editor);
    plugin.reset();
    pump (100);
}
} // namespace
