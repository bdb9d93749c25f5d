/*
 * Connects the preset buttons, menu and dialogs to the parameter state and keeps the name label in
 * step with it. Loading from the menu, the arrows or a file goes through applyPresetState, which
 * installs a tree and updates the name. Besides the name there is a position in the combined
 * preset list, or -1 when just the name is known. buildFactoryPresets has to run before the menu,
 * stepping and detectCurrentPreset can see factory presets. Menus and dialogs answer later, so
 * their callbacks hold weak references and do nothing once the controller is gone.
 */
#include "editor/presets/PresetController.h"

#include "editor/overlay/ModalOverlay.h"
#include "editor/presets/PresetFiles.h"
#include "editor/topstrip/PresetStripControls.h"
#include "processor/ProcessorState.h"

#include <algorithm>

namespace
{
// Kept on the state tree and in saved preset files; detectCurrentPreset reads it back before it
// compares any sounds.
const juce::Identifier presetNameProperty { "grimhaldeCurrentPresetName" };

// The default message sink. The box opens asynchronously, so reporting does not wait for the user.
void showWarningBox (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

// An empty sink is replaced by the warning box, so report can call messageSink unchecked. The
// tree, the parent and the label are held by reference and have to outlive the controller, whose
// destructor still uses the parent.
PresetController::PresetController (juce::AudioProcessorValueTreeState& parameterTree,
                                    juce::Component& parent,
                                    juce::Label& nameLabel,
                                    UserPresetFolder folder,
                                    MessageSink sink)
    : parameters (parameterTree),
      dialogParent (parent),
      presetNameLabel (nameLabel),
      presetsFolder (std::move (folder)),
      messageSink (sink ? std::move (sink) : MessageSink (showWarningBox))
{
}

PresetController::~PresetController()
{
    // A dialog left open would have nobody to answer to, since its callback does nothing without
    // the controller.
    ModalOverlay::closeOverlaysIn (dialogParent);
}

// The handlers capture this directly, so the buttons must not be clicked after the controller is
// gone. Empty button slots are skipped.
void PresetController::connectButtons (PresetStripControls& strip)
{
    auto& buttons = strip.presetButtons;

    if (auto* open = buttons[PresetStripControls::openButton].get())
        open->onClick = [this, open] { onPresetOpenClicked (*open); };
    if (auto* left = buttons[PresetStripControls::leftButton].get())
        left->onClick = [this] { loadPreviousPreset(); };
    if (auto* right = buttons[PresetStripControls::rightButton].get())
        right->onClick = [this] { loadNextPreset(); };
    if (auto* save = buttons[PresetStripControls::saveButton].get())
        save->onClick = [this] { onPresetSaveClicked(); };
    if (auto* remove = buttons[PresetStripControls::removeButton].get())
        remove->onClick = [this] { onPresetRemoveClicked(); };
}

// The leading :: selects the free function; without it the name would find this method.
void PresetController::buildFactoryPresets()
{
    ::buildFactoryPresets (factoryPresets);
}

void PresetController::applyPresetState (const juce::ValueTree& tree, const juce::String& name)
{
    // A refused tree leaves the name, the position and the label as they were.
    if (!ProcessorState::installPreset (tree, name, parameters))
        return;

    currentPresetName = name;
    // The list position is unknown here; stepPreset, which knows it, writes it after this returns.
    currentPresetIndex = -1;
    updatePresetLabel();
}

void PresetController::updatePresetLabel()
{
    presetNameLabel.setText (currentPresetName.isEmpty() ? juce::String (defaultPresetName) : currentPresetName,
                             juce::dontSendNotification);
}

void PresetController::loadDefaultPreset()
{
    applyPresetState (makeDefaultPresetState(), defaultPresetName);
}

juce::PopupMenu PresetController::createPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);
    menu.addItem (presetmenu::defaultItemId, defaultPresetName);

    juce::PopupMenu factoryMenu;
    // The ids run on across the groups: if the first group has 3 presets, the second starts at
    // firstFactoryItemId + 3. findFactoryPresetForMenuId gets the id and the table but not this
    // menu, so it depends on the same group and preset order.
    int itemId = presetmenu::firstFactoryItemId;

    for (const auto& group : orderedPresetGroups (factoryPresets))
    {
        juce::PopupMenu groupMenu;
        for (const auto& preset : factoryPresets.at (group))
            groupMenu.addItem (itemId++, preset.name);
        factoryMenu.addSubMenu (group, groupMenu);
    }

    menu.addSubMenu ("Factory", factoryMenu);

    const auto userFiles = findUserPresetFiles();

    if (userFiles.isEmpty())
    {
        menu.addItem (presetmenu::userEmptyItemId, "User (empty)");
    }
    else
    {
        juce::PopupMenu userMenu;
        // A user item's id carries its index in the file list, which handlePresetMenuResult gets
        // back by subtraction.
        for (int index = 0; index < userFiles.size(); ++index)
            userMenu.addItem (presetmenu::firstUserItemId + index, userFiles[index].getFileNameWithoutExtension());
        menu.addSubMenu ("User", userMenu);
    }

    return menu;
}

void PresetController::onPresetOpenClicked (juce::Component& openButton)
{
    // The choice arrives after this method has returned, when the controller may already have been
    // destroyed.
    juce::WeakReference<PresetController> self (this);

    createPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&openButton),
                                      [self] (int itemId)
                                      {
                                          if (self != nullptr)
                                              self->handlePresetMenuResult (itemId);
                                      });
}

void PresetController::handlePresetMenuResult (int itemId)
{
    // JUCE passes 0 when the menu is dismissed, and 0 is not a valid item id, so nothing is loaded
    // then.
    if (itemId == presetmenu::defaultItemId)
    {
        loadDefaultPreset();
    }
    else if (itemId >= presetmenu::firstFactoryItemId && itemId < presetmenu::firstUserItemId)
    {
        if (const auto* preset = findFactoryPresetForMenuId (factoryPresets, itemId))
            applyPresetState (preset->state, preset->name);
    }
    else if (itemId >= presetmenu::firstUserItemId)
    {
        // The folder may have changed while the menu was open.
        const auto userFiles = findUserPresetFiles();
        const int index = itemId - presetmenu::firstUserItemId;

        // An index past the end of the new list, possible after files were removed, loads nothing.
        if (index < userFiles.size())
            loadPresetFile (userFiles[index]);
    }
}

void PresetController::loadNextPreset()
{
    stepPreset (PresetStep::next);
}

void PresetController::loadPreviousPreset()
{
    stepPreset (PresetStep::previous);
}

void PresetController::stepPreset (PresetStep step)
{
    // Built anew for each step, so that files added or removed since the last one count.
    const auto entries = buildPresetList (factoryPresets, findUserPresetFiles());
    const int position = stepPresetPosition (entries, currentPresetIndex, currentPresetName, step);

    // A negative position means there is nothing to step to, and the current preset stays.
    if (position < 0)
        return;

    const auto& entry = entries[static_cast<size_t> (position)];

    // Both branches can reset currentPresetIndex to -1 through applyPresetState, so the new
    // position has to be stored after them.
    if (entry.isFactory)
        applyPresetState (entry.state, entry.name);
    else
        loadPresetFile (entry.file);

    // Also when the file could not be loaded, so the next step goes on from there.
    currentPresetIndex = position;
}

// Finds a name for the state that is already in place. A stored name wins; otherwise the state is
// compared with the presets up to the first match.
void PresetController::detectCurrentPreset()
{
    ensurePresetFolder();

    const auto state = ProcessorState::copyParameterState (parameters);
    const auto storedName = state.getProperty (presetNameProperty).toString();

    if (storedName.isNotEmpty())
    {
        currentPresetName = storedName;
        currentPresetIndex = -1;
        updatePresetLabel();
        return;
    }

    // State and presets are compared as preset file text. If this text is empty the search does
    // not start, so it cannot match an entry that also gives empty text.
    const auto stateText = presetFileText (presetFileFormOf (state));
    const auto userFiles = findUserPresetFiles();
    const auto entries = buildPresetList (factoryPresets, userFiles);

    // Set before the search, so a state that matches nothing is shown under the default name.
    currentPresetName = defaultPresetName;
    currentPresetIndex = -1;

    for (size_t position = 0; position < entries.size() && stateText.isNotEmpty(); ++position)
    {
        const auto& entry = entries[position];
        // For a factory entry this is a handle to the shared preset tree, so it must not be
        // modified here; for a file, readPresetFile supplies the tree.
        juce::ValueTree candidate = entry.state;

        // A file that cannot be read is no match; it is reported when someone loads it.
        if (!entry.isFactory && readPresetFile (entry.file, candidate).failed())
            continue;

        if (presetFileText (candidate) == stateText)
        {
            currentPresetName = entry.name;
            currentPresetIndex = static_cast<int> (position);
            break;
        }
    }

    updatePresetLabel();
}

void PresetController::ensurePresetFolder()
{
    presetsFolder.ensurePresetFolder();
}

juce::Array<juce::File> PresetController::findUserPresetFiles() const
{
    return presetsFolder.findUserPresetFiles();
}

bool PresetController::savePresetFile (const juce::String& name, const juce::File& file)
{
    ensurePresetFolder();

    // The name goes into the file's tree first; the live tree gets it after the file has been
    // written, so a failed save leaves the current name alone.
    auto state = presetFileFormOf (ProcessorState::copyParameterState (parameters));
    state.setProperty (presetNameProperty, name, nullptr);

    // An empty juce::File means there is no folder to save in; turning it into a failure lets both
    // cases share the report below.
    const auto written = file == juce::File() ? juce::Result::fail ("there is no folder to save presets in.")
                                              : writePresetFile (state, file);

    if (written.failed())
    {
        report ("Save Preset", "The preset " + quoted (name) + " was not saved: " + written.getErrorMessage());
        return false;
    }

    // The host's project remembers the name with the state.
    parameters.state.setProperty (presetNameProperty, name, nullptr);
    currentPresetName = name;
    updatePresetLabel();

    // Reported once per controller; later saves into the temporary folder do not repeat it.
    if (presetsFolder.isInTemporaryFolder() && !temporaryFolderReported)
    {
        temporaryFolderReported = true;
        report ("Save Preset",
                "The Documents folder cannot hold presets, so " + quoted (name) + " was saved in "
                    + presetsFolder.getFolder().getFullPathName()
                    + ". The system may delete files there: copy the presets you want to keep.");
    }

    return true;
}

bool PresetController::loadPresetFile (const juce::File& file)
{
    juce::ValueTree state;
    const auto read = readPresetFile (file, state);

    if (read.failed())
    {
        report ("Load Preset",
                "The preset file " + quoted (file.getFileName())
                    + " was not loaded, the sound is "
                      "unchanged: "
                    + read.getErrorMessage());
        return false;
    }

    // The name comes from the file name, not from the name stored inside, so a renamed file shows
    // its new name.
    applyPresetState (state, file.getFileNameWithoutExtension());
    return true;
}

void PresetController::onPresetSaveClicked()
{
    ensurePresetFolder();

    // With the default preset loaded the text field starts empty instead of offering the default
    // name.
    const auto initialText = currentPresetName == defaultPresetName ? juce::String() : currentPresetName;
    juce::WeakReference<PresetController> self (this);

    showTextInputOverlay (&dialogParent,
                          "Save Preset",
                          initialText,
                          [self] (bool accepted, const juce::String& text)
                          {
                              if (self != nullptr)
                                  self->onPresetNameEntered (accepted, text);
                          });
}

void PresetController::onPresetNameEntered (bool accepted, const juce::String& text)
{
    if (!accepted)
        return;

    // "  Lead " is saved as "Lead", and blanks alone become "untitled".
    const auto trimmed = text.trim();
    const auto name = trimmed.isEmpty() ? juce::String ("untitled") : trimmed;
    const auto file = presetsFolder.fileForPresetName (name);

    // An empty File does not exist either, so a missing folder also goes to savePresetFile, which
    // reports it.
    if (!file.existsAsFile())
    {
        savePresetFile (name, file);
        return;
    }

    juce::WeakReference<PresetController> self (this);

    // name and file are captured by value because the answer comes after this method has returned.
    showConfirmOverlay (&dialogParent,
                        "Overwrite preset?",
                        "A preset named " + quoted (name) + " already exists. Overwrite?",
                        "Overwrite",
                        "Cancel",
                        [self, name, file] (bool overwrite)
                        {
                            if (self != nullptr && overwrite)
                                self->savePresetFile (name, file);
                        });
}

void PresetController::onPresetRemoveClicked()
{
    if (currentPresetName.isEmpty() || currentPresetName == defaultPresetName)
    {
        report ("Remove Preset", "No user preset is currently loaded.");
        return;
    }

    const auto userFiles = findUserPresetFiles();
    const auto* match =
        std::find_if (userFiles.begin(),
                      userFiles.end(),
                      [this] (const juce::File& file)
                      { return file.getFileNameWithoutExtension().equalsIgnoreCase (currentPresetName); });

    if (match == userFiles.end() || !match->existsAsFile())
    {
        report ("Remove Preset", "The current preset is not a user preset and cannot be removed.");
        return;
    }

    // Copied because match points into userFiles, which ends with this method, while the dialog
    // answers later.
    const auto file = *match;
    juce::WeakReference<PresetController> self (this);

    showConfirmOverlay (&dialogParent,
                        "Remove Preset",
                        "Are you sure you want to remove " + quoted (file.getFileNameWithoutExtension()) + "?",
                        "Remove",
                        "Cancel",
                        [self, file] (bool accepted)
                        {
                            if (self != nullptr)
                                self->presetRemoveConfirmed (accepted, file);
                        });
}

void PresetController::presetRemoveConfirmed (bool accepted, const juce::File& file)
{
    if (!accepted)
        return;

    // A file that is already gone counts as removed; a failed delete stops here, before the sound
    // is changed.
    if (file.existsAsFile() && !file.deleteFile())
    {
        report ("Remove Preset",
                "The preset file " + quoted (file.getFileName())
                    + " could not be deleted; it and the current sound are kept.");
        return;
    }

    // Another preset may have been loaded while the dialog was open; its sound is then left alone.
    if (file.getFileNameWithoutExtension() == currentPresetName)
        loadDefaultPreset();
}

void PresetController::report (const juce::String& title, const juce::String& message) const
{
    // Logged before the sink is called, so the message is recorded whatever the sink does with it.
    juce::Logger::writeToLog ("GRIMHALDE presets: " + title + ": " + message);
    messageSink (title, message);
}
