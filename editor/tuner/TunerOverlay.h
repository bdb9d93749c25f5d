#pragma once

#include "editor/EditorContext.h"
#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"

#include <memory>

// The editor's tuner overlay: the dark backdrop over the pages and the rack tuner that slides
// in over it while the processor's tuner mode is on. Both are children of the editor.
struct TunerOverlay
{
    std::unique_ptr<TunerDimmerComponent> tunerDimmer;
    std::unique_ptr<RackTunerComponent> tuner;
    bool tunerShown = false; // the tuner flag as last seen
    double tunerSlideStartMs = 0.0;
    bool tunerSlideRunning = false;

    // The backdrop, then the tuner, as visible children of the editor.
    void create (EditorContext& context);

    // The tuner at its resting place and the backdrop over the page band (design y 200 down).
    void layout (const EditorContext& context);
    // The backdrop's area, which the page slide shares.
    static juce::Rectangle<int> pageBandBounds (const EditorContext& context);

    // Follows the processor's tuner flag at the given time: starts the slide-in when it turns on,
    // places the tuner along the slide, and shows or hides tuner and backdrop. Returns the flag.
    bool update (const EditorContext& context, double nowMs);
};
