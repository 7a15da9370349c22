/*
 * Checks decoded audio against samples that can be predicted, against ffmpeg's own decode, or
 * against another read of the same clip. Clips come from one shared fixtures object. A test either
 * takes a whole buffer from a free read function, or opens a reader and passes a callback that
 * counts, collects or compares the chunks, returning true to go on. Later tests read one open
 * reader several times, compare its length estimate with the real count, feed it input it must
 * refuse, and start reads part-way through a clip.
 */
#include "Platform/Media/AudioPcmReader.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Built on the first call, not at program start; the tests in this file then share the one object.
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
    // The estimate counts samples over both channels, not frames: 2 * 4800 = 9600.
    EXPECT_EQ((*reader)->estimatedSampleCount(), 2 * kFrames);

    const auto samples = readInterleavedS16(wav);
    ASSERT_TRUE(samples.has_value());
    // A wrong size has to end the test here, because the loop below indexes up to 9599.
    ASSERT_EQ(samples->size(), 2 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        // Frame i has its left sample at 2i and its right one at 2i + 1, so swapped channels fail
        // as surely as wrong values.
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
    // Every seventh frame is enough here; the 16-bit test above goes through all of them.
    for (int i = 0; i < kFrames; i += 7) {
        // Full scale is 32768, so the sine's peak of 8000 comes out near 0.244.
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
    // 4800 frames at 48 kHz become 1600 at 16 kHz, give or take two at the resampler's edges.
    EXPECT_NEAR(mono->size(), kFrames / 3, 2);
    float peak = 0;
    int crossings = 0;
    // The resampler has no full set of neighbours at either end, so 100 samples are left out
    // there: 1400 of 1600 remain, which is 87.5 ms. Starting at 100 also keeps the i - 1 below in
    // range.
    for (qsizetype i = 100; i < mono->size() - 100; ++i) {
        peak = std::max(peak, std::abs((*mono)[i]));
        // Zero counts as not negative, so a sample that lands exactly on it is counted once: -1,
        // 0, 1 is one crossing.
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
    // The same reader is read twice without being opened again, so the second call has to go back
    // to the start by itself.
    ASSERT_TRUE((*reader)->readInterleavedS16([&](std::span<const qint16> s) {
        first += qint64(s.size());
        return true;
    }));
    ASSERT_TRUE((*reader)->readInterleavedS16([&](std::span<const qint16> s) {
        second += qint64(s.size());
        return true;
    }));
    // The clip is mono, so samples and frames are the same count. The length may differ a little
    // from the nominal one, but two reads of one file may not differ at all.
    EXPECT_NEAR(first, 88200, 2048);
    EXPECT_EQ(first, second);
}

// Codecs with an encoder delay (Opus pre-skip, AAC priming) trim the start of the
// first decode only; a later read must give the same samples, as many as ffmpeg's.
TEST(AudioPcmReader, EveryReadGivesTheSameSamplesAsFfmpeg)
{
    for (const QString& path : {fixtures().opusWebm(), fixtures().aacM4a()}) {
        ASSERT_FALSE(path.isEmpty());
        auto reader = AudioPcmReader::open(path);
        ASSERT_TRUE(reader.has_value()) << path.toStdString();
        QList<QList<float>> reads;
        // The third pass shows that a read which follows a later read is right too, not just the
        // one after the first.
        for (int pass = 0; pass < 3; ++pass) {
            QList<float> left;
            ASSERT_TRUE((*reader)->readPlanarFloat([&](const QList<std::span<const float>>& channels) {
                // The samples are copied because they are compared after the read has ended, and
                // the spans are only handed to this callback.
                left.append(QList<float>(channels[0].begin(), channels[0].end()));
                return true;
            }));
            reads.append(left);
        }
        // List equality checks the length and each float exactly, so a start trimmed in one pass
        // but not in another shows up here.
        EXPECT_EQ(reads[1], reads[0]) << path.toStdString();
        EXPECT_EQ(reads[2], reads[0]) << path.toStdString();
        // ffmpeg's decode, resampled to 48 kHz stereo: the same length in time.
        const double ours = double(reads[0].size()) / (*reader)->sampleRate();
        // The ffmpeg samples are interleaved stereo, hence the division by two before the rate.
        // The 0.0005 s allowed below is 24 frames at 48 kHz.
        const double theirs = double(fixtures().ffmpegStereo(path).size()) / 2.0 / 48000.0;
        EXPECT_NEAR(ours, theirs, 0.0005) << path.toStdString();
    }
    // The Opus clip is 2 s at 48 kHz: exactly 96,000 samples once pre-skip is trimmed.
    auto opus = AudioPcmReader::open(fixtures().opusWebm());
    ASSERT_TRUE(opus.has_value());
    for (int pass = 0; pass < 2; ++pass) {
        qint64 count = 0;
        ASSERT_TRUE((*opus)->readMonoFloat(48000, [&](std::span<const float> s) {
            count += qint64(s.size());
            return true;
        }));
        EXPECT_EQ(count, 96000) << "read " << pass + 1;
    }
}

// The estimate sizes the waveform's buckets before decoding; a length guessed from
// a VBR file's bit rate (2.5 times too long here) would force a second decode.
TEST(AudioPcmReader, EstimateFollowsTheCheckedLength)
{
    for (const QString& path : {fixtures().vbrMp3WithoutXing(), fixtures().damagedMp4("lying"), fixtures().aacM4a()}) {
        auto reader = AudioPcmReader::open(path);
        ASSERT_TRUE(reader.has_value()) << path.toStdString();
        const auto estimate = (*reader)->estimatedSampleCount();
        ASSERT_TRUE(estimate.has_value());
        qint64 actual = 0;
        ASSERT_TRUE((*reader)->readInterleavedS16([&](std::span<const qint16> s) {
            actual += qint64(s.size());
            return true;
        }));
        // Both numbers count samples over all channels, so they compare directly. At 2 percent, a
        // count of 88,200 may be missed by 1764.
        EXPECT_NEAR(double(*estimate), double(actual), 0.02 * double(actual)) << path.toStdString();
    }
}

TEST(AudioPcmReader, BadInputGivesErrors)
{
    auto& f = fixtures();
    // Only this case pins down which error comes back; the ones below ask just that opening fails.
    EXPECT_EQ(AudioPcmReader::open(f.silentH264Mp4(1)).error(), MediaError::noAudioTrack);
    EXPECT_FALSE(AudioPcmReader::open(f.zeroByteFile("wav")).has_value());
    // The name ends in wav but the bytes are no audio, so the extension alone must not be enough.
    EXPECT_FALSE(AudioPcmReader::open(f.textFile("noise_v1.wav", QByteArray(5000, 'x'))).has_value());
    // The path after the prefix is a good clip, so only the "concat:" in front can make this fail:
    // the argument has to be taken as a file, not as an ffmpeg protocol.
    EXPECT_FALSE(AudioPcmReader::open(QStringLiteral("concat:") + f.sineWav(kFrames)).has_value());
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// A ramp whose value is the time (t / 10), so every sample says where it is.
TEST(AudioPcmReader, ARangeReadStartsAtItsTimeInEveryFormat)
{
    struct Case {
        const char* name;
        const char* codec;
        const char* extension;
        double tolerance; // in seconds of the ramp
    } cases[] = {
        {"wave", "pcm_s16le", "wav", 0.002},
        {"flac", "flac", "flac", 0.002},
        {"aac", "aac", "m4a", 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            fixtures().make(QStringLiteral("range_ramp_v1.") + QLatin1String(c.extension), [&](const QString& out) {
                // The ramp climbs from 0 to 1 in ten seconds, so a sample times ten is its own
                // time: at 2.5 s the value is 0.25, or 8192 in 16 bits.
                return test::MediaFixtures::ffmpeg(
                    {"-f", "lavfi", "-i", "aevalsrc='t/10':s=48000:d=10", "-c:a", c.codec, "-b:a", "256k", out});
            });
        ASSERT_FALSE(path.isEmpty());
        for (double start : {0.0, 2.5, 7.25}) {
            SCOPED_TRACE(start);
            auto reader = AudioPcmReader::open(path);
            ASSERT_TRUE(reader);
            std::vector<qint16> samples;
            ASSERT_TRUE((*reader)->readMonoS16Range(16000, start, 0.5, [&](std::span<const qint16> s) {
                samples.insert(samples.end(), s.begin(), s.end());
                return true;
            }));
            // Half a second at 16 kHz is 8000 samples. This must hold before samples 200 and 7000
            // are indexed.
            ASSERT_NEAR(double(samples.size()), 8000, 2);
            // Skip the first few samples, where the resampler settles.
            EXPECT_NEAR(samples[200] / 32768.0 * 10, start + 200 / 16000.0, c.tolerance * 10);
            // Sample 7000 lies 0.4375 s after the start, so a read from 2.5 should say 2.9375.
            // With the early sample it tells a wrong start, which shifts both, from a wrong rate,
            // which drifts. The tolerance is scaled by ten like the sample: 0.002 allows 0.02 s.
            EXPECT_NEAR(samples[7000] / 32768.0 * 10, start + 7000 / 16000.0, c.tolerance * 10);
        }
    }
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// A read from a time hands frames numbered as a read from the start numbers them.
TEST(AudioPcmReader, AReadFromATimeNumbersItsFramesAsAWholeReadDoes)
{
    // The exact flag is what seeksExactly() must answer, and it decides whether frames are
    // compared at all. A tolerance of 0 asks for identical floats.
    struct Case {
        const char* codec;
        const char* extension;
        bool exact;
        float tolerance;
    } cases[] = {
        {"pcm_f32le", "wav", true, 0},
        {"flac", "flac", true, 0},
        {"aac", "m4a", true, 1e-4f},
        {"aac", "aac", false, 0}, // raw ADTS: its seeks are guesses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString path =
            fixtures().make(QStringLiteral("from_time_v1.") + QLatin1String(c.extension), [&](const QString& out) {
                // The left channel's pitch keeps rising, so a read that is off by a whole period
                // does not match by chance, as it could on the steady right channel.
                return test::MediaFixtures::ffmpeg(
                    {"-f", "lavfi", "-i", "aevalsrc='0.5*sin(2*PI*(200+40*t)*t)|0.3*sin(2*PI*333*t)':s=48000:d=6",
                     "-c:a", c.codec, "-b:a", "192k", out});
            });
        ASSERT_FALSE(path.isEmpty());
        auto whole = readPlanarFloat(path);
        ASSERT_TRUE(whole);
        ASSERT_EQ(whole->channels.size(), 2);
        auto reader = AudioPcmReader::open(path);
        ASSERT_TRUE(reader);
        EXPECT_EQ((*reader)->seeksExactly(), c.exact);
        if (!c.exact)
            continue;
        for (const double start : {1.0, 3.7}) {
            SCOPED_TRACE(start);
            // The first frame that has to be right: a start of 1.0 gives frame 48000.
            const qint64 wanted = qint64(start * 48000);
            qint64 compared = 0;
            bool firstChunk = true;
            ASSERT_TRUE(
                (*reader)->readPlanarFloatFrom(start, [&](qint64 first, const QList<std::span<const float>>& planes) {
                    // std::exchange hands back the old value and clears it, so only the first
                    // chunk is checked. It may begin before the wanted frame, as a seek can land
                    // early, but not after it.
                    if (std::exchange(firstChunk, false)) {
                        EXPECT_LE(first, wanted);
                    }
                    for (qint64 i = 0; i < qint64(planes.first().size()); ++i) {
                        const qint64 frame = first + i;
                        // Frames ahead of the wanted one are run-in and are not judged; the upper
                        // bound keeps the index inside the whole read.
                        if (frame < wanted || frame >= whole->channels.first().size())
                            continue;
                        for (int ch = 0; ch < 2; ++ch)
                            if (std::abs(planes[ch][size_t(i)] - whole->channels[ch][frame]) > c.tolerance) {
                                ADD_FAILURE() << "frame " << frame << " channel " << ch;
                                // Stops at the first wrong frame, so one shift does not report
                                // thousands of failures.
                                return false;
                            }
                        ++compared;
                    }
                    // One second of matching frames is enough. The surrounding ASSERT_TRUE means
                    // that ending a read this way must not count as a failed read.
                    return compared < 48000;
                }));
            // Without this a read that handed over nothing, or ended early, would pass.
            EXPECT_GE(compared, 48000);
        }
    }
}

} // namespace
} // namespace oryn
