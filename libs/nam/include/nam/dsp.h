#pragma once

namespace nam
{
// A neural model that turns one channel of audio into one channel of audio, block by block.
//
// Reset sizes every buffer and clears all history (and prewarms unless that is switched off);
// from then on process neither allocates, nor locks, nor throws. One instance carries the state
// of one audio channel: run a second channel through a second instance.
class DSP
{
public:
    // Blocks assumed by prewarm when it runs before any Reset.
    static constexpr int defaultMaxBufferSize = 4096;
    // The largest block Reset accepts (about 350 s at 48 kHz).
    static constexpr int largestMaxBufferSize = 1 << 24;

    virtual ~DSP();

    DSP (const DSP&) = delete;
    DSP& operator= (const DSP&) = delete;

    // Sizes every buffer for blocks of up to maxBufferSize frames and clears all history, then
    // prewarms when GetPrewarmOnReset() is true. The networks have no rate-dependent parts, so
    // sampleRate is not used: the caller runs the model at the rate it was trained at.
    // Allocates; call it off the audio thread. Throws std::invalid_argument for a maxBufferSize
    // below 1 or above largestMaxBufferSize.
    void Reset (double sampleRate, int maxBufferSize);

    // Feeds zeros for GetPrewarmSamples() frames, rounded up to whole blocks of
    // GetMaxBufferSize(), and discards the output, so the histories hold what a long silence
    // leaves in them. Allocates a scratch block; call it off the audio thread.
    void prewarm();

    // Runs numFrames frames from input to output; input == output (in place) is allowed.
    // Blocks longer than GetMaxBufferSize() are run in pieces of that size. Before the first
    // Reset (or prewarm), and for a null input, the output is silence. Real-time safe.
    void process (float* input, float* output, int numFrames) noexcept;

    // The largest block given to Reset (0 before the first Reset or prewarm).
    int GetMaxBufferSize() const noexcept;

    // Frames of silence that bring every history to its steady state (the receptive field).
    virtual int GetPrewarmSamples() const noexcept;

    // Per instance: whether Reset prewarms (it does by default).
    void SetPrewarmOnReset (bool shouldPrewarm) noexcept;
    bool GetPrewarmOnReset() const noexcept;

protected:
    DSP() = default;

    // Allocates and clears everything that processing blocks of up to maxBufferSize frames needs.
    virtual void resetBuffers (int maxBufferSize) = 0;

    // Processes 1..GetMaxBufferSize() frames; input may equal output.
    virtual void processFrames (const float* input, float* output, int numFrames) noexcept = 0;

private:
    void sizeBuffers (int newMaxBufferSize);

    int currentMaxBufferSize = 0;
    bool prewarmOnReset = true;
};
} // namespace nam
