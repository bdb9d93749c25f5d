#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

#include "nam/activations.h"

namespace
{
// Preparing a processor switches the model runtime's fast tanh on for the whole process; every
// test starts from the runtime's default instead, whatever ran before it in the same process.
class ModelRuntimeDefaults : public ::testing::EmptyTestEventListener
{
    void OnTestStart (const ::testing::TestInfo&) override { nam::activations::Activation::disable_fast_tanh(); }
};
} // namespace

// The framework's message manager and singletons must exist for processors, timers and
// async updaters; one initialiser serves the whole run.
int main (int argc, char** argv)
{
    // Without DISPLAY the framework tries display ":0", which may be another test's virtual
    // display that goes away mid-run and takes this process with it. The unit tests need none:
    // a display name that can never open keeps them off every X server.
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0')
        setenv ("DISPLAY", ":-1", 1);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new ModelRuntimeDefaults);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
