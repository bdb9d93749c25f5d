/*
 * Builds the preset path from text alone, without creating the folder or checking that it exists.
 */
#include "editor/EditorFolders.h"

#include "platform/ShellFolders.h"

juce::File userPresetsFolder (const std::string& documentsFolderPath)
{
    const auto documents = juce::String::fromUTF8 (documentsFolderPath.c_str());
    // An empty path fails this test too.
    if (!juce::File::isAbsolutePath (documents))
        return {};

    return juce::File (documents).getChildFile ("GRIMHALDE").getChildFile ("Presets");
}

juce::File userPresetsFolder()
{
    return userPresetsFolder (platform::documentsFolderPath());
}
