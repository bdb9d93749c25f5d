/*
 * Works out which consecutive profiles surround a centre and labels the slots with them. The
 * constructor leaves the model pointers null, so whoever builds the window fills them in
 * afterwards. The destruction observer is shared by all windows.
 */
#include "processor/AmpModelWindow.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
std::atomic<AmpModelWindow::DestructionObserver> destructionObserver { nullptr };

int clampProfile (int profile) noexcept
{
    return std::clamp (profile, AmpModelWindow::firstProfile, AmpModelWindow::lastProfile);
}
} // namespace

AmpModelWindow::AmpModelWindow (int centre) : centreProfile (clampProfile (centre))
{
    const int first = firstSlotProfile (centreProfile);
    for (int i = 0; i < numSlots; ++i)
        slots[static_cast<size_t> (i)].profile = first + i;
}

AmpModelWindow::~AmpModelWindow()
{
    // Loaded once, so the pointer tested is the pointer called even if another thread changes the
    // observer in between.
    if (auto observer = destructionObserver.load())
        observer (*this);
}

int AmpModelWindow::firstSlotProfile (int centre) noexcept
{
    // The upper limit is 9 - 3 + 1 = 7, so centre 9 gives 7, 8, 9; centre 5 gives 4, 5, 6.
    return std::clamp (centre - 1, firstProfile, lastProfile - numSlots + 1);
}

const AmpModelSlot* AmpModelWindow::findSlot (int profile) const noexcept
{
    for (const auto& slot : slots)
        if (slot.profile == profile)
            return &slot;
    return nullptr;
}

bool AmpModelWindow::everySlotHasRight() const noexcept
{
    return std::all_of (slots.begin(), slots.end(), [] (const AmpModelSlot& slot) { return slot.right != nullptr; });
}

void AmpModelWindow::setDestructionObserver (DestructionObserver observer) noexcept
{
    destructionObserver.store (observer);
}

int roundProfileIndex (float value) noexcept
{
    // Written so that a value that is not a number selects the first profile.
    if (!(value > static_cast<float> (AmpModelWindow::firstProfile)))
        return AmpModelWindow::firstProfile;
    // Limiting comes before the conversion, so even infinity ends at 9. A value of 3.5 becomes 4,
    // and 3.4 becomes 3.
    const float limited = std::min (value, static_cast<float> (AmpModelWindow::lastProfile));
    return static_cast<int> (std::floor (limited + 0.5f));
}
