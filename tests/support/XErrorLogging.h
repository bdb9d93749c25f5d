#pragma once

// Include this after every other header: Xlib defines macros (None, Bool, Status, ...).

#include <X11/Xlib.h>

#include <cstdio>

// Xlib's default handler ends the process on any protocol error. The framework installs its own
// only inside a framework application; a host like a test runner must bring one before it opens
// a window. Each kind of error is logged once (without a window manager some property requests
// fail all the time).
inline int logXErrorOnce (Display* display, XErrorEvent* event)
{
    static bool seen[256] = {};
    if (seen[event->error_code])
        return 0;
    seen[event->error_code] = true;

    char text[256] = {};
    XGetErrorText (display, event->error_code, text, static_cast<int> (sizeof (text)));
    std::fprintf (
        stderr, "X error ignored (logged once): %s (request %d)\n", text, static_cast<int> (event->request_code));
    return 0;
}

inline void installXErrorLogging()
{
    XSetErrorHandler (logXErrorOnce);
}
