/*
 * Handles a click on the user-file button, either by selecting the file already loaded or by
 * running a file dialog and loading its result. The dialog is asynchronous:
 * chooseImpulseResponseFile returns at once, and the callback later passes the result to
 * useChosenFile. Parameters are written through the supplied writer, and only once a user file is
 * loaded.
 */
#include "editor/cabinet/ImpulseResponseChooser.h"

#include "editor/cabinet/CabinetChoice.h"
#include "processor/GRIMHALDEAudioProcessor.h"

#include <cmath>

namespace
{
void showWarningBox (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}
} // namespace

ImpulseResponseChooser::ImpulseResponseChooser (GRIMHALDEAudioProcessor& processorToUse,
                                                juce::Component& ownerComponent,
                                                ParameterWriter writer,
                                                std::function<void()> cabinetChanged,
                                                MessageSink messageSink)
    : processor (processorToUse),
      owner (&ownerComponent),
      writeParameter (std::move (writer)),
      onCabinetChanged (std::move (cabinetChanged)),
      showMessage (messageSink ? std::move (messageSink) : MessageSink (showWarningBox))
{
}

// The reason continues a sentence that starts with the file name, so it needs a verb first and no
// full stop: "does not exist" becomes "CAB.wav" does not exist.
void ImpulseResponseChooser::reportNotLoaded (const juce::File& file, const juce::String& reason)
{
    juce::Logger::writeToLog ("GRIMHALDE impulse response not loaded: " + file.getFullPathName() + " " + reason);
    showMessage (failureTitle, "\"" + file.getFileName() + "\" " + reason + ". The cabinet stays as it was.");
}

ImpulseResponseChooser::~ImpulseResponseChooser() = default;

juce::String ImpulseResponseChooser::filePatterns()
{
    const juce::StringArray extensions { "wav", "aif", "aiff", "flac" };
    juce::StringArray patterns;
    for (const auto& extension : extensions)
        patterns.add ("*." + extension);

    // For "wav" this adds "*.WAV" and "*.Wav"; other mixtures such as "wAV" stay unmatched.
    if (juce::File::areFileNamesCaseSensitive())
        for (const auto& extension : extensions)
        {
            patterns.add ("*." + extension.toUpperCase());
            patterns.add ("*." + extension.substring (0, 1).toUpperCase() + extension.substring (1));
        }

    return patterns.joinIntoString (";");
}

std::unique_ptr<juce::FileChooser> ImpulseResponseChooser::makeImpulseResponseChooser (const juce::File& start)
{
    return std::make_unique<juce::FileChooser> (dialogTitle, start, filePatterns(), true);
}

void ImpulseResponseChooser::selectUserFile()
{
    // The choice goes first, so that a cabinet being switched on does not briefly run with the
    // previous choice.
    writeParameter ("irChoice", static_cast<float> (CabinetChoice::userFileChoice));
    writeParameter ("irenable", 1.0f);
}

void ImpulseResponseChooser::chooseImpulseResponseFile()
{
    auto& parameters = processor.getParameterTree();
    const auto* choiceValue = parameters.getRawParameterValue ("irChoice");
    const auto* enableValue = parameters.getRawParameterValue ("irenable");
    const long choice = choiceValue != nullptr ? std::lround (choiceValue->load()) : 1;
    const bool userFileSelected =
        enableValue != nullptr && enableValue->load() > 0.5f && choice == CabinetChoice::userFileChoice;

    // With a file loaded but another cabinet chosen, or the cabinet off, the click only selects
    // the file. The next click finds it selected and goes on to the dialog.
    if (processor.hasUserImpulseResponse() && !userFileSelected)
    {
        selectUserFile();
        onCabinetChanged();
        return;
    }

    const auto storedPath = processor.getCustomIrPath();
    // A stored path whose folder is gone opens the dialog at its default place.
    auto start = storedPath.isNotEmpty() && juce::File::isAbsolutePath (storedPath)
                     ? juce::File (storedPath).getParentDirectory()
                     : juce::File();
    if (!start.isDirectory())
        start = juce::File();

    // Held in a member because launchAsync returns while the dialog is still open, and the chooser
    // must live until it completes.
    impulseResponseChooser = makeImpulseResponseChooser (start);
    dialogOpen = true;
    // The callback holds its own SafePointer, which turns null when the owner is deleted. It is
    // tested before anything is reached through this, which may be gone by then too.
    auto guard = owner;
    impulseResponseChooser->launchAsync (juce::FileBrowserComponent::openMode
                                             | juce::FileBrowserComponent::canSelectFiles,
                                         [this, guard] (const juce::FileChooser& chooser)
                                         {
                                             if (guard == nullptr)
                                                 return;
                                             // The chooser object stays alive after the dialog
                                             // closes, so this flag, not the pointer, tells
                                             // isDialogOpen that it has ended.
                                             dialogOpen = false;
                                             useChosenFile (chooser.getResult());
                                             // Runs after a cancel or a failure as well, so the
                                             // buttons are redrawn from the parameters whatever
                                             // useChosenFile returned.
                                             onCabinetChanged();
                                         });
}

bool ImpulseResponseChooser::useChosenFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false; // cancelled

    // Tested before existsAsFile, which is false for a folder too and would report it as missing.
    if (file.isDirectory())
    {
        reportNotLoaded (file, "is a folder, not a file");
        return false;
    }
    if (!file.existsAsFile())
    {
        reportNotLoaded (file, "does not exist");
        return false;
    }
    if (!processor.loadCustomImpulseResponse (file))
    {
        // The processor has logged its reason.
        showMessage (failureTitle,
                     "\"" + file.getFileName() + "\" could not be read as an impulse response (a WAV, AIFF or FLAC "
                         + "file of audio). The cabinet stays as it was.");
        return false;
    }

    // Reached only after a successful load, so a failure leaves both parameters, and with them the
    // selected cabinet, untouched.
    selectUserFile();
    return true;
}
