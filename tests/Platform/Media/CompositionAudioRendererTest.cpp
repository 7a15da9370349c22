#include "Platform/Media/CompositionRenderer.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// Level in dB (full scale sine = 0 dB) of one frequency in one channel of
// interleaved stereo, measured over [from, to) with a Goertzel filter.
double toneLevel(const float* interleaved, qint64 from, qint64 to, int channel, double frequency)
{
    const double w = 2.0 * std::numbers::pi * frequency / 48000.0;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (qint64 i = from; i < to; ++i) {
        const double s0 = interleaved[2 * i + channel] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    const double amplitude = 2.0 * std::sqrt(std::max(power, 0.0)) / double(to - from);
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

// Every channel of 5.1 is heard in stereo, each at the level of ffmpeg's own
// down-mix (libswresample's standard matrix), not just front left and right.
TEST(CompositionAudioRenderer, SurroundFoldsDownLikeFfmpeg)
{
    const QString path = fixtures().surroundAc3();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(MediaFixtures::ffprobe(path, QStringLiteral("stream=channels")), QStringLiteral("6"));
    const std::vector<float> reference = fixtures().ffmpegStereo(path);
    ASSERT_GE(reference.size(), size_t(2 * 40000));

    CompositionAudioRenderer renderer(Composition::forFile(path));
    const QList<float> ours = renderer.render(0, 48000);
    // Leave the coder's start and end out of the measurement.
    const qint64 from = 4800, to = 38400;
    for (int channel = 0; channel < 2; ++channel) {
        for (const int hz : MediaFixtures::kSurroundTones) {
            const double theirs = toneLevel(reference.data(), from, to, channel, hz);
            const double level = toneLevel(ours.constData(), from, to, channel, hz);
            if (theirs < -40.0) {
                EXPECT_LT(level, -40.0) << hz << " Hz, channel " << channel;
                continue;
            }
            EXPECT_NEAR(level, theirs, 1.0) << hz << " Hz, channel " << channel;
        }
    }
    // Dialogue on the centre channel reaches both sides at the same level.
    EXPECT_NEAR(toneLevel(ours.constData(), from, to, 0, 1000), toneLevel(ours.constData(), from, to, 1, 1000), 0.2);
    EXPECT_GT(toneLevel(ours.constData(), from, to, 0, 1000), -20.0);
}

} // namespace
} // namespace oryn
