#include "editor/presets/PresetFiles.h"

#include "platform/ShellFolders.h"

namespace
{
const juce::Identifier stateType { "PARAMS" };

// A preset of every parameter is a few kilobytes; anything far larger is not one.
constexpr juce::int64 maximumPresetFileBytes = 1 << 20;

// The framework's reader accepts a document cut off inside an end tag or a start tag; a whole
// one ends with the end of its root element.
bool endsWithTheRootsEnd (const juce::String& text, const juce::XmlElement& root)
{
    const auto trimmed = text.trimEnd();
    return trimmed.endsWith ("</" + root.getTagName() + ">")
           || (root.getNumChildElements() == 0 && trimmed.endsWith ("/>"));
}
} // namespace

juce::XmlElement::TextFormat presetTextFormat()
{
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customHeader = {};
    format.customEncoding = "UTF-8";
    format.addDefaultHeader = true;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}

juce::ValueTree presetFileFormOf (const juce::ValueTree& state)
{
    auto copy = state.createCopy();
    copy.removeProperty ("customIrPath", nullptr);

    for (auto mappings = copy.getChildWithName ("MidiMappings"); mappings.isValid();
         mappings = copy.getChildWithName ("MidiMappings"))
        copy.removeChild (mappings, nullptr);

    return copy;
}

juce::String presetFileText (const juce::ValueTree& state)
{
    if (const auto xml = state.createXml())
        return xml->toString (presetTextFormat());

    return {};
}

juce::Result writePresetFile (const juce::ValueTree& state, const juce::File& file)
{
    const auto xml = state.createXml();

    if (xml == nullptr)
        return juce::Result::fail ("the state could not be turned into XML.");

    if (file.isDirectory())
        return juce::Result::fail ("a folder named \"" + file.getFileName() + "\" is in the way.");

    const auto folder = file.getParentDirectory();

    if (!folder.isDirectory())
        return juce::Result::fail ("the folder " + folder.getFullPathName() + " does not exist.");

    // Never named "*.preset", so a write cut short is not listed as a preset.
    const auto partial = file.getSiblingFile (file.getFileName() + ".partial").getNonexistentSibling (false);

    {
        juce::FileOutputStream out (partial);

        if (!out.openedOk())
            return juce::Result::fail ("the folder " + folder.getFullPathName() + " cannot be written to ("
                                       + out.getStatus().getErrorMessage() + ").");

        xml->writeTo (out, presetTextFormat());
        out.flush();

        if (out.getStatus().failed())
        {
            const auto reason = out.getStatus().getErrorMessage();
            partial.deleteFile();
            return juce::Result::fail ("writing " + file.getFileName() + " failed (" + reason + ").");
        }
    }

    if (!platform::replaceFile (partial.getFullPathName().toStdString(), file.getFullPathName().toStdString()))
    {
        partial.deleteFile();
        return juce::Result::fail (file.getFileName() + " could not be put in place.");
    }

    return juce::Result::ok();
}

juce::Result readPresetFile (const juce::File& file, juce::ValueTree& state)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty() || !file.exists())
        return juce::Result::fail ("the file does not exist.");

    if (!platform::isRegularFile (path.toStdString()))
        return juce::Result::fail ("it is not a regular file.");

    if (file.getSize() > maximumPresetFileBytes)
        return juce::Result::fail ("it is far too large to be a preset.");

    juce::FileInputStream in (file);

    if (!in.openedOk())
        return juce::Result::fail ("it cannot be read (" + in.getStatus().getErrorMessage() + ").");

    const auto text = in.readEntireStreamAsString();
    juce::XmlDocument document (text);
    const auto xml = document.getDocumentElement();

    if (xml == nullptr)
    {
        const auto error = document.getLastParseError();
        return juce::Result::fail ("it is not well-formed XML" + (error.isEmpty() ? juce::String() : " (" + error + ")")
                                   + ".");
    }

    if (!endsWithTheRootsEnd (text, *xml))
        return juce::Result::fail ("it is not well-formed XML (it ends before its last element does).");

    if (!xml->hasTagName (stateType.toString()))
        return juce::Result::fail ("its root element is <" + xml->getTagName() + ">, not <PARAMS>.");

    auto tree = juce::ValueTree::fromXml (*xml);

    if (!tree.isValid())
        return juce::Result::fail ("it holds no state.");

    state = tree;
    return juce::Result::ok();
}
