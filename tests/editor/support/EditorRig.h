#pragma once

#include "editor/GRIMHALDEAudioProcessorEditor.h"
#include "processor/GRIMHALDEAudioProcessor.h"
#include "support/MessageLoop.h"

#include <memory>

// A processor with its skinned editor, made the way a host makes it (createEditorIfNeeded), not
// on the desktop. The editor is deleted before the processor.
struct EditorRig
{
    EditorRig()
        : processor (std::make_unique<GRIMHALDEAudioProcessor>()),
          editor (dynamic_cast<GRIMHALDEAudioProcessorEditor*> (processor->createEditorIfNeeded()))
    {
    }

    ~EditorRig() { closeEditor(); }

    void closeEditor()
    {
        if (editor == nullptr)
            return;
        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    // Closes the editor and opens a new one, as a host does when the user reopens the window.
    void reopenEditor()
    {
        closeEditor();
        editor.reset (dynamic_cast<GRIMHALDEAudioProcessorEditor*> (processor->createEditorIfNeeded()));
    }

    // Sets a parameter to a plain value from outside the editor (as host automation does).
    void set (const juce::String& identifier, float plainValue)
    {
        auto* parameter = processor->getParameterTree().getParameter (identifier);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float get (const juce::String& identifier) const
    {
        return processor->getParameterTree().getRawParameterValue (identifier)->load();
    }

    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
    std::unique_ptr<GRIMHALDEAudioProcessorEditor> editor;
};
