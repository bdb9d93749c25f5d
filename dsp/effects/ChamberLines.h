#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace morvak::dsp
{

// The chamber's eight feedback delay lines of one length, written together at one index. Each
// sample every line is read at its own delay (lines 1 and 5 moved by a modulation offset, with a
// linear interpolation in between), the eight outputs go through the Householder matrix
// (I - 2/N), each line's decay gain and damping one-pole, and back into its line with the
// input; the left and right outputs tap the lines' outputs. The lines are independent until the
// matrix, so with AVX2 they run as the eight lanes of one vector, each lane with the arithmetic
// of the portable form, so both give the same bits.
class ChamberLines
{
public:
    static constexpr int lineCount = 8;

    // Allocates and clears lines of `length` samples (at least 2).
    void prepare (int length);

    // Clears the lines and the damping states.
    void clear() noexcept;

    int getLength() const noexcept { return length; }

    // A line's delay in samples, 1 .. getLength() - 1.
    void setDelay (int line, int delay) noexcept { delays[static_cast<size_t> (line)] = delay; }
    int getDelay (int line) const noexcept { return delays[static_cast<size_t> (line)]; }

    // A line's decay gain per pass and the pole of its damping one-pole.
    void setDecay (int line, float gain, float dampingPole) noexcept;

    // What one call runs: count samples, where input[n] feeds every line, firstOffset[n] and
    // secondOffset[n] move the reads of lines 1 and 5 (in samples), and the taps give left[n]
    // and right[n].
    struct Block
    {
        const float* input;
        const double* firstOffset;
        const double* secondOffset;
        float* left;
        float* right;
        int count;
    };

    void run (Block block) noexcept;

    // The same, always in the portable form run takes on processors without AVX2.
    void runPortable (Block block) noexcept;

private:
    void runWithAvx2 (Block block) noexcept;

    // Line l's samples start at l * stride; each line keeps a copy of its first sample after
    // its last, so that an interpolating read at the last index needs no wrap.
    std::vector<float> samples;
    int length = 0;
    int stride = 0;
    int write = 0;
    alignas (32) std::array<int, lineCount> delays {};
    alignas (32) std::array<float, lineCount> gains {};
    alignas (32) std::array<float, lineCount> dampingPoles {};
    alignas (32) std::array<float, lineCount> dampStates {};
};

} // namespace morvak::dsp
