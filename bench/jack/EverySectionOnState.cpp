// Prints the standalone program's saved plug-in state ("filterState", in the framework's base-64
// form) for the heaviest road a user can set up, so the JACK xrun count can start from it.

#include "processor/GRIMHALDEAudioProcessor.h"
#include "support/EverySectionOn.h"

#include <iostream>

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    GRIMHALDEAudioProcessor processor;
    bench_settings::switchEverySectionOn (processor);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    std::cout << state.toBase64Encoding() << std::endl;
    return 0;
}
