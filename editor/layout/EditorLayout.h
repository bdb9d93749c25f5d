#pragma once

#include "editor/layout/LayoutElement.h"

// The layout description: where the skinned elements sit on the design canvas, read from the
// embedded JSON document, with the lookups by name and group the editor places its children by.
// Name comparisons ignore capitalisation character by character.
class EditorLayout
{
public:
    // Reads the embedded description.
    void loadLayout();
    // Reads a description from UTF-8 JSON text: an array of objects; anything else gives no
    // elements, and items that are not objects are skipped.
    void loadLayoutFrom (const juce::String& jsonText);

    // The first element whose trimmed name equals the trimmed name, or null.
    const LayoutElement* findLayoutElement (const juce::String& name) const;
    // As findLayoutElement, and the element's group must contain group (an empty group accepts any).
    const LayoutElement* findLayoutElementInGroup (const juce::String& name, const juce::String& group) const;
    // The first element whose name contains text (an empty text accepts the first element).
    const LayoutElement* findLayoutElementContaining (const juce::String& text) const;

    const juce::OwnedArray<LayoutElement>& getElements() const noexcept { return layoutElements; }

private:
    juce::OwnedArray<LayoutElement> layoutElements;
};
