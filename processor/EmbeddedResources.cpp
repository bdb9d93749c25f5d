/*
 * Finds bytes linked into the binary by file name, through the generated lookup for models and by
 * direct comparison for cabinet responses, and wraps them in a stream.
 */
#include "processor/EmbeddedResources.h"

#include <BinaryData.h>

namespace
{
std::unique_ptr<juce::InputStream> streamOver (const char* data, int size)
{
    // A model name the lookup doesn't know arrives here as null and becomes an empty result.
    if (data == nullptr)
        return nullptr;
    // The false stops the stream from copying: it reads the static data directly, which outlives
    // any stream.
    return std::make_unique<juce::MemoryInputStream> (data, static_cast<size_t> (size), false);
}
} // namespace

std::unique_ptr<juce::InputStream> openEmbeddedResource (const juce::String& fileName)
{
    if (fileName.endsWithIgnoreCase (".nam"))
    {
        const auto resourceName = fileName.replaceCharacter ('.', '_').replaceCharacter ('-', '_');
        int size = 0;
        const char* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
        return streamOver (data, size);
    }

    if (fileName == "CAB1.wav")
        return streamOver (BinaryData::CAB1_wav, BinaryData::CAB1_wavSize);
    if (fileName == "CAB2.wav")
        return streamOver (BinaryData::CAB2_wav, BinaryData::CAB2_wavSize);
    if (fileName == "CAB3.wav")
        return streamOver (BinaryData::CAB3_wav, BinaryData::CAB3_wavSize);

    return nullptr;
}
