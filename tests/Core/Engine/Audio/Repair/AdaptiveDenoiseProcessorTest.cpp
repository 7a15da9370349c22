#include "Core/Engine/Audio/Repair/AdaptiveDenoiseProcessor.h"

#include "RepairTestAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace oryn {
namespace {

/// Per channel, a 1 kHz (+100 Hz a channel) tone swelling and fading twice a
/// second as syllables do, under white noise whose level may step at `stepAt`
/// seconds; interleaved.
std::vector<float> swellingToneInNoise(int rate, int channels, double seconds, double noise, double stepAt = 1e9,
                                       double noiseAfter = 0)
{
    std::mt19937 random(11);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    const size_t frames = size_t(seconds * rate);
    std::vector<float> sound(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        for (int c = 0; c < channels; ++c) {
            const double tone =
                0.1 * std::sin(2 * M_PI * (1000.0 + 100.0 * c) * t) * (0.5 - 0.5 * std::cos(4 * M_PI * t));
            sound[i * size_t(channels) + size_t(c)] = float(tone + (t < stepAt ? noise : noiseAfter) * gauss(random));
        }
    }
    return sound;
}

/// `sound` through a processor prepared for it, handed over in blocks of the
/// sizes given (repeated), then moved back by the processor's latency.
std::vector<float> processed(std::vector<float> sound, int rate, int channels, double reductionDB,
                             const std::vector<int>& blocks = {4096})
{
    AdaptiveDenoiseProcessor processor(reductionDB);
    processor.prepare({rate, channels, *std::max_element(blocks.begin(), blocks.end())});
    const int latency = processor.latencyFrames();
    const size_t frames = sound.size() / size_t(channels);
    sound.resize((frames + size_t(latency)) * size_t(channels), 0.0f);
    size_t next = 0;
    for (size_t at = 0; at < frames + size_t(latency); ++next) {
        const size_t n = std::min(size_t(blocks[next % blocks.size()]), frames + size_t(latency) - at);
        processor.process(sound.data() + at * size_t(channels), int(n));
        at += n;
    }
    sound.erase(sound.begin(), sound.begin() + std::ptrdiff_t(size_t(latency) * size_t(channels)));
    return sound;
}

// Whatever the rate, the channel count and the blocks it is handed, the noise
// beside the tone drops by most of the 24 dB allowed once the estimate has
// settled (about 22 dB at 48 kHz, 16 at 8 kHz), and the tone keeps its level.
TEST(AdaptiveDenoise, LowersTheNoiseAndKeepsTheSwellingTone)
{
    struct Case {
        int rate;
        int channels;
        std::vector<int> blocks;
    };
    const Case cases[] = {
        {48000, 2, {4096}},
        {44100, 1, {1, 7, 333}},
        {96000, 6, {1000}},
        {8000, 1, {160}},
    };
    for (const Case& c : cases) {
        const std::vector<float> in = swellingToneInNoise(c.rate, c.channels, 5.0, 0.01);
        const std::vector<float> out = processed(in, c.rate, c.channels, 24.0, c.blocks);
        ASSERT_EQ(out.size(), in.size());
        for (int ch = 0; ch < c.channels; ch += std::max(1, c.channels - 1)) {
            const double tone = 1000.0 + 100.0 * ch;
            const double noiseCut = test::bandDB(out, c.channels, ch, c.rate, 1800, 3800, 2, 5)
                - test::bandDB(in, c.channels, ch, c.rate, 1800, 3800, 2, 5);
            const double toneChange = test::bandDB(out, c.channels, ch, c.rate, tone - 50, tone + 50, 2, 5)
                - test::bandDB(in, c.channels, ch, c.rate, tone - 50, tone + 50, 2, 5);
            EXPECT_LT(noiseCut, -15.0) << c.rate << " Hz, channel " << ch;
            EXPECT_GE(noiseCut, -24.5) << c.rate << " Hz, channel " << ch;
            EXPECT_NEAR(toneChange, 0.0, 0.5) << c.rate << " Hz, channel " << ch;
        }
    }
}

// The blocks the sound comes in change nothing, to the bit.
TEST(AdaptiveDenoise, BlockSizesChangeNoSample)
{
    const std::vector<float> in = swellingToneInNoise(48000, 2, 2.0, 0.01);
    const std::vector<float> whole = processed(in, 48000, 2, 24.0, {96000});
    for (const std::vector<int>& blocks : {std::vector<int>{1}, {255, 257, 3}, {4096}}) {
        const std::vector<float> out = processed(in, 48000, 2, 24.0, blocks);
        ASSERT_EQ(out.size(), whole.size());
        EXPECT_EQ(std::memcmp(out.data(), whole.data(), out.size() * sizeof(float)), 0) << "blocks from " << blocks[0];
    }
}

// At 0 dB nothing is lowered: the sound comes back as it went in, a latency later.
TEST(AdaptiveDenoise, NoReductionPassesTheSoundThrough)
{
    const std::vector<float> in = swellingToneInNoise(48000, 2, 1.0, 0.01);
    const std::vector<float> out = processed(in, 48000, 2, 0.0);
    ASSERT_EQ(out.size(), in.size());
    float worst = 0.0f;
    for (size_t i = 0; i < in.size(); ++i)
        worst = std::max(worst, std::fabs(out[i] - in[i]));
    EXPECT_LT(worst, 1e-5f);
}

// Noise that grows by 12 dB is found again within two seconds; noise that falls,
// at once. The tone is kept throughout.
TEST(AdaptiveDenoise, FollowsNoiseThatGrowsOrFalls)
{
    for (const auto& [before, after] : {std::pair{0.0025, 0.01}, std::pair{0.01, 0.0025}}) {
        const std::vector<float> in = swellingToneInNoise(48000, 1, 10.0, before, 5.0, after);
        const std::vector<float> out = processed(in, 48000, 1, 24.0);
        const double cut =
            test::bandDB(out, 1, 0, 48000, 1800, 3800, 7.5, 10) - test::bandDB(in, 1, 0, 48000, 1800, 3800, 7.5, 10);
        const double toneChange =
            test::bandDB(out, 1, 0, 48000, 950, 1050, 5.5, 10) - test::bandDB(in, 1, 0, 48000, 950, 1050, 5.5, 10);
        EXPECT_LT(cut, -18.0) << before << " -> " << after;
        EXPECT_NEAR(toneChange, 0.0, 0.5) << before << " -> " << after;
    }
}

// Samples that are not finite, or far beyond full scale, neither come out nor
// spoil the estimate: afterwards the noise is lowered as before; silence stays
// silence.
TEST(AdaptiveDenoise, HostileSamplesSpoilNothing)
{
    std::vector<float> in = swellingToneInNoise(48000, 2, 5.0, 0.01);
    const float inf = std::numeric_limits<float>::infinity();
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, -1e30f,
                             std::numeric_limits<float>::denorm_min()};
    for (size_t i = 0; i < std::size(hostile); ++i)
        for (size_t k = 0; k < 200; ++k)
            in[(48000 / 2 + i * 997 + k) * 2 + (k & 1)] = hostile[i];
    const std::vector<float> out = processed(in, 48000, 2, 24.0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); }));
    const std::vector<float> clean = swellingToneInNoise(48000, 2, 5.0, 0.01);
    for (int ch = 0; ch < 2; ++ch) {
        const double tone = 1000.0 + 100.0 * ch;
        EXPECT_LT(test::bandDB(out, 2, ch, 48000, 1800, 3800, 3, 5)
                      - test::bandDB(clean, 2, ch, 48000, 1800, 3800, 3, 5),
                  -18.0);
        EXPECT_NEAR(test::bandDB(out, 2, ch, 48000, tone - 50, tone + 50, 3, 5)
                        - test::bandDB(clean, 2, ch, 48000, tone - 50, tone + 50, 3, 5),
                    0.0, 0.5);
    }

    const std::vector<float> silence(48000 * 2, 0.0f);
    const std::vector<float> quiet = processed(silence, 48000, 2, 24.0);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float v) { return v == 0.0f; }));
}

// After a reset the processor treats sound as a fresh one does.
TEST(AdaptiveDenoise, ResetForgetsTheSoundBefore)
{
    const std::vector<float> first = swellingToneInNoise(48000, 1, 2.0, 0.03);
    const std::vector<float> second = swellingToneInNoise(48000, 1, 2.0, 0.002);
    AdaptiveDenoiseProcessor used(24.0), fresh(24.0);
    used.prepare({48000, 1, 4096});
    fresh.prepare({48000, 1, 4096});
    std::vector<float> scratch = first;
    used.process(scratch.data(), int(scratch.size()));
    used.reset();
    std::vector<float> a = second, b = second;
    used.process(a.data(), int(a.size()));
    fresh.process(b.data(), int(b.size()));
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

} // namespace
} // namespace oryn
