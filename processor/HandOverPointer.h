#pragma once

#include <atomic>
#include <memory>

// A shared pointer that one side publishes and the audio thread picks up.
//
// A flag guards the pointer only for the instant of a copy or a swap of the pointer itself, never
// while an object is created or destroyed. The publishing side waits for the flag (for a few
// instructions at most); the audio thread never waits: if the flag is taken at that moment, its
// look finds nothing this time and it looks again at its next piece.
template <typename Object>
class HandOverPointer
{
public:
    HandOverPointer() = default;
    HandOverPointer (const HandOverPointer&) = delete;
    HandOverPointer& operator= (const HandOverPointer&) = delete;

    // Any thread: a copy of the pointer held now.
    std::shared_ptr<Object> load() const noexcept
    {
        acquire();
        auto copy = pointer;
        release();
        return copy;
    }

    // Audio thread: a copy of the pointer, or empty when the publishing side holds the flag.
    std::shared_ptr<Object> tryLoad() const noexcept
    {
        bool taken = false;
        return tryLoad (taken);
    }

    // Audio thread: as above; taken tells whether the copy could be made at all.
    std::shared_ptr<Object> tryLoad (bool& taken) const noexcept
    {
        taken = !guard.test_and_set (std::memory_order_acquire);
        if (!taken)
            return {};

        auto copy = pointer;
        release();
        return copy;
    }

    // Any thread: installs a new pointer and hands back the one it replaces, so the caller decides
    // where that one's last reference goes.
    std::shared_ptr<Object> exchange (std::shared_ptr<Object> replacement) noexcept
    {
        acquire();
        pointer.swap (replacement);
        release();
        return replacement;
    }

private:
    void acquire() const noexcept
    {
        while (guard.test_and_set (std::memory_order_acquire))
            ;
    }

    void release() const noexcept { guard.clear (std::memory_order_release); }

    mutable std::atomic_flag guard = ATOMIC_FLAG_INIT;
    std::shared_ptr<Object> pointer;
};
