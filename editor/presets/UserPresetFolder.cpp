#include "editor/presets/UserPresetFolder.h"

#include "editor/EditorFolders.h"
#include "platform/ShellFolders.h"

#include <algorithm>

namespace
{
// No folder at all when the base is unknown: a child of an empty file would be a folder under
// the file-system root.
juce::File presetsFolderUnder (const juce::File& base)
{
    return base == juce::File() ? juce::File() : base.getChildFile ("GRIMHALDE").getChildFile ("Presets");
}

juce::File fileAt (const std::string& path)
{
    const auto text = juce::String::fromUTF8 (path.c_str());
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}
} // namespace

UserPresetFolder::UserPresetFolder() : UserPresetFolder (userPresetsFolder(), fileAt (platform::temporaryFolderPath()))
{
}

UserPresetFolder::UserPresetFolder (juce::File folder, juce::File temporaryFolder)
    : presetsFolder (std::move (folder)),
      temporaryBase (std::move (temporaryFolder))
{
}

void UserPresetFolder::ensurePresetFolder()
{
    // Something at the path that is not a folder makes it as unusable as no Documents folder.
    if (presetsFolder != juce::File() && (presetsFolder.isDirectory() || presetsFolder.createDirectory().wasOk()))
        return;

    if (movedToTemporary)
        return;

    presetsFolder = presetsFolderUnder (temporaryBase);
    presetsFolder.createDirectory();
    movedToTemporary = true;
}

juce::File UserPresetFolder::fileForPresetName (const juce::String& name) const
{
    return presetsFolder == juce::File() ? juce::File()
                                         : presetsFolder.getChildFile (sanitisePresetName (name) + ".preset");
}

juce::Array<juce::File> UserPresetFolder::findUserPresetFiles() const
{
    juce::Array<juce::File> files;

    if (presetsFolder == juce::File() || !presetsFolder.isDirectory())
        return files;

    for (const auto& file : presetsFolder.findChildFiles (juce::File::findFiles, false, "*.preset"))
        if (platform::isRegularFile (file.getFullPathName().toStdString()))
            files.add (file);

    std::stable_sort (files.begin(), files.end(), comparePresetFiles);
    return files;
}

bool comparePresetFiles (const juce::File& a, const juce::File& b)
{
    return a.getFileName().compareIgnoreCase (b.getFileName()) < 0;
}

juce::String sanitisePresetName (const juce::String& name)
{
    auto sanitised = name.trim();

    for (const auto character : juce::String ("/\\:*?\"<>|"))
        sanitised = sanitised.replaceCharacter (character, '_');

    return sanitised.isEmpty() ? juce::String ("untitled") : sanitised;
}
