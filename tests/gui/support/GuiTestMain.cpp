#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Last: Xlib defines macros (None, Bool, ...) that clash with names in the headers above.
#include "support/XErrorLogging.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    installXErrorLogging();
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
