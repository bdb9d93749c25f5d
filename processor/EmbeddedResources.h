#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Opens an embedded file by its file name as a stream that reads the compiled-in bytes in place.
//
// Only two kinds of name reach anything:
//  - model files: a name ending in ".nam" (that suffix in any case) is turned into its resource
//    name by mapping "." and "-" to "_" and looked up exactly, so "amp05.nam" opens amp05_nam
//    while "AMP05.NAM" finds nothing;
//  - the three cabinet responses, by their exact names "CAB1.wav", "CAB2.wav" and "CAB3.wav".
// Every other name gives null; the caller decides whether that is an error. Any thread.
std::unique_ptr<juce::InputStream> openEmbeddedResource (const juce::String& fileName);
