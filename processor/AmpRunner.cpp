/*
 * Runs the amplifier models over one piece in place, on the mono average of the inputs or on left
 * and right separately, and mixes in a second window's model while a change of profile is under
 * way. The window manager holds the fade's position and step; processAmpSection reads them once
 * per piece, gives both channels the same values, and stores the new position only after the
 * channels are done. A fade that reaches either end is closed here, and the forward end also swaps
 * the resampler pairs. Until prepare has sized the buffers, a piece is cleared instead of
 * processed.
 */
#include "processor/AmpRunner.h"

#include <algorithm>
#include <cmath>

namespace
{
// processAmpSection silences any piece longer than the work buffers, so this floor leaves room for
// pieces far above the announced block size.
constexpr int minimumWorkCapacity = 65536;
constexpr int minimumCrossfadeLength = 64;
constexpr double crossfadeSeconds = 0.024;
} // namespace

AmpRunner::AmpRunner (AmpWindowManager& windowManager) : windows (windowManager) {}

void AmpRunner::prepare (double sampleRate, int blockSize)
{
    const int block = std::max (1, blockSize);
    const int capacity = std::max (block, minimumWorkCapacity);

    prepareModelResamplers (sampleRate, block);

    for (auto* buffer : { &monoBuffer, &currentWork, &incomingWork })
    {
        buffer->setSize (1, capacity);
        buffer->clear();
    }

    // At 48 kHz this is 0.024 * 48000 = 1152 samples, so the table gets 1153 points.
    crossfadeLength = std::max (minimumCrossfadeLength, static_cast<int> (std::lround (sampleRate * crossfadeSeconds)));
    crossfadeTable.resize (static_cast<size_t> (crossfadeLength) + 1);
    // The last index is included so that the curve ends on a full weight: i = 0 gives 0, the
    // middle gives 0.5 and i = crossfadeLength gives 1.
    for (int i = 0; i <= crossfadeLength; ++i)
        crossfadeTable[static_cast<size_t> (i)] =
            static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * i / crossfadeLength));
}

void AmpRunner::prepareModelResamplers (double hostRate, int blockSize)
{
    // Both pairs are prepared, because either one may hold the current role after a crossfade.
    for (auto& pair : resamplers)
        for (auto& resampler : pair)
            resampler.prepare (hostRate, blockSize);
    currentRole = 0;
}

void AmpRunner::release()
{
    // An empty buffer has no samples, so processAmpSection refuses every piece from here until the
    // next prepare.
    monoBuffer = {};
    currentWork = {};
    incomingWork = {};
    crossfadeTable.clear();
    crossfadeTable.shrink_to_fit();
}

int AmpRunner::getLatencySamples() const noexcept
{
    // One resampler can answer for all four, since they are prepared with the same rate and block
    // size.
    return resamplers[currentRole][0].getLatencySamples();
}

bool AmpRunner::processAmpSection (juce::AudioBuffer<float>& piece,
                                   int numSamples,
                                   int processedChannels,
                                   bool stereoMainBuses) noexcept
{
    const int channels = piece.getNumChannels();
    if (numSamples < 1 || channels < 1)
        return false;
    if (numSamples > monoBuffer.getNumSamples() || numSamples > piece.getNumSamples())
    {
        piece.clear (0, std::min (numSamples, piece.getNumSamples()));
        return false;
    }

    // Raw pointers are enough: the manager's references keep both windows alive until the fade is
    // closed at the end of this method, and neither pointer is used after that.
    const auto* current = windows.getCurrentWindow().get();
    const auto* incoming = windows.getIncomingWindow().get();
    const int length = crossfadeLength;

    Crossfade crossfade {};
    // The size check matters after release, which empties the table but keeps crossfadeLength;
    // lookups would otherwise read past its end.
    crossfade.active = windows.isCrossfadePending() && incoming != nullptr && length >= 1
                       && crossfadeTable.size() == static_cast<size_t> (length) + 1;
    crossfade.step = windows.getCrossfadeStep();
    crossfade.start = std::clamp (windows.getCrossfadePosition(), 0, length);
    // From 1000 with step 1, a piece of 512 samples would reach 1512 and is held at a length of
    // 1152; from 300 with step -1 it is held at 0.
    const int end =
        crossfade.active ? std::clamp (crossfade.start + numSamples * crossfade.step, 0, length) : crossfade.start;

    const int inputs = std::clamp (processedChannels, 1, channels);
    // One window without right models puts the whole piece on the mono sum, so both sides of a
    // fade have the same layout.
    const bool stereo = stereoMainBuses && inputs >= 2 && current != nullptr && current->everySlotHasRight()
                        && (!crossfade.active || incoming->everySlotHasRight());

    bool incomingRan = false;
    if (stereo)
    {
        const bool leftRan =
            processAmpChannel (piece.getReadPointer (0), piece.getWritePointer (0), numSamples, 0, crossfade);
        const bool rightRan =
            processAmpChannel (piece.getReadPointer (1), piece.getWritePointer (1), numSamples, 1, crossfade);
        incomingRan = leftRan && rightRan;
    }
    else
    {
        float* mono = monoBuffer.getWritePointer (0);
        // Averaging keeps the level: two identical inputs at 0.8 give 0.8, not 1.6.
        const float share = 1.0f / static_cast<float> (inputs);
        juce::FloatVectorOperations::copyWithMultiply (mono, piece.getReadPointer (0), share, numSamples);
        for (int channel = 1; channel < inputs; ++channel)
            juce::FloatVectorOperations::addWithMultiply (mono, piece.getReadPointer (channel), share, numSamples);

        incomingRan = processAmpChannel (mono, piece.getWritePointer (0), numSamples, 0, crossfade);
        for (int channel = 1; channel < channels; ++channel)
            piece.copyFrom (channel, 0, piece, 0, 0, numSamples);
    }

    // The position stands still when the incoming model did not run, so a fade cannot finish on a
    // window that was not heard.
    if (crossfade.active && incomingRan)
    {
        windows.setCrossfadePosition (end);
        if (crossfade.step >= 1 && end >= length)
        {
            windows.completeCrossfade();
            // The swap goes with completeCrossfade: the window that has just become current keeps
            // the resamplers it ran through as the incoming one.
            currentRole = 1 - currentRole;
        }
        else if (crossfade.step < 0 && end < 1)
        {
            windows.abandonCrossfade();
        }
    }
    return !stereo;
}

bool AmpRunner::processAmpChannel (
    const float* source, float* output, int numSamples, int modelChannel, const Crossfade& crossfade) noexcept
{
    const auto channel = static_cast<size_t> (modelChannel);
    float* currentSamples = currentWork.getWritePointer (0);
    float* incomingSamples = incomingWork.getWritePointer (0);

    const bool currentRan = runWindowSlot (windows.getCurrentWindow().get(),
                                           windows.getProfileInUse(),
                                           source,
                                           numSamples,
                                           modelChannel,
                                           currentSamples,
                                           currentResamplers()[channel]);
    const auto* incoming = windows.getIncomingWindow().get();
    // The dereference relies on the short circuit: active is set only when the incoming window
    // exists.
    const bool incomingRan = crossfade.active
                             && runWindowSlot (incoming,
                                               incoming->centreProfile,
                                               source,
                                               numSamples,
                                               modelChannel,
                                               incomingSamples,
                                               incomingResamplers()[channel]);

    if (currentRan && incomingRan)
    {
        const int length = crossfadeLength;
        for (int i = 0; i < numSamples; ++i)
        {
            // The stored position was the last point used, so a piece starts one step beyond it:
            // 512 samples from 0 use points 1 to 512. The clamp holds the final weight when the
            // fade ends inside the piece.
            const float w = crossfadeTable[static_cast<size_t> (
                std::clamp (crossfade.start + (i + 1) * crossfade.step, 0, length))];
            output[i] = currentSamples[i] * (1.0f - w) + incomingSamples[i] * w;
        }
    }
    else if (incomingRan)
    {
        juce::FloatVectorOperations::copy (output, incomingSamples, numSamples);
    }
    else if (currentRan)
    {
        juce::FloatVectorOperations::copy (output, currentSamples, numSamples);
    }
    else
    {
        juce::FloatVectorOperations::clear (output, numSamples);
    }
    return incomingRan;
}

bool AmpRunner::runWindowSlot (const AmpModelWindow* window,
                               int profile,
                               const float* source,
                               int numSamples,
                               int modelChannel,
                               float* work,
                               ModelResampler& resampler) noexcept
{
    if (window == nullptr)
        return false;
    const auto* slot = window->findSlot (profile);
    if (slot == nullptr)
        return false;
    auto* model = (modelChannel == 0 ? slot->left : slot->right).get();
    if (model == nullptr)
        return false;

    // The model runs on a copy because source and output are the same memory in stereo, and the
    // incoming window's model still has to read the untouched input.
    juce::FloatVectorOperations::copy (work, source, numSamples);
    resampler.runModelResampled (*model, work, numSamples);
    return true;
}
