#pragma once

#include <juce_core/juce_core.h>

// The folder of user preset files: Documents/GRIMHALDE/Presets, or the temporary folder's
// GRIMHALDE/Presets when that cannot be created. It is created only when needed; once moved to
// the temporary location it stays there for the life of the object.
class UserPresetFolder
{
public:
    // The folder under the user's Documents folder (an empty base when there is none).
    UserPresetFolder();
    // A given folder, and the temporary base to fall back to (tests use their own).
    UserPresetFolder (juce::File folder, juce::File temporaryBase);

    const juce::File& getFolder() const noexcept { return presetsFolder; }

    // Makes sure the folder exists, moving it to the temporary location when it cannot be made.
    void ensurePresetFolder();

    // True once the folder has moved to the temporary location, which the system may clear.
    bool isInTemporaryFolder() const noexcept { return movedToTemporary; }

    // The file a preset of that name is saved in; none when there is no folder.
    juce::File fileForPresetName (const juce::String& name) const;

    // The regular files directly inside the folder whose names match "*.preset", sorted by
    // file name ignoring case; empty when the folder does not exist.
    juce::Array<juce::File> findUserPresetFiles() const;

private:
    juce::File presetsFolder;
    juce::File temporaryBase;
    bool movedToTemporary = false;
};

// The listing order: a before b when a's file name (with extension) is less, ignoring case.
bool comparePresetFiles (const juce::File& a, const juce::File& b);

// The file-name form of a preset name: trimmed, the characters / \ : * ? " < > | replaced by
// underscores, "untitled" when nothing is left.
juce::String sanitisePresetName (const juce::String& name);
