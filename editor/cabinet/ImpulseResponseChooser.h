#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class GRIMHALDEAudioProcessor;

// The user impulse-response button: the first click switches back to a file loaded earlier, a
// click while that file plays (or before any was loaded) opens an asynchronous file dialog at
// the stored file's folder. A chosen file is loaded by the processor; a missing file, a folder
// or a file that cannot be loaded changes nothing, and a message box (and the log) says why: a
// guitarist who picked a file and hears no change needs to know that it was not taken.
class ImpulseResponseChooser
{
public:
    // Writes a parameter by identifier in its own range, with host notification.
    using ParameterWriter = std::function<void (const char* identifier, float plainValue)>;
    // Shows a failure to the user (title, message); by default an asynchronous warning box.
    using MessageSink = std::function<void (const juce::String& title, const juce::String& message)>;

    // owner: the component whose lifetime bounds the dialog's callback (the editor).
    // onCabinetChanged: redraws the buttons from the parameters, after every outcome.
    ImpulseResponseChooser (GRIMHALDEAudioProcessor& processor,
                            juce::Component& owner,
                            ParameterWriter writeParameter,
                            std::function<void()> onCabinetChanged,
                            MessageSink showMessage = {});
    ~ImpulseResponseChooser();

    // The IR button's click.
    void chooseImpulseResponseFile();

    // The dialog's completion: loads the file and selects it when that works.
    // Returns whether the user file is now selected.
    bool useChosenFile (const juce::File& file);

    bool isDialogOpen() const noexcept { return impulseResponseChooser != nullptr && dialogOpen; }

    // "*.wav;*.aif;*.aiff;*.flac", and on file systems that tell capitals apart also the same
    // patterns in capitals and capitalised, so that "CAB.WAV" can be chosen too.
    static juce::String filePatterns();
    static std::unique_ptr<juce::FileChooser> makeImpulseResponseChooser (const juce::File& start);

    static constexpr const char* dialogTitle = "Load impulse response";
    static constexpr const char* failureTitle = "Impulse response not loaded";

private:
    void selectUserFile();
    void reportNotLoaded (const juce::File& file, const juce::String& reason);

    GRIMHALDEAudioProcessor& processor;
    juce::Component::SafePointer<juce::Component> owner;
    ParameterWriter writeParameter;
    std::function<void()> onCabinetChanged;
    MessageSink showMessage;
    std::unique_ptr<juce::FileChooser> impulseResponseChooser;
    bool dialogOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImpulseResponseChooser)
};
