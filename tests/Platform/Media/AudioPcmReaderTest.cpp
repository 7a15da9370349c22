#include "Platform/Media/AudioPcmReader.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

constexpr int kFrames = 4800; // 0.1 s at 48 kHz

TEST(AudioPcmReader, InterleavedS16IsExactAtNativeRateAndLayout)
{
    const QString wav = fixtures().sineWav(kFrames);
    auto reader = AudioPcmReader::open(wav);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ((*reader)->sampleRate(), 48000);
    EXPECT_EQ((*reader)->channelCount(), 2);
    EXPECT_EQ((*reader)->estimatedSampleCount(), 2 * kFrames);

    const auto samples = readInterleavedS16(wav);
    ASSERT_TRUE(samples.has_value());
    ASSERT_EQ(samples->size(), 2 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_EQ((*samples)[2 * i], test::MediaFixtures::sineSample(i)) << i;
        ASSERT_EQ((*samples)[2 * i + 1], 0) << i;
    }
}

TEST(AudioPcmReader, PlanarFloatIsTheSamplesOver32768)
{
    const auto audio = readPlanarFloat(fixtures().sineWav(kFrames));
    ASSERT_TRUE(audio.has_value());
    EXPECT_EQ(audio->sampleRate, 48000);
    ASSERT_EQ(audio->channels.size(), 2);
    ASSERT_EQ(audio->channels[0].size(), kFrames);
    for (int i = 0; i < kFrames; i += 7) {
        EXPECT_FLOAT_EQ(audio->channels[0][i], test::MediaFixtures::sineSample(i) / 32768.0f);
        EXPECT_EQ(audio->channels[1][i], 0.0f);
    }
}

TEST(AudioPcmReader, MonoIsTheMeanOfTheChannels)
{
    // Left is a sine of 8000, right is silent: the mean has amplitude 4000
    // (a centre-weighted mix would give about 5657).
    const auto mono = readMonoFloat(fixtures().sineWav(kFrames), 16000);
    ASSERT_TRUE(mono.has_value());
    EXPECT_NEAR(mono->size(), kFrames / 3, 2);
    float peak = 0;
    int crossings = 0;
    for (qsizetype i = 100; i < mono->size() - 100; ++i) {
        peak = std::max(peak, std::abs((*mono)[i]));
        if (((*mono)[i - 1] < 0) != ((*mono)[i] < 0))
            ++crossings;
    }
    EXPECT_NEAR(peak * 32768.0f, 4000.0f, 80.0f);
    // 1 kHz: two sign changes a millisecond over the ~87.5 ms measured.
    EXPECT_NEAR(crossings, 175, 3);
}

TEST(AudioPcmReader, ReadsCompressedAudioAndRepeatsReads)
{
    auto reader = AudioPcmReader::open(fixtures().aacM4a());
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ((*reader)->channelCount(), 1);
    qint64 first = 0, second = 0;
    ASSERT_TRUE((*reader)->readInterleavedS16([&](std::span<const qint16> s) { first += qint64(s.size()); return true; }));
    ASSERT_TRUE((*reader)->readInterleavedS16([&](std::span<const qint16> s) { second += qint64(s.size()); return true; }));
    EXPECT_NEAR(first, 88200, 2048);
    EXPECT_EQ(first, second);
}

TEST(AudioPcmReader, BadInputGivesErrors)
{
    auto& f = fixtures();
    EXPECT_EQ(AudioPcmReader::open(f.silentH264Mp4(1)).error(), MediaError::noAudioTrack);
    EXPECT_FALSE(AudioPcmReader::open(f.zeroByteFile("wav")).has_value());
    EXPECT_FALSE(AudioPcmReader::open(f.textFile("noise_v1.wav", QByteArray(5000, 'x'))).has_value());
    EXPECT_FALSE(AudioPcmReader::open(QStringLiteral("concat:") + f.sineWav(kFrames)).has_value());
}

} // namespace
} // namespace oryn
