#pragma once

#include "dsp/convolution/CabinetConvolution.h"
#include "processor/RetiringHandOver.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The cabinet convolution engines: the three built-in responses ("CAB1.wav" .. "CAB3.wav", choices
// 1 to 3) and the user's response file (choice 4).
//
// Threads:
//  - prepare/release run while no piece is processed (the thread that starts and stops audio);
//  - loadCustomImpulseResponse, the path accessors and the retire step run on the message thread
//    (loading also from prepare); these are serialised among themselves by an internal lock;
//  - updateUserEngine, getEngine and process run on the audio thread: no allocation, no lock,
//    never the last reference.
//
// The user engine reaches the audio thread through the wait-free retiring hand-over; the engine
// it replaces waits on a retire list, under the retire lock the owner shares with its other
// retired objects, until only the list holds it; the owner's retire timer then frees it here.
//
// An engine is built on the thread that prepares or loads it, so it is complete (with its response)
// when prepare returns: the built-in engines are ready for the first piece, and a user response is
// built on the loading thread before it is published.
class CabinetImpulseResponses
{
public:
    using Engine = morvak::dsp::CabinetConvolution;

    static constexpr int numBuiltInCabinets = 3;
    static constexpr int userCabinetChoice = 4;

    // retireLock: the owner's lock over every retire list (also taken around this one).
    // onEngineRetired: called after a replaced engine went onto the retire list, on the loading
    // thread; the owner starts its retire timer there.
    CabinetImpulseResponses (juce::CriticalSection& retireLock, std::function<void()> onEngineRetired);
    ~CabinetImpulseResponses();

    CabinetImpulseResponses (const CabinetImpulseResponses&) = delete;
    CabinetImpulseResponses& operator= (const CabinetImpulseResponses&) = delete;

    // Makes the three built-in engines anew for this rate (an embedded response that
    // cannot be opened leaves its choice empty), then prepares the user engine again, or loads it
    // from the stored path when there is none yet. Empties the retire list.
    void prepare (double sampleRate);

    // Drops the built-in engines and empties the retire list; the user engine and path stay.
    void release();

    // Reads a WAV, AIFF or FLAC response (its first 4 seconds, both channels, a mono file on both),
    // brings it to a fixed loudness, builds an engine and publishes it. On any failure it logs one
    // line, returns false and keeps the engine and path in use.
    bool loadCustomImpulseResponse (const juce::File& file);

    // Whether a user engine has been published (a user file loaded or restored since start).
    bool hasUserEngine() const noexcept { return publishedUserCabinet.load() != nullptr; }

    // Full path of the user file last loaded (or restored without loading).
    juce::String getCustomIrPath() const;
    void setCustomIrPath (const juce::String& path);

    // The retire step of the owner's timer: frees every retired engine that only the list holds.
    void collectRetiredEngines();
    bool hasRetiredEngines() const;

    // Audio thread, once per piece: takes the published user engine as the one in use. heard:
    // the engine the cabinet stage convolved with in the last piece; when that is a user engine
    // being replaced, it is kept (getOutgoingUserEngine) until the stage has faded it out.
    void updateUserEngine (const Engine* heard = nullptr) noexcept;

    // Audio thread: the replaced user engine the stage still hears, or null.
    Engine* getOutgoingUserEngine() const noexcept { return userCabinetOutgoing.get(); }

    // Audio thread: the engine of a choice (1..3 built-in, 4 the user engine in use), null for none.
    Engine* getEngine (int choice) const noexcept;

    // Audio thread: the samples the engine of a choice must be fed after a switch before it is
    // heard (CabinetStage::settleSamples of its prepared response), measured when it was
    // prepared; 0 for no engine or one not prepared yet.
    int getSettleSamples (int choice) const noexcept;

    // Audio thread: convolves a block of one or two channels in place with the engine of a choice.
    // Nothing happens without an engine.
    void process (int choice, const juce::dsp::AudioBlock<float>& block) noexcept;

    // Loudness figure of a response: the mean squared magnitude, in dB, of the first n samples'
    // discrete Fourier sums at 24 frequencies from 100 Hz to 5 kHz (those below half the rate), over
    // every channel; -120 when nothing counts.
    static double measureImpulseLoudness (const juce::AudioBuffer<float>& buffer, double sampleRate, int n);

    // Called with each engine just before it is destroyed, on the destroying thread, so that tests
    // can check where engines die. Null (the default) turns it off.
    using EngineDestructionObserver = void (*) (const Engine&);
    static void setEngineDestructionObserver (EngineDestructionObserver observer) noexcept;

private:
    std::shared_ptr<Engine> makeEngine();
    static void prepareEngine (Engine& engine, double sampleRate);
    std::shared_ptr<Engine> createBuiltInConvolution (const juce::String& resourceName);
    bool loadWhileLocked (const juce::File& file);
    bool readResponse (const juce::File& file, juce::AudioBuffer<float>& response, double& rate, juce::String& failure);

    // Serialises the loading side (prepare, release, loading, the path) across threads.
    mutable std::mutex loaderLock;

    std::array<std::shared_ptr<Engine>, numBuiltInCabinets> builtInCabinets;
    RetiringHandOver<Engine> publishedUserCabinet;
    std::shared_ptr<Engine> userCabinetInUse;    // the audio thread's own reference
    std::shared_ptr<Engine> userCabinetOutgoing; // a replaced one the stage still fades out
    juce::String customIrPath;

    double preparedSampleRate = 0.0; // 0 until the first prepare: a user engine then waits for it
};
