/*
 * Tests the short-time Fourier transform by running sound through it with a callback that may edit
 * each spectrum. Left alone, the spectra must give back the input, delayed by the reported
 * latency; with the upper bins cleared, only the lower tone may remain.
 */
#include "Platform/Dsp/Stft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace oryn {
namespace {

TEST(DspStft, UntouchedSpectraReconstructTheInputExactly)
{
    for (int size : {256, 1024, 4096}) {
        Stft stft(size);
        ASSERT_EQ(stft.hop(), size / 4);
        std::mt19937 random(size);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        std::vector<float> in(size_t(size) * 12);
        for (float& v : in)
            v = noise(random);
        std::vector<float> out(in.size());
        for (size_t at = 0; at < in.size();) {
            // Block sizes vary from 1 to 613 (1, 8, 64, 512 at first), so they do not line up with
            // the hop and may span several hops at size 256.
            const int n = int(std::min<size_t>(in.size() - at, 1 + (at * 7) % 613));
            stft.process(in.data() + at, out.data() + at, n, 1, [](std::complex<float>*, int) {});
            at += size_t(n);
        }
        const int latency = stft.latencyFrames();
        for (int i = 0; i < latency; ++i)
            ASSERT_NEAR(out[size_t(i)], 0.0f, 1e-6f);
        double worst = 0;
        for (size_t i = size_t(latency); i < in.size(); ++i)
            worst = std::max(worst, double(std::fabs(out[i] - in[i - size_t(latency)])));
        EXPECT_LT(worst, 1e-5) << size;
    }
}

TEST(DspStft, ZeroedBinsRemoveATone)
{
    // A 1 kHz tone plus a 6 kHz tone; clearing the bins above 3 kHz leaves the first.
    const int rate = 48000;
    Stft stft(2048);
    std::vector<float> in(static_cast<size_t>(rate));
    std::vector<float> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = float(0.5 * std::sin(2 * M_PI * 1000 * double(i) / rate)
                      + 0.5 * std::sin(2 * M_PI * 6000 * double(i) / rate));
    // Bin 3000 * 2048 / 48000 = 128; the tones lie near bins 43 and 256, well clear of the cut.
    const int cut = 3000 * 2048 / rate;
    stft.process(in.data(), out.data(), int(in.size()), 1, [cut](std::complex<float>* bins, int count) {
        for (int k = cut; k < count; ++k)
            bins[k] = 0;
    });
    double err = 0;
    // Skips four window lengths of start-up, then compares with the tone 2048 samples earlier to
    // allow for the delay.
    for (size_t i = 8192; i < out.size(); ++i) {
        const double want = 0.5 * std::sin(2 * M_PI * 1000 * double(i - 2048) / rate);
        err = std::max(err, std::fabs(out[i] - want));
    }
    EXPECT_LT(err, 2e-3);
}

} // namespace
} // namespace oryn
