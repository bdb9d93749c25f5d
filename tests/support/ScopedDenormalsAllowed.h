#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Turns flush-to-zero off for the calling thread while alive, as on a host's audio thread that
// never set it, and restores the previous setting afterwards.
class ScopedDenormalsAllowed
{
public:
    ScopedDenormalsAllowed() : wereDisabled (juce::FloatVectorOperations::areDenormalsDisabled())
    {
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
    }

    ~ScopedDenormalsAllowed() { juce::FloatVectorOperations::disableDenormalisedNumberSupport (wereDisabled); }

    ScopedDenormalsAllowed (const ScopedDenormalsAllowed&) = delete;
    ScopedDenormalsAllowed& operator= (const ScopedDenormalsAllowed&) = delete;

private:
    bool wereDisabled;
};
