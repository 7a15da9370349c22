/*
 * Checks how audio samples are reduced to a short list of loudness values and how those lists are
 * cached. WaveformReducer::downsample works on a whole array and serves as the reference for the
 * streaming reducer and for WaveformCache::extract. The cache tests mostly replace the file reader
 * with a counting function, so they can tell a cached answer from a new read. Loads finish
 * asynchronously, so the results are looked at after loading() has become empty.
 */
#include "Media/WaveformCache.h"
#include "Media/WaveformReducer.h"

#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace oryn {
namespace {

// The fixtures are created on first use and then shared by the tests of this file.
test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// Makes repeatable test samples from −10000 up to 9999, well inside the range of qint16. The step
// of 37 makes neighbouring values differ: −10000, −9963, −9926 and so on.
std::vector<qint16> ramp(int n)
{
    std::vector<qint16> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<size_t>(i)] = static_cast<qint16>((i * 37) % 20000 - 10000);
    return values;
}

TEST(WaveformReducer, BucketCounts)
{
    struct Case {
        int samples;
        qsizetype values;
    };
    // A bucket holds at least one sample, so short input is not stretched: 1000 samples give 1000
    // values, and 4000 give 2000 from buckets of 2.
    for (const Case c : {Case{1000, 1000}, Case{4000, 2000}, Case{4001, 2000}, Case{1, 1}}) {
        const auto input = ramp(c.samples);
        EXPECT_EQ(WaveformReducer::downsample(input, 2000).size(), c.values) << c.samples;
    }
    // 4,001 samples: buckets of 2; the last sample is not measured.
    auto loudLast = ramp(4001);
    // This is far louder than the ramp's 10000, so if it were measured it would raise the peak and
    // lower the other normalised values.
    loudLast.back() = 32767;
    EXPECT_EQ(WaveformReducer::downsample(loudLast, 2000), WaveformReducer::downsample(ramp(4001), 2000));
}

TEST(WaveformReducer, NormalisesToThePeakExceptSilence)
{
    // Buckets of two have root mean squares of 100, √(200² / 2) ≈ 141.4 and 400. Divided by the
    // largest they give 0.25, about 0.354 and 1.
    const std::vector<qint16> input{100, -100, 200, 0, 400, 400};
    const QList<float> values = WaveformReducer::downsample(input, 3);
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[2], 1.0f);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values[1], std::sqrt(0.5f) * 0.5f);
    // Silence has a peak of 0, so the division must be left out; the result is zeros and not NaN.
    EXPECT_EQ(WaveformReducer::downsample(std::vector<qint16>(10, 0), 3), QList<float>(3, 0.0f));
}

TEST(WaveformReducer, StreamingMatchesTheWholeArrayBitForBit)
{
    const auto input = ramp(123457);
    // A stream must know its bucket size before the last sample arrives, so the reducer is given
    // candidate sizes and settles on one at the end.
    const qint64 exact = WaveformReducer::bucketFor(qint64(input.size()), 2000);
    for (const QList<qint64>& candidates : {QList<qint64>{exact - 1, exact, exact + 1}, QList<qint64>{exact}}) {
        // Pieces of 1000 samples do not divide evenly into buckets of about 62, so buckets run
        // across the borders between pieces and their partial sums must be carried over.
        WaveformReducer reducer(2000, candidates);
        for (size_t start = 0; start < input.size(); start += 1000)
            reducer.add(std::span<const qint16>(input).subspan(start, std::min<size_t>(1000, input.size() - start)));
        ASSERT_EQ(reducer.finish(), WaveformReducer::downsample(input, 2000));
    }
    WaveformReducer missed(2000, {exact + 5});
    missed.add(input);
    // None of the candidates fits the real sample count, so there is no result, rather than one
    // with the wrong bucket size.
    EXPECT_FALSE(missed.finish().has_value());
}

TEST(WaveformCache, ExtractMatchesTheReferenceOnDecodedFiles)
{
    for (const QString& path : {fixtures().sineWav(48000), fixtures().aacM4a(), fixtures().indexedH264Mp4()}) {
        const auto samples = readInterleavedS16(path);
        ASSERT_TRUE(samples.has_value());
        const auto values = WaveformCache::extract(QUrl::fromLocalFile(path), 2000);
        ASSERT_TRUE(values.has_value());
        // The floats are compared exactly, so the streaming path must also add up in the same way
        // as the reference.
        EXPECT_EQ(*values, WaveformReducer::downsample(*samples, 2000)) << path.toStdString();
    }
    // Stereo interleaved: with one silent channel and 2-sample buckets, each value is
    // the left sample's magnitude over the loudest one.
    const std::vector<qint16> exact{1000, 0, -2000, 0, 4000, 0};
    // The three buckets hold 1000, −2000 and 4000, each beside a zero, which gives 0.25, 0.5 and
    // 1.
    const auto tiny = WaveformCache::extract(QUrl::fromLocalFile(fixtures().monoWav("six_v1.wav", exact)), 3);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(*tiny, WaveformReducer::downsample(exact, 3));

    // A video without sound and an empty file both report failure instead of an empty list.
    EXPECT_FALSE(WaveformCache::extract(QUrl::fromLocalFile(fixtures().silentH264Mp4(1)), 2000).has_value());
    EXPECT_FALSE(WaveformCache::extract(QUrl::fromLocalFile(fixtures().zeroByteFile("wav")), 2000).has_value());
}

TEST(WaveformCache, LeastRecentlyUsedOfAHundredKeysGoesFirst)
{
    // Atomic, so the count stays right even when the reader runs on another thread.
    std::atomic<int> reads = 0;
    WaveformCache cache([&](const QUrl&) -> std::optional<QList<float>> {
        ++reads;
        return QList<float>{1.0f};
    });
    const auto loadOf = [&](const QString& key, const QString& file) {
        cache.load(key, QUrl::fromLocalFile(QStringLiteral("/f/") + file));
        // Runs the event loop until no load is pending; the long limit is only an upper bound.
        return QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000);
    };
    const auto load = [&](const QString& key) {
        cache.load(key, QUrl::fromLocalFile(QStringLiteral("/f/") + key));
        return QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000);
    };
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(load(QString::number(i)));
    ASSERT_TRUE(cache.samples(QStringLiteral("0")).has_value()); // read: now the newest
    ASSERT_TRUE(load(QStringLiteral("0"))); // cached: load changes nothing
    EXPECT_EQ(cache.accessOrder().last(), QStringLiteral("0"));
    // A miss must not enter the order of use, or the order would name keys that hold nothing.
    EXPECT_FALSE(cache.samples(QStringLiteral("nope")).has_value());
    EXPECT_EQ(cache.accessOrder().size(), 100);

    // This is key number 101, so one has to go. Key 0 was refreshed by the read above, which
    // leaves 1 as the oldest.
    ASSERT_TRUE(load(QStringLiteral("100")));
    EXPECT_EQ(cache.cache().size(), 100);
    EXPECT_TRUE(cache.cache().contains(QStringLiteral("0")));
    EXPECT_FALSE(cache.cache().contains(QStringLiteral("1")));

    // A file whose only key went is read again for a new key; a file still held is not.
    const int before = reads;
    // Key 1 was the only holder of this file's values, so its removal makes a second read
    // necessary.
    ASSERT_TRUE(loadOf(QStringLiteral("1b"), QStringLiteral("1")));
    EXPECT_EQ(reads, before + 1);
    ASSERT_TRUE(loadOf(QStringLiteral("0b"), QStringLiteral("0")));
    EXPECT_EQ(reads, before + 1);
}

TEST(WaveformCache, KeysOfOneFileShareOneRead)
{
    std::atomic<int> reads = 0;
    WaveformCache cache([&](const QUrl& url) -> std::optional<QList<float>> {
        ++reads;
        return QList<float>{url.fileName() == QStringLiteral("a.wav") ? 0.25f : 0.75f};
    });
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/f/a.wav"));
    const QUrl b = QUrl::fromLocalFile(QStringLiteral("/f/b.wav"));
    cache.load(QStringLiteral("A1"), a);
    // Asked for while the load of the same file for A1 is still pending, so it joins that read.
    cache.load(QStringLiteral("A2_audio"), a);
    cache.load(QStringLiteral("B1"), b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    // Three keys but two files, hence two reads.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(cache.cache().value(QStringLiteral("A1")), QList<float>{0.25f});
    EXPECT_EQ(cache.cache().value(QStringLiteral("A2_audio")), QList<float>{0.25f});
    EXPECT_EQ(cache.cache().value(QStringLiteral("B1")), QList<float>{0.75f});

    // Cached already: taken on a later turn, without reading the file again.
    cache.load(QStringLiteral("A3"), a);
    EXPECT_TRUE(cache.loading().contains(QStringLiteral("A3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    EXPECT_EQ(cache.cache().value(QStringLiteral("A3")), QList<float>{0.25f});
    EXPECT_EQ(reads, 2);
}

TEST(WaveformCache, VideoWithoutSoundGetsNoEntry)
{
    WaveformCache cache;
    cache.load(QStringLiteral("clip_audio"), QUrl::fromLocalFile(fixtures().silentH264Mp4(1)));
    cache.load(QStringLiteral("song"), QUrl::fromLocalFile(fixtures().aacM4a()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    // The failed load has left loading() without leaving an entry, so the wait above ends and the
    // other key is unaffected.
    EXPECT_FALSE(cache.cache().contains(QStringLiteral("clip_audio")));
    EXPECT_EQ(cache.cache().value(QStringLiteral("song")).size(), 2000);
}

} // namespace
} // namespace oryn
