/*
 * Works on the standalone program's holder and window, found through the framework's global
 * instances, and returns false or null where they do not exist.
 */
#include "editor/standalone/StandaloneIntegration.h"

#include <juce_audio_utils/juce_audio_utils.h>

// The standalone wrapper's holder and window classes; only a standalone program has instances.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace standalone
{
bool isStandaloneProgram()
{
    return juce::JUCEApplicationBase::getInstance() != nullptr;
}

bool muteInput()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr)
        return false;

    holder->getMuteInputValue().setValue (true);
    return true;
}

bool showAudioSettingsDialog()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr)
        return false;

    holder->showAudioSettingsDialog();
    return true;
}

juce::Button* findOptionsButton (juce::Component& topLevelWindow)
{
    for (auto* child : topLevelWindow.getChildren())
    {
        auto* button = dynamic_cast<juce::Button*> (child);
        if (button == nullptr)
            continue;

        // The text must match exactly, but the name need only contain the word in any case, so a
        // button named "Audio options" matches too.
        if (button->getButtonText() == "Options" || button->getName() == "Options"
            || button->getName().containsIgnoreCase ("options"))
            return button;
    }
    return nullptr;
}

juce::Button* hideOptionsButton (juce::Component& editor)
{
    if (!isStandaloneProgram())
        return nullptr;

    // getTopLevelComponent gives the editor itself while it has no parent, so this finds the
    // window's button only once the editor is inside the window.
    auto* button = findOptionsButton (*editor.getTopLevelComponent());
    if (button != nullptr)
    {
        button->setVisible (false);
        button->setInterceptsMouseClicks (false, false);
    }
    return button;
}
} // namespace standalone
