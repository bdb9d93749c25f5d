/*
 * Builds windows of amplifier models, publishes them to the audio thread and decides how playback
 * moves from one to the next. Each published window gets a rising generation number; once per
 * piece updateAmpModelWindow compares the published generation and centre with what is playing,
 * then adopts, fades, turns a fade round or waits. The amplifier runner moves the fade position
 * and ends a fade through completeCrossfade or abandonCrossfade. Models are built for the rate and
 * block size stored by reset, so that call comes before building.
 */
#include "processor/AmpWindowManager.h"

#include "nam/activations.h"

#include <algorithm>
#include <utility>

namespace
{
// True when the window `to` runs the same instances for this profile as the window `from`: the
// same left model, and the same right model unless `from` has none. Moving between two such
// windows needs no crossfade.
bool sharesModelsOf (const AmpModelWindow& from, const AmpModelWindow& to, int profile) noexcept
{
    const auto* fromSlot = from.findSlot (profile);
    const auto* toSlot = to.findSlot (profile);
    // The null test on the left model keeps two empty slots from counting as shared.
    return fromSlot != nullptr && toSlot != nullptr && fromSlot->left != nullptr && fromSlot->left == toSlot->left
           && (fromSlot->right == nullptr || fromSlot->right == toSlot->right);
}

juce::String modelFileName (int profile)
{
    // The number is padded to two digits: profile 3 gives "amp03.nam".
    return juce::String::formatted ("amp%02d.nam", profile);
}
} // namespace

AmpWindowManager::AmpWindowManager (juce::CriticalSection& lock,
                                    std::function<void()> onRetired,
                                    ModelResourceOpener opener)
    : openModel (std::move (opener)),
      publishedAmpWindow (lock, std::move (onRetired))
{
}

AmpWindowManager::~AmpWindowManager() = default;

bool AmpWindowManager::prepare (double sampleRate, int blockSize, int centreProfile, bool stereo)
{
    // The new rate and block size must be stored before the window is built, since
    // buildAmpModelWindow reads them.
    reset (sampleRate, blockSize);
    // Before the first window is built: every window, first or later, runs the same tanh.
    nam::activations::Activation::enable_fast_tanh();
    return installFirstWindow (buildAmpModelWindow (centreProfile, stereo, nullptr));
}

void AmpWindowManager::reset (double sampleRate, int blockSize)
{
    modelHostRate = sampleRate;
    modelBlockSize = blockSize;

    publishedAmpWindow.replaceWithoutRetiring (nullptr);
    currentAmpWindow.reset();
    endCrossfade();
    publishedAmpWindow.emptyRetireList();
    ampWindowGeneration = 0;
}

bool AmpWindowManager::installFirstWindow (std::shared_ptr<AmpModelWindow> window)
{
    if (window == nullptr)
        return false;

    // Current and published are the same object with the same generation, so the next
    // updateAmpModelWindow sees nothing new and starts no fade.
    window->generation = ++ampWindowGeneration;
    currentAmpWindow = window;
    // Set directly, not through adoptAmpModelWindow, so the adoption listener is not called for
    // the first window.
    ampProfileInUse = window->centreProfile;
    publishedAmpWindow.replaceWithoutRetiring (std::move (window));
    return true;
}

void AmpWindowManager::release()
{
    // Unlike reset, this keeps the generation count, the rate and the block size.
    publishedAmpWindow.replaceWithoutRetiring (nullptr);
    currentAmpWindow.reset();
    endCrossfade();
    publishedAmpWindow.emptyRetireList();
}

std::shared_ptr<AmpModelWindow> AmpWindowManager::buildAmpModelWindow (
    int centreProfile, bool stereo, const std::shared_ptr<AmpModelWindow>& previous) const
{
    // Models are prewarmed with the floating-point mode of the audio road, whichever thread builds
    // them, so a profile starts from the same state however it was reached.
    const juce::ScopedNoDenormals noDenormals;

    auto window = std::make_shared<AmpModelWindow> (centreProfile);
    const int centre = window->centreProfile;
    const bool sameCentre = previous != nullptr && previous->centreProfile == centre;
    const double sampleRate = modelHostRate;
    const int blockSize = modelBlockSize;

    for (auto& slot : window->slots)
    {
        // A model whose history has been heard is never made the new centre: the centre is loaded
        // afresh whenever it moves.
        if (previous != nullptr && (sameCentre || slot.profile != centre))
        {
            // When the centre moves from 4 to 5, slot 5 is loaded afresh even if the previous
            // window has it, while other profiles found in both windows share their instances.
            if (const auto* previousSlot = previous->findSlot (slot.profile))
            {
                slot.left = previousSlot->left;
                slot.right = previousSlot->right;
            }
        }

        const auto fileName = modelFileName (slot.profile);
        if (slot.left == nullptr)
        {
            loadNamModelResourcePair (fileName, sampleRate, blockSize, slot.left, slot.right, stereo, openModel);
            if (slot.left != nullptr)
                slot.left->prewarm();
            if (slot.right != nullptr)
                slot.right->prewarm();
        }
        else if (stereo && slot.right == nullptr)
        {
            // Going from mono to stereo adds only the right model; the left instance is kept, so
            // sharesModelsOf still recognises the slot.
            slot.right = loadNamModelResource (fileName, sampleRate, blockSize, openModel);
            if (slot.right != nullptr)
                slot.right->prewarm();
        }

        // One missing model rejects the whole window. publishAmpModelWindow ignores the empty
        // result, so the window already published stays in place.
        if (slot.left == nullptr || (stereo && slot.right == nullptr))
        {
            juce::Logger::writeToLog ("GRIMHALDE amp window load failed for " + fileName);
            return {};
        }
    }
    return window;
}

void AmpWindowManager::publishAmpModelWindow (std::shared_ptr<AmpModelWindow>&& window)
{
    if (window == nullptr)
        return;

    // The number is written before publication because the audio thread compares it as soon as it
    // sees the window.
    window->generation = ++ampWindowGeneration;
    publishedAmpWindow.publish (std::move (window));
}

std::shared_ptr<AmpModelWindow> AmpWindowManager::getPublishedWindow() const noexcept
{
    return publishedAmpWindow.load();
}

void AmpWindowManager::collectRetiredModels()
{
    publishedAmpWindow.collect();
}

bool AmpWindowManager::hasRetiredWindows() const
{
    return publishedAmpWindow.hasRetired();
}

void AmpWindowManager::updateAmpModelWindow (bool hold, bool stereoMainBuses) noexcept
{
    // The local copy never holds the last reference: the published pointer or the retire list
    // still holds the window when it goes.
    std::shared_ptr<AmpModelWindow> published;
    // A failed look changes nothing: a running fade keeps its direction and the next piece tries
    // again.
    if (!publishedAmpWindow.tryLoad (published) || published == nullptr)
        return;

    if (currentAmpWindow == nullptr)
    {
        adoptAmpModelWindow (published);
        endCrossfade();
        return;
    }

    if (hold)
    {
        // Without this comparison the adoption listener would be called on every held piece.
        if (published->generation != currentAmpWindow->generation)
            adoptAmpModelWindow (published);
        endCrossfade();
        return;
    }

    // During a fade from 3 to 4, publishing 3 turns it back and publishing 4 sends it forwards.
    // Publishing 5 leaves the direction alone; 5 is considered once this fade has ended.
    if (ampCrossfadePending && incomingAmpWindow != nullptr)
    {
        if (published->generation == incomingAmpWindow->generation)
        {
            ampCrossfadeStep = 1;
        }
        else if (published->centreProfile == ampProfileInUse)
        {
            ampCrossfadeStep = -1;
        }
        else if (published->centreProfile == incomingAmpWindow->centreProfile)
        {
            // The incoming window is exchanged mid-fade only if the same model instances go on
            // running; another instance would cut into the sound.
            if (sharesModelsOf (*incomingAmpWindow, *published, incomingAmpWindow->centreProfile))
                incomingAmpWindow = published;
            ampCrossfadeStep = 1;
        }
        return;
    }

    if (published->generation == currentAmpWindow->generation)
        return;

    // With the profile unchanged, shared instances allow a silent adoption, and a gain of
    // right-channel models is faded to. In other cases the current window plays on.
    if (published->centreProfile == ampProfileInUse)
    {
        if (sharesModelsOf (*currentAmpWindow, *published, ampProfileInUse))
            adoptAmpModelWindow (published);
        else if (stereoMainBuses && !currentAmpWindow->everySlotHasRight() && published->everySlotHasRight())
            startCrossfade (published);
        return;
    }

    // A mono window on stereo buses is followed by its stereo rebuild; that one is faded to.
    if (stereoMainBuses && !published->everySlotHasRight())
        return;
    startCrossfade (published);
}

void AmpWindowManager::adoptAmpModelWindow (const std::shared_ptr<AmpModelWindow>& window) noexcept
{
    if (window == nullptr)
        return;

    currentAmpWindow = window;
    ampProfileInUse = std::clamp (window->centreProfile, AmpModelWindow::firstProfile, AmpModelWindow::lastProfile);
    if (adoptionListener)
        adoptionListener (ampProfileInUse);
}

void AmpWindowManager::setAdoptionListener (std::function<void (int)> listener)
{
    adoptionListener = std::move (listener);
}

void AmpWindowManager::completeCrossfade() noexcept
{
    // Adoption comes first, because endCrossfade clears the incoming pointer that is passed here.
    adoptAmpModelWindow (incomingAmpWindow);
    endCrossfade();
}

void AmpWindowManager::abandonCrossfade() noexcept
{
    // The current window and the profile in use never changed during the fade, so there is nothing
    // to restore and no listener call.
    endCrossfade();
}

void AmpWindowManager::startCrossfade (const std::shared_ptr<AmpModelWindow>& window) noexcept
{
    incomingAmpWindow = window;
    ampCrossfadePending = true;
    // The step counts table points per sample, and position 0 is the current window alone.
    ampCrossfadeStep = 1;
    ampCrossfadePosition = 0;
}

void AmpWindowManager::endCrossfade() noexcept
{
    incomingAmpWindow.reset();
    ampCrossfadeStep = 1;
    ampCrossfadePending = false;
    ampCrossfadePosition = 0;
}
