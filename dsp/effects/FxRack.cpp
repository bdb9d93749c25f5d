/*
 * Runs three effects in series on one shared buffer, so each takes in what the one before it left
 * there, and prepare ends with cleared states.
 */
#include "dsp/effects/FxRack.h"

namespace morvak::dsp
{

void FxRack::prepare (double sampleRate, int blockSize)
{
    echo.prepare (sampleRate, blockSize);
    chamber.prepare (sampleRate, blockSize);
    contour.prepare (sampleRate);
    reset();
}

void FxRack::reset()
{
    echo.reset();
    chamber.reset();
    contour.reset();
}

void FxRack::process (juce::AudioBuffer<float>& piece)
{
    echo.process (piece);
    chamber.process (piece);
    contour.process (piece);
}

} // namespace morvak::dsp
