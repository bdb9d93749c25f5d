/*
 * Turns hand-written parameter lists into "PARAMS" trees, packs them as the binary XML a host
 * would hand back, and reads a processor's own save back into a tree. A test builds a tree, passes
 * it through blobOf and restore, then looks at live parameters or at savedTree. Numbers become
 * text on the way through XML, so treeValue converts them back. The fixture gives each test its
 * own processor and routes logging into memory while the test runs.
 */
#pragma once

#include "processor/ProcessorState.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the state tests share: states and blobs made by hand, the processor's saved state, and a
// fixture with a fresh processor and a logger that keeps the log lines.
namespace state_test
{
using Values = std::vector<std::pair<juce::String, juce::var>>;

inline juce::ValueTree makeState (const Values& values, const juce::Identifier& type = "PARAMS")
{
    juce::ValueTree state { type };
    for (const auto& [identifier, value] : values)
    {
        juce::ValueTree child { "PARAM" };
        child.setProperty ("id", identifier, nullptr);
        // A void value makes a child with an id but no "value", which differs from leaving the
        // parameter out of the list.
        if (!value.isVoid())
            child.setProperty ("value", value, nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

// The tree must be valid, because createXml gives null for an invalid one and the result is
// dereferenced.
inline juce::MemoryBlock blobOf (const juce::ValueTree& state)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), blob);
    return blob;
}

inline juce::MemoryBlock blobOfText (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), blob);
    return blob;
}

inline juce::MemoryBlock savedState (GRIMHALDEAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

inline void restore (GRIMHALDEAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}

// The value a tree gives a parameter (first "PARAM" child with that id), or NaN when absent.
inline double treeValue (const juce::ValueTree& state, const juce::String& identifier)
{
    for (const auto& child : state)
        if (child.hasType ("PARAM") && child["id"].toString() == identifier)
            return child.hasProperty ("value") ? static_cast<double> (child["value"]) : std::nan ("");
    // NaN fails any EXPECT_NEAR, so a parameter missing from the tree can't pass as 0.
    return std::nan ("");
}

inline juce::ValueTree savedTree (GRIMHALDEAudioProcessor& processor)
{
    const auto blob = savedState (processor);
    return juce::ValueTree::fromXml (
        *juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize())));
}

// Collects log lines instead of printing them.
class CapturingLogger : public juce::Logger
{
public:
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};

class ProcessorStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeProcessorFromFactory();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use the
        // processor without a null check.
        ASSERT_NE (processor, nullptr);
    }

    // Declared before the processor and so destroyed after it: lines logged while the processor
    // shuts down still find a live logger.
    CapturingLogger log;

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }

    // Every parameter finite and inside its range.
    void expectEveryParameterSane (const std::string& context)
    {
        // The ASSERT below leaves only this function at the first bad parameter; the calling test
        // goes on.
        for (auto* parameter : processor->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const float value = tree().getRawParameterValue (ranged->getParameterID())->load();
            const auto& range = ranged->getNormalisableRange();
            ASSERT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end)
                << ranged->getParameterID() << " = " << value << " after " << context;
        }
    }

    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
};
} // namespace state_test

using state_test::ProcessorStateTest;
