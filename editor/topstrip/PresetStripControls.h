#pragma once

#include "editor/EditorContext.h"

#include <array>
#include <memory>

// The preset strip of the top area: the open, previous, next, save and remove buttons, the
// settings button (standalone only) and the preset name label. What the preset buttons do is
// set by the preset handling through their onClick.
struct PresetStripControls
{
    enum ButtonIndex
    {
        openButton,
        leftButton,
        rightButton,
        saveButton,
        removeButton,
        settingsButton,
        numButtons
    };

    std::array<std::unique_ptr<juce::ImageButton>, numButtons> presetButtons;
    juce::Label presetNameLabel;

    // The six buttons with their pictures; the settings button opens the standalone's audio
    // settings and is visible only in the standalone program. Then the name label.
    void create (EditorContext& context);
    // The label's font follows the canvas scale.
    void updateLabelFont (const CanvasScale& canvas);
    void layout (const EditorContext& context);
};
