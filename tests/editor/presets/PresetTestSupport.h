#pragma once

#include "editor/overlay/ModalOverlay.h"
#include "editor/presets/PresetController.h"
#include "editor/presets/PresetFiles.h"
#include "processor/ProcessorState.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// HOME and TMPDIR point into a fresh folder while alive, so the preset folder (HOME/Documents/
// GRIMHALDE/Presets) and its temporary fallback belong to the test. Restores both and deletes
// the folder afterwards.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("grimhalde-presets-" + juce::String (::getpid()) + "-"
                                   + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())))
    {
        // Tests run in parallel processes: the process id keeps their folders apart.
        root.getChildFile ("home").createDirectory();
        root.getChildFile ("tmp").createDirectory();
        remember ("HOME", root.getChildFile ("home").getFullPathName());
        remember ("TMPDIR", root.getChildFile ("tmp").getFullPathName());
        remember ("XDG_CONFIG_HOME", {});
    }

    ~ScopedTemporaryHome()
    {
        for (const auto& [name, value] : saved)
        {
            if (value.has_value())
                setenv (name.c_str(), value->c_str(), 1);
            else
                unsetenv (name.c_str());
        }
        root.deleteRecursively();
    }

    juce::File home() const { return root.getChildFile ("home"); }
    juce::File temporary() const { return root.getChildFile ("tmp"); }
    juce::File presetsFolder() const { return home().getChildFile ("Documents/GRIMHALDE/Presets"); }

private:
    void remember (const std::string& name, const juce::String& value)
    {
        const char* old = std::getenv (name.c_str());
        saved.emplace_back (name, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
        if (value.isEmpty())
            unsetenv (name.c_str());
        else
            setenv (name.c_str(), value.toRawUTF8(), 1);
    }

    juce::File root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Marks a file or folder immutable while alive, so that not even the superuser can delete,
// replace or (for a folder) add to it. `applied` is false where the file system or the
// process's rights do not allow it; a test then skips.
class ScopedImmutable
{
public:
    explicit ScopedImmutable (const juce::File& target) : path (target.getFullPathName().toStdString())
    {
        applied = setImmutable (true);
    }

    ~ScopedImmutable()
    {
        if (applied)
            setImmutable (false);
    }

    bool applied = false;

private:
    bool setImmutable (bool on) const
    {
        const int descriptor = ::open (path.c_str(), O_RDONLY | O_NONBLOCK);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl (descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl (descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (descriptor);
        return done;
    }

    std::string path;
};

// A processor, an editor-sized parent for the dialogs, a name label and the preset controller,
// in a temporary HOME; messages to the user are collected instead of shown.
class PresetControllerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSize (1000, 674);
        presets = makeController();
    }

    std::unique_ptr<PresetController> makeController()
    {
        auto controller =
            std::make_unique<PresetController> (processor->getParameterTree(),
                                                editor,
                                                label,
                                                UserPresetFolder(),
                                                [this] (const juce::String& title, const juce::String& message)
                                                { messages.emplace_back (title, message); });
        controller->buildFactoryPresets();
        controller->detectCurrentPreset();
        return controller;
    }

    juce::AudioProcessorValueTreeState& parameters() { return processor->getParameterTree(); }

    // Every parameter value and the stored name, as text.
    juce::String soundText() { return presetFileText (ProcessorState::copyParameterState (parameters())); }

    // The one open dialog, or null (fails when there are several).
    ModalOverlay* openDialog()
    {
        ModalOverlay* found = nullptr;
        for (auto* child : editor.getChildren())
            if (auto* overlay = dynamic_cast<ModalOverlay*> (child))
            {
                EXPECT_EQ (found, nullptr) << "more than one dialog open";
                found = overlay;
            }
        return found;
    }

    // The n-th label (0 the title, 1 the message of a confirmation) of the open dialog.
    juce::String dialogLabel (int index)
    {
        int labels = 0;
        if (auto* dialog = openDialog())
            for (auto* child : dialog->getChildren())
                if (auto* text = dynamic_cast<juce::Label*> (child); text != nullptr && labels++ == index)
                    return text->getText();
        return {};
    }

    juce::TextEditor* dialogField()
    {
        if (auto* dialog = openDialog())
            for (auto* child : dialog->getChildren())
                if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                    return field;
        return nullptr;
    }

    // Saves through the dialog as a user does: open it, type, press Save.
    void saveThroughDialog (const juce::String& typed)
    {
        presets->onPresetSaveClicked();
        auto* field = dialogField();
        ASSERT_NE (field, nullptr);
        field->setText (typed);
        openDialog()->finishInput (true);
    }

    juce::File writeFile (const juce::String& name, const juce::String& content)
    {
        home.presetsFolder().createDirectory();
        auto file = home.presetsFolder().getChildFile (name);
        file.replaceWithText (content);
        return file;
    }

    ScopedTemporaryHome home;
    std::unique_ptr<GRIMHALDEAudioProcessor> processor = makeProcessorFromFactory();
    juce::Component editor;
    juce::Label label;
    std::vector<std::pair<juce::String, juce::String>> messages;
    std::unique_ptr<PresetController> presets;
};
