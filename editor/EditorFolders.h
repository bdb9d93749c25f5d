#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The user preset folder: Documents/GRIMHALDE/Presets. Without a documents folder it is an
// empty juce::File, never a path at the root of the file system; the preset handling then falls
// back to the temporary folder.
juce::File userPresetsFolder (const std::string& documentsFolderPath);
// The same for this machine's documents folder.
juce::File userPresetsFolder();
