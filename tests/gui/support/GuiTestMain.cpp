#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdio>

namespace
{
// Xlib's default handler ends the process on any protocol error. The framework installs its own
// only inside a framework application; a host like this test runner must bring one.
// Each kind of error is logged once (without a window manager some property requests fail all
// the time).
int logXError(Display* display, XErrorEvent* event)
{
    static bool seen[256] = {};
    if (seen[event->error_code])
        return 0;
    seen[event->error_code] = true;

    char text[256] = {};
    XGetErrorText(display, event->error_code, text, static_cast<int>(sizeof(text)));
    std::fprintf(stderr, "X error ignored (logged once): %s (request %d)\n", text, static_cast<int>(event->request_code));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    XSetErrorHandler(logXError);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
