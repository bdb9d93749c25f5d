/*
 * Checks the Fourier transform against sums worked out term by term, and the convolver against a
 * plain convolution in double precision. Seeded noise serves as input and, under a decaying
 * envelope, as the impulse response. The convolver keeps its past input between calls, so a signal
 * is passed in consecutive pieces, and a fresh or reset instance is needed before another one
 * starts.
 */
#include "dsp/convolution/PartitionedConvolver.h"
#include "dsp/convolution/RealFourierTransform.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
using morvak::dsp::PartitionedConvolver;
using morvak::dsp::RealFourierTransform;

std::vector<float> noise (int length, unsigned seed)
{
    std::minstd_rand generator (seed);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    std::vector<float> samples (static_cast<size_t> (length));
    for (auto& sample : samples)
        sample = value (generator);
    return samples;
}

// A decaying response like a cabinet's, so errors are judged against a realistic level.
std::vector<float> decayingResponse (int length)
{
    // The envelope scales with the length: the last tap is down to about e^-6, or 0.0025, of the
    // first level whether there are 40 taps or 12300.
    auto taps = noise (length, 11);
    for (int k = 0; k < length; ++k)
        taps[static_cast<size_t> (k)] *= 0.3f * std::exp (-6.0f * static_cast<float> (k) / static_cast<float> (length));
    return taps;
}

std::vector<double> directConvolution (const std::vector<float>& x, const std::vector<float>& h)
{
    std::vector<double> y (x.size(), 0.0);
    // The bound k <= n treats the input before the first sample as silence. The output stops with
    // the input, so the tail after it is not computed.
    for (size_t n = 0; n < x.size(); ++n)
        for (size_t k = 0; k < h.size() && k <= n; ++k)
            y[n] += static_cast<double> (h[k]) * x[n - k];
    return y;
}

std::vector<float> convolveInCalls (PartitionedConvolver& convolver, const std::vector<float>& x, int callLength)
{
    std::vector<float> y (x.size());
    for (size_t start = 0; start < x.size(); start += static_cast<size_t> (callLength))
    {
        // The last call takes what is left: 16000 samples in calls of 5000 end with one of 1000.
        const int n = static_cast<int> (std::min (static_cast<size_t> (callLength), x.size() - start));
        convolver.process (x.data() + start, y.data() + start, n);
    }
    return y;
}

TEST (RealFourierTransform, MatchesTheDiscreteSumsAndInvertsExactly)
{
    for (const int size : { 4, 8, 16, 32, 128, 1024, 8192 })
    {
        RealFourierTransform transform (size);
        const auto x = noise (size, static_cast<unsigned> (size));
        // A real signal of size n is described by n / 2 + 1 bins, since the rest mirror them as
        // conjugates: size 8 gives bins 0 to 4.
        std::vector<float> re (static_cast<size_t> (size / 2 + 1)), im (re.size()), back (x.size());
        transform.forward (x.data(), re.data(), im.data());

        double worst = 0.0;
        for (int k = 0; k <= size / 2; ++k)
        {
            double sumRe = 0.0, sumIm = 0.0;
            for (int n = 0; n < size; ++n)
            {
                const double angle = -2.0 * 3.14159265358979323846 * k * n / size;
                sumRe += x[static_cast<size_t> (n)] * std::cos (angle);
                sumIm += x[static_cast<size_t> (n)] * std::sin (angle);
            }
            worst = std::max ({ worst,
                                std::abs (sumRe - re[static_cast<size_t> (k)]),
                                std::abs (sumIm - im[static_cast<size_t> (k)]) });
        }
        // The bins of noise grow with the square root of the size, and the allowed error grows
        // with them: 0.0032 at 1024 points.
        EXPECT_LT (worst, 1e-4 * std::sqrt (size)) << size;

        // The result is compared with x as it stands, so the inverse has to include the division
        // by the size.
        transform.inverse (re.data(), im.data(), back.data());
        for (int n = 0; n < size; ++n)
            EXPECT_NEAR (back[static_cast<size_t> (n)], x[static_cast<size_t> (n)], 1e-5f) << size << " at " << n;
    }
}

// Responses shorter than the head, within each partition size and spanning all of them (up to
// 12287 taps the last size is left out, from 12288 on its three partitions are heard); calls of
// one sample, of odd lengths and longer than every partition.
TEST (PartitionedConvolver, MatchesTheDirectSumWithoutDelayForAnyResponseAndCallLength)
{
    // Longer than the longest response, so even its last tap, number 12299, reaches the output.
    const auto x = noise (16000, 3);
    for (const int length : { 1, 40, 64, 65, 500, 3361, 6722, 10000, 12300 })
    {
        const auto h = decayingResponse (length);
        const auto expected = directConvolution (x, h);
        double level = 0.0;
        for (const double value : expected)
            level = std::max (level, std::abs (value));

        for (const int callLength : { 1, 13, 64, 512, 5000 })
        {
            PartitionedConvolver convolver;
            convolver.setResponse (h.data(), length);
            EXPECT_EQ (convolver.getResponseLength(), length);
            const auto y = convolveInCalls (convolver, x, callLength);
            // Samples are compared at the same index, so a delay of even one sample would show up
            // as a large error.
            double worst = 0.0;
            for (size_t n = 0; n < x.size(); ++n)
                worst = std::max (worst, std::abs (y[n] - expected[n]));
            EXPECT_LT (worst, 2e-6 * level) << "response " << length << ", calls of " << callLength;
        }
    }
}

TEST (PartitionedConvolver, TheOutputDoesNotDependOnHowTheInputIsSplitIntoCalls)
{
    const auto x = noise (20000, 5);
    const auto h = decayingResponse (6722);
    PartitionedConvolver reference;
    reference.setResponse (h.data(), static_cast<int> (h.size()));
    const auto wanted = convolveInCalls (reference, x, 2048);

    for (const int callLength : { 1, 16, 32, 100, 128 })
    {
        PartitionedConvolver convolver;
        convolver.setResponse (h.data(), static_cast<int> (h.size()));
        // Exact equality, with no tolerance: the additions must happen in the same order wherever
        // the call boundaries fall, as float sums depend on their order.
        EXPECT_TRUE (convolveInCalls (convolver, x, callLength) == wanted) << "calls of " << callLength;
    }
}

TEST (PartitionedConvolver, ResetForgetsThePastAndProcessingAllocatesNothing)
{
    const auto x = noise (9000, 9);
    const auto h = decayingResponse (40000);
    PartitionedConvolver convolver;
    convolver.setResponse (h.data(), static_cast<int> (h.size()));
    const auto first = convolveInCalls (convolver, x, 32);

    // The response is not set again, so the reset must clear the past input and keep the taps.
    convolver.reset();
    std::vector<float> again (x.size());
    {
        AllocationCounter counter;
        // Written out because convolveInCalls allocates its result, which would spoil the count.
        // Calls of 7 replace those of 32, so the match below also needs the output to be
        // independent of the split; the last call has 5 samples.
        for (size_t start = 0; start < x.size(); start += 7)
        {
            const int n = static_cast<int> (std::min<size_t> (7, x.size() - start));
            convolver.process (x.data() + start, again.data() + start, n);
        }
        EXPECT_EQ (counter.count(), 0u);
    }
    EXPECT_TRUE (again == first);
}
} // namespace
