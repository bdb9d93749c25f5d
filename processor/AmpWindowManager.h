#pragma once

#include "processor/AmpModelWindow.h"
#include "processor/NamModelLoading.h"
#include "processor/RetiringHandOver.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Builds amplifier model windows, hands them to the audio thread and frees the ones it replaced.
//
// Threads:
//  - buildAmpModelWindow, publishAmpModelWindow and collectRetiredModels run on the message thread;
//  - prepare, reset, installFirstWindow and release run while no piece is processed, on the thread
//    that prepares or releases the processor;
//  - updateAmpModelWindow, adoptAmpModelWindow, the crossfade steps and the getters of the
//    audio-side state run on the audio thread: no allocation, no lock, no log line, and never the
//    last reference to a window.
//
// A published window is owned by the published pointer until a newer publication moves it to the
// retire list, which lets go of it only once nobody else holds it; so every window the audio
// thread holds dies on the message thread (or in prepare and release).
class AmpWindowManager
{
public:
    // retireLock: the owner's lock over every retire list; the audio thread never takes it.
    // onWindowRetired: called on the publishing thread after a replaced window went onto the retire
    // list; the owner starts its retire timer there.
    // openModel: where model files come from (the embedded resources in the program).
    AmpWindowManager (juce::CriticalSection& retireLock,
                      std::function<void()> onWindowRetired,
                      ModelResourceOpener openModel = embeddedModelResources());
    ~AmpWindowManager();

    AmpWindowManager (const AmpWindowManager&) = delete;
    AmpWindowManager& operator= (const AmpWindowManager&) = delete;

    // The whole amplifier part of preparation: reset for this rate and block size, the runtime's
    // fast tanh switched on, then the first window built around the profile and made current
    // without a crossfade. False when the first window failed to load; the
    // amplifier then has no window until a later publication.
    bool prepare (double sampleRate, int blockSize, int centreProfile, bool stereo);

    // Forgets every window (published, current, incoming and retired) and the generation count,
    // and keeps the rate and block size for the models built from now on.
    void reset (double sampleRate, int blockSize);

    // Makes a window published and current at once, as the first after a reset (generation 1).
    // An empty window does nothing and returns false.
    bool installFirstWindow (std::shared_ptr<AmpModelWindow> window);

    // Forgets every window, on the calling thread.
    void release();

    //==============================================================================
    // Message thread.

    // The window around the centre profile (limited to 1..9) with a right-channel model in every
    // slot when stereo. Models of the previous window's slots are shared, except the new centre's
    // when the centre moved, which is always loaded afresh. Empty when a model failed to load,
    // after the line "GRIMHALDE amp window load failed for <file name>".
    std::shared_ptr<AmpModelWindow>
    buildAmpModelWindow (int centreProfile, bool stereo, const std::shared_ptr<AmpModelWindow>& previous) const;

    // Gives the window the next generation, hands it to the audio thread and retires the window it
    // replaces. An empty window does nothing.
    void publishAmpModelWindow (std::shared_ptr<AmpModelWindow>&& window);

    // The newest published window (empty before the first or after a failed first load).
    std::shared_ptr<AmpModelWindow> getPublishedWindow() const noexcept;

    // Frees the retired windows that only the retire list still holds.
    void collectRetiredModels();
    bool hasRetiredWindows() const;

    //==============================================================================
    // Audio thread.

    // Once per piece, before the amplifier runs: looks at the published window and adopts it at
    // once (hold: while the amplifier, the whole chain or the tuner is bypassing the models),
    // starts, turns round or lets run a crossfade to it, or leaves it for later.
    // stereoMainBuses: both main buses carry at least two channels.
    void updateAmpModelWindow (bool hold, bool stereoMainBuses) noexcept;

    // Makes the window current at once, with its centre as the profile in use.
    void adoptAmpModelWindow (const std::shared_ptr<AmpModelWindow>& window) noexcept;

    // Called with the new profile in use at every adoption, on the audio thread (so the level
    // compensation can jump to the new profile's gain). Set it before audio starts.
    void setAdoptionListener (std::function<void (int profileInUse)> listener);

    const std::shared_ptr<AmpModelWindow>& getCurrentWindow() const noexcept { return currentAmpWindow; }
    const std::shared_ptr<AmpModelWindow>& getIncomingWindow() const noexcept { return incomingAmpWindow; }
    int getProfileInUse() const noexcept { return ampProfileInUse; }

    bool isCrossfadePending() const noexcept { return ampCrossfadePending; }
    int getCrossfadeStep() const noexcept { return ampCrossfadeStep; }
    int getCrossfadePosition() const noexcept { return ampCrossfadePosition; }
    void setCrossfadePosition (int position) noexcept { ampCrossfadePosition = position; }

    // The crossfade reached its end going forwards: the incoming window becomes current.
    void completeCrossfade() noexcept;
    // The crossfade ran back to its start: the incoming window is dropped.
    void abandonCrossfade() noexcept;

private:
    void startCrossfade (const std::shared_ptr<AmpModelWindow>& window) noexcept;
    void endCrossfade() noexcept;
    const ModelResourceOpener openModel;
    std::function<void (int)> adoptionListener;

    // Rate and block size that the models are built for.
    std::atomic<double> modelHostRate { 44100.0 };
    std::atomic<int> modelBlockSize { 512 };

    RetiringHandOver<AmpModelWindow> publishedAmpWindow;
    std::atomic<std::uint64_t> ampWindowGeneration { 0 };

    // The audio thread's own state.
    std::shared_ptr<AmpModelWindow> currentAmpWindow;
    std::shared_ptr<AmpModelWindow> incomingAmpWindow;
    int ampProfileInUse = 1;
    bool ampCrossfadePending = false;
    int ampCrossfadeStep = 1;
    int ampCrossfadePosition = 0;
};
