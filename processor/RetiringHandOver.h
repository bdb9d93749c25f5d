#pragma once

#include "processor/HandOverPointer.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Hands objects built on the message thread to the audio thread, and frees the ones replaced.
//
// A published object is owned by the hand-over pointer until a newer publication moves it onto
// the retire list; the list lets go of it only once nobody else holds it, in collect (message
// thread). So the audio thread, which only copies the published pointer, never drops the last
// reference to an object and never waits: its look is wait-free, and the retire lock is taken
// only on the publishing side.
template <typename Object>
class RetiringHandOver
{
public:
    // retireLock: shared by every retire list of the owner. onRetired: called on the publishing
    // thread after a replaced object went onto the list (may be empty).
    RetiringHandOver (juce::CriticalSection& retireLock, std::function<void()> onRetired)
        : lock (retireLock),
          onObjectRetired (std::move (onRetired))
    {
    }

    RetiringHandOver (const RetiringHandOver&) = delete;
    RetiringHandOver& operator= (const RetiringHandOver&) = delete;

    // Publishing side: the object published now.
    std::shared_ptr<Object> load() const noexcept { return published.load(); }

    // Audio thread: copies the published object into `into`; false (and `into` unchanged) when
    // the publishing side is swapping it at this instant, so the caller looks again next time.
    bool tryLoad (std::shared_ptr<Object>& into) const noexcept
    {
        bool taken = false;
        auto copy = published.tryLoad (taken);
        if (taken)
            into.swap (copy);
        return taken;
    }

    // Publishing side: publishes an object and retires the one it replaces.
    void publish (std::shared_ptr<Object> object)
    {
        auto replaced = published.exchange (std::move (object));
        if (replaced == nullptr)
            return;

        {
            const juce::ScopedLock scopedLock (lock);
            retired.push_back (std::move (replaced));
        }
        if (onObjectRetired)
            onObjectRetired();
    }

    // While no piece runs: installs an object without retiring the one it replaces, which goes
    // on the calling thread.
    void replaceWithoutRetiring (std::shared_ptr<Object> object) noexcept { published.exchange (std::move (object)); }

    // Message thread: frees every retired object that only the list holds.
    void collect()
    {
        std::vector<std::shared_ptr<Object>> unused;
        {
            const juce::ScopedLock scopedLock (lock);
            const auto firstUnused =
                std::stable_partition (retired.begin(),
                                       retired.end(),
                                       [] (const auto& object) { return object != nullptr && object.use_count() > 1; });
            std::move (firstUnused, retired.end(), std::back_inserter (unused));
            retired.erase (firstUnused, retired.end());
        }
        // The objects die here, outside the lock.
    }

    // While no piece runs: frees the whole retire list.
    void emptyRetireList()
    {
        std::vector<std::shared_ptr<Object>> emptied;
        const juce::ScopedLock scopedLock (lock);
        emptied.swap (retired);
    }

    bool hasRetired() const
    {
        const juce::ScopedLock scopedLock (lock);
        return !retired.empty();
    }

private:
    juce::CriticalSection& lock;
    const std::function<void()> onObjectRetired;
    HandOverPointer<Object> published;
    std::vector<std::shared_ptr<Object>> retired; // under lock
};
