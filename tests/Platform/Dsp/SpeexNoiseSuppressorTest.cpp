#include "Platform/Dsp/SpeexNoiseSuppressor.h"

#include <gtest/gtest.h>

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace oryn {
namespace {

constexpr int kRate = 48000;
constexpr int kFrame = kRate / 100;
constexpr double kReductionDB = 24.0;

// A tone in noise, with the samples the conversion must treat with care: beyond
// full scale, not finite, and values whose 16-bit scaling lands on or beside a half.
std::vector<float> testSound(int channels, int frames)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    std::vector<float> sound(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound[size_t(i) * size_t(channels) + size_t(c)] =
                float(0.3 * std::sin(2 * M_PI * (220.0 + 110.0 * c) * i / kRate)) + noise(random);
    const float inf = std::numeric_limits<float>::infinity();
    const float special[] = {1.0f, -1.0f, 1.5f, -7.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), -0.0f};
    size_t at = 0;
    for (const float v : special)
        sound[at++] = v;
    for (int k = -40; k < 40; ++k) {
        const float half = float((k + 0.5) / 32767.0);
        for (const float v : {half, std::nextafter(half, 1.0f), std::nextafter(half, -1.0f)})
            sound[at++] = v;
    }
    return sound;
}

// The library run directly on what the suppressor must hand it: each channel's
// samples rounded half away from zero to 16 bits, its output one frame late.
std::vector<float> libraryOutput(const std::vector<float>& sound, int channels)
{
    const size_t ch = size_t(channels);
    const size_t frames = sound.size() / ch;
    std::vector<float> out(sound.size(), 0.0f);
    for (size_t c = 0; c < ch; ++c) {
        SpeexPreprocessState* state = speex_preprocess_state_init(kFrame, kRate);
        int on = 1, suppress = -int(kReductionDB);
        speex_preprocess_ctl(state, SPEEX_PREPROCESS_SET_DENOISE, &on);
        speex_preprocess_ctl(state, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppress);
        std::vector<short> frame(kFrame);
        for (size_t start = 0; start + kFrame <= frames; start += kFrame) {
            for (size_t k = 0; k < size_t(kFrame); ++k) {
                const float x = sound[(start + k) * ch + c];
                const float v = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
                frame[k] = short(std::lround(v * 32767.0f));
            }
            speex_preprocess_run(state, frame.data());
            for (size_t k = 0; k < size_t(kFrame) && start + kFrame + k < frames; ++k)
                out[(start + kFrame + k) * ch + c] = float(frame[k]) / 32767.0f;
        }
        speex_preprocess_state_destroy(state);
    }
    return out;
}

// Whatever the block sizes and channel count, the suppressor's output is the
// library's, sample for sample: the conversions, the frame assembly and the
// one-frame delay lose or move nothing.
TEST(SpeexNoiseSuppressor, HandsBackExactlyWhatTheLibraryMakes)
{
    struct Case {
        int channels;
        std::vector<int> blocks; ///< block sizes, repeated to the end
    };
    const Case cases[] = {
        {1, {4096}}, {2, {4096}}, {2, {1, 7, 480, 333}}, {2, {kFrame}}, {6, {1000, 13}},
    };
    const int frames = 10 * kFrame + 123;
    for (const Case& c : cases) {
        const std::vector<float> sound = testSound(c.channels, frames);
        const std::vector<float> expected = libraryOutput(sound, c.channels);
        SpeexNoiseSuppressor suppressor(kRate, c.channels, kReductionDB);
        ASSERT_TRUE(suppressor.isValid());
        ASSERT_EQ(suppressor.latencyFrames(), kFrame);
        std::vector<float> out = sound;
        size_t next = 0;
        for (int at = 0; at < frames; ++next) {
            const int n = std::min(c.blocks[next % c.blocks.size()], frames - at);
            suppressor.process(out.data() + size_t(at) * size_t(c.channels), n);
            at += n;
        }
        size_t mismatches = 0, first = out.size();
        for (size_t i = 0; i < out.size(); ++i)
            if (std::memcmp(&out[i], &expected[i], sizeof(float)) != 0 && mismatches++ == 0)
                first = i;
        EXPECT_EQ(mismatches, 0u) << c.channels << " channels, blocks from " << c.blocks.front() << "; first at sample "
                                  << first;
    }
}

} // namespace
} // namespace oryn
