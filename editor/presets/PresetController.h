#pragma once

#include "editor/overlay/EditorTextLook.h"
#include "editor/presets/FactoryPresets.h"
#include "editor/presets/PresetList.h"
#include "editor/presets/UserPresetFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

struct PresetStripControls;

// The editor's presets: the factory table, the current preset (its name and its remembered place
// in the flat list), applying a preset to the processor, the preset menu, previous/next, and the
// user preset files with their save and remove dialogs. Everything runs on the message thread.
//
// Applying a preset replaces every parameter value (what the preset does not name returns to its
// default) through the processor's state migrations; the MIDI bindings and the loaded user
// impulse response stay. Failures change nothing and are reported through the message sink.
class PresetController
{
public:
    // Shows a message to the user (a warning or why something failed).
    using MessageSink = std::function<void (const juce::String& title, const juce::String& message)>;

    // The dialogs open over `dialogParent` (the editor); `presetNameLabel` shows the name.
    PresetController (juce::AudioProcessorValueTreeState& parameters,
                      juce::Component& dialogParent,
                      juce::Label& presetNameLabel,
                      UserPresetFolder folder = {},
                      MessageSink messageSink = {});
    // Closes open dialogs without calling back.
    ~PresetController();

    // The open, previous, next, save and remove buttons of the preset strip call in here.
    void connectButtons (PresetStripControls& strip);

    void buildFactoryPresets();
    void applyPresetState (const juce::ValueTree& tree, const juce::String& name);
    void updatePresetLabel();
    void loadDefaultPreset();
    void onPresetOpenClicked (juce::Component& openButton);
    juce::PopupMenu createPresetMenu();
    void handlePresetMenuResult (int itemId);
    void loadNextPreset();
    void loadPreviousPreset();
    void detectCurrentPreset();

    // User preset files. The load and save report failures and return whether they succeeded.
    void ensurePresetFolder();
    juce::Array<juce::File> findUserPresetFiles() const;
    bool savePresetFile (const juce::String& name, const juce::File& file);
    bool loadPresetFile (const juce::File& file);

    // The save and remove buttons and their dialogs' answers.
    void onPresetSaveClicked();
    void onPresetNameEntered (bool accepted, const juce::String& text);
    void onPresetRemoveClicked();
    void presetRemoveConfirmed (bool accepted, const juce::File& file);

    const juce::String& getCurrentPresetName() const noexcept { return currentPresetName; }
    int getCurrentPresetIndex() const noexcept { return currentPresetIndex; }
    const FactoryPresetTable& getFactoryPresets() const noexcept { return factoryPresets; }
    const juce::File& getPresetsFolder() const noexcept { return presetsFolder.getFolder(); }

    static constexpr const char* defaultPresetName = "Default";

private:
    void stepPreset (PresetStep step);
    void report (const juce::String& title, const juce::String& message) const;

    juce::AudioProcessorValueTreeState& parameters;
    juce::Component& dialogParent;
    juce::Label& presetNameLabel;
    UserPresetFolder presetsFolder;
    MessageSink messageSink;
    bool temporaryFolderReported = false;
    EditorTextLook menuLook;

    juce::String currentPresetName;
    int currentPresetIndex = -1;
    FactoryPresetTable factoryPresets;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetController)
    JUCE_DECLARE_NON_COPYABLE (PresetController)
};
