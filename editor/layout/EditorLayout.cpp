/*
 * Turns the JSON description into a list of owned elements, which the lookups then scan in
 * document order, comparing upper-cased text. A load replaces the whole list, so element pointers
 * handed out earlier dangle afterwards. Duplicate names are allowed: the earliest match wins, and
 * a lookup without a match returns null.
 */
#include "editor/layout/EditorLayout.h"

#include "BinaryData.h"

namespace
{
juce::String upperCased (const juce::String& text)
{
    return text.toUpperCase();
}
} // namespace

void EditorLayout::loadLayout()
{
    loadLayoutFrom (juce::String::fromUTF8 (BinaryData::GRIMHALDE_GUI_json, BinaryData::GRIMHALDE_GUI_jsonSize));
}

void EditorLayout::loadLayoutFrom (const juce::String& jsonText)
{
    // Clearing before parsing means that malformed text leaves an empty layout, not the previous
    // one.
    layoutElements.clear (true);

    const juce::var parsed = juce::JSON::parse (jsonText);
    const auto* items = parsed.getArray();
    if (items == nullptr)
        return;

    for (const auto& item : *items)
    {
        const auto* object = item.getDynamicObject();
        if (object == nullptr)
            continue;

        auto element = std::make_unique<LayoutElement>();
        element->name = object->getProperty ("name").toString().trim();
        element->group = object->getProperty ("group").toString();
        element->type = object->getProperty ("type").toString();
        element->style = object->getProperty ("style").toString();
        // A missing property reads as a void var, which converts to 0 here and to an empty string
        // above.
        element->x = static_cast<int> (object->getProperty ("x"));
        element->y = static_cast<int> (object->getProperty ("y"));
        element->width = static_cast<int> (object->getProperty ("width"));
        element->height = static_cast<int> (object->getProperty ("height"));
        layoutElements.add (element.release());
    }
}

const LayoutElement* EditorLayout::findLayoutElement (const juce::String& name) const
{
    return findLayoutElementInGroup (name, {});
}

const LayoutElement* EditorLayout::findLayoutElementInGroup (const juce::String& name, const juce::String& group) const
{
    // The name must match whole, but the group only in part: "pedal knobs" finds an element whose
    // group is "pedal knobs/knob01_129".
    const auto wantedName = upperCased (name.trim());
    const auto wantedGroup = upperCased (group);

    for (const auto* element : layoutElements)
        if (upperCased (element->name.trim()) == wantedName
            && (wantedGroup.isEmpty() || upperCased (element->group).contains (wantedGroup)))
            return element;

    return nullptr;
}

const LayoutElement* EditorLayout::findLayoutElementContaining (const juce::String& text) const
{
    const auto wanted = upperCased (text);

    for (const auto* element : layoutElements)
        if (upperCased (element->name).contains (wanted))
            return element;

    return nullptr;
}
