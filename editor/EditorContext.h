#pragma once

#include "editor/controls/ControlFactory.h"
#include "editor/layout/CanvasScale.h"
#include "editor/layout/EditorLayout.h"
#include "editor/skin/SkinImages.h"

class GRIMHALDEAudioProcessor;

// What the editor's parts need to build and place their controls: the editor component they are
// added to, the processor and its parameters, the shared pictures, the knob looks, the layout
// description and the current canvas scale. Owned by the editor; lives as long as it.
struct EditorContext
{
    juce::Component& editor;
    GRIMHALDEAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    const SkinImages& images;
    FilmStripLooks& looks;
    const EditorLayout& layout;
    const CanvasScale& canvas;

    // Places a component at a layout element's rectangle; a null element leaves it where it is.
    void placeFromLayout (juce::Component& component, const LayoutElement* element) const
    {
        if (element != nullptr)
            component.setBounds (canvas.toScreenBounds (element->getBounds()));
    }

    // The raw value of a parameter, or the fallback when the tree does not hold it.
    float rawValue (const juce::String& parameterId, float fallback = 0.0f) const
    {
        if (const auto* value = parameters.getRawParameterValue (parameterId))
            return value->load (std::memory_order_relaxed);
        return fallback;
    }
};
