#pragma once

#include "dsp/effects/ChamberEffect.h"
#include "dsp/effects/ContourEq.h"
#include "dsp/effects/EchoEffect.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace morvak::dsp
{

// The three effects of the signal chain, in their running order: echo, chamber, contour
// equaliser. The owner sets their values and stereo flags before each piece.
struct FxRack
{
    // Prepares the three effects, then resets them.
    void prepare (double sampleRate, int blockSize);
    void reset();

    // Runs the echo, the chamber and the contour equaliser on the piece, in place.
    void process (juce::AudioBuffer<float>& piece);

    EchoEffect echo;
    ChamberEffect chamber;
    ContourEq contour;
};

} // namespace morvak::dsp
