#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

// Where the pedal board lies on the 2000 x 1348 design canvas, and the pure rules that map design
// points to slots and handles. Everything here is in design units.
namespace board
{
inline constexpr int numSlots = 4;
inline constexpr int numPedals = 7;

inline constexpr std::array<int, numSlots> slotLeftEdges { 30, 520, 1015, 1510 };
inline constexpr int slotWidth = 490;
inline constexpr int slotTop = 390;
inline constexpr int slotBodyBottom = 1170; // hit testing: y from slotTop up to here, exclusive
inline constexpr int slotDrawHeight = 779;

inline constexpr int unitTop = 394;
inline constexpr int unitHeight = 746;

inline constexpr int handleTop = 344;
inline constexpr int handleSize = 34;
inline constexpr int handleHitTop = 340;
inline constexpr int handleHitBottom = 382;
inline constexpr int replaceHandleGap = 46; // the REPLACE box ends this far left of the anchor

inline constexpr int handleReplace = 0;
inline constexpr int handleRemove = 1;
inline constexpr int handleBody = -1;

// The floating pedal of a drag is drawn this high (14 units above the slot row).
inline constexpr int dragDrawTop = 376;
// A drag starts once the mouse is this many pixels from the press.
inline constexpr int dragThresholdPixels = 6;

// Offset of each pedal's unit inside its slot, and its width, in pedal order.
inline constexpr std::array<int, numPedals> pedalOffsets { 28, 29, 27, 26, 28, 29, 28 };
inline constexpr std::array<int, numPedals> pedalWidths { 421, 423, 422, 422, 421, 423, 423 };

inline bool isSlot (int slot) noexcept
{
    return slot >= 0 && slot < numSlots;
}
inline bool isPedal (int pedal) noexcept
{
    return pedal >= 0 && pedal < numPedals;
}

inline juce::Rectangle<int> slotRectangle (int slot)
{
    return { slotLeftEdges[(size_t) slot], slotTop, slotWidth, slotDrawHeight };
}

// The right edge of the pedal's unit when it sits in the slot: both handles hang from it.
inline int handleAnchor (int slot, int pedal) noexcept
{
    return slotLeftEdges[(size_t) slot] + pedalOffsets[(size_t) pedal] + pedalWidths[(size_t) pedal];
}

inline int handleRightEnd (int anchor, int handle) noexcept
{
    return handle == handleReplace ? anchor - replaceHandleGap : anchor;
}

inline juce::Rectangle<int> handleBox (int anchor, int handle)
{
    return { handleRightEnd (anchor, handle) - handleSize, handleTop, handleSize, handleSize };
}

struct SlotHit
{
    int slot = -1;
    int handle = -1;

    bool operator== (const SlotHit& other) const noexcept { return slot == other.slot && handle == other.handle; }
    bool operator!= (const SlotHit& other) const noexcept { return !operator== (other); }
};

// Handles of occupied slots first (each grown by 4 units), then slot bodies.
inline SlotHit hitTestSlotHandle (const std::array<int, numSlots>& boardSlots, juce::Point<int> designPoint)
{
    const auto x = designPoint.x;
    const auto y = designPoint.y;

    for (int slot = 0; slot < numSlots; ++slot)
    {
        const auto pedal = boardSlots[(size_t) slot];

        if (!isPedal (pedal))
            continue;

        for (const auto handle : { handleReplace, handleRemove })
        {
            const auto right = handleRightEnd (handleAnchor (slot, pedal), handle);

            if (x >= right - 38 && x < right + 4 && y >= handleHitTop && y < handleHitBottom)
                return { slot, handle };
        }
    }

    if (y >= slotTop && y < slotBodyBottom)
        for (int slot = 0; slot < numSlots; ++slot)
            if (x >= slotLeftEdges[(size_t) slot] && x < slotLeftEdges[(size_t) slot] + slotWidth)
                return { slot, handleBody };

    return {};
}

// The slot whose left edge is nearest; a tie goes to the lower slot.
inline int nearestSlot (int designX) noexcept
{
    int best = 0;

    for (int slot = 1; slot < numSlots; ++slot)
        if (std::abs (designX - slotLeftEdges[(size_t) slot]) < std::abs (designX - slotLeftEdges[(size_t) best]))
            best = slot;

    return best;
}
} // namespace board
