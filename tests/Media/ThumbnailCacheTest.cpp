#include "Media/ThumbnailCache.h"

#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

bool settle(const ThumbnailCache& cache)
{
    return QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000);
}

TEST(ThumbnailCache, RequestTimesEveryIntervalBelowTheDuration)
{
    EXPECT_EQ(ThumbnailCache::requestTimes(5.0, 2.0), (QList<double>{0, 2, 4}));
    EXPECT_EQ(ThumbnailCache::requestTimes(4.0, 2.0), (QList<double>{0, 2}));
    EXPECT_EQ(ThumbnailCache::requestTimes(0.5, 2.0), (QList<double>{0}));
}

TEST(ThumbnailCache, ExtractsUprightFramesEveryTwoSeconds)
{
    const auto frames = ThumbnailCache::extract(QUrl::fromLocalFile(fixtures().indexedH264Mp4()), QSize(80, 45), 2.0);
    ASSERT_TRUE(frames.has_value());
    ASSERT_EQ(frames->size(), 3); // 0, 2 and 4 s of 5 s
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames->at(i).size(), QSize(160, 90));
        // Within a second of its time: frame number within 30 of 60 × i.
        EXPECT_LE(std::abs(test::MediaFixtures::decodeFrameIndex(frames->at(i)) - 60 * i), 30) << i;
    }
    const auto upright = ThumbnailCache::extract(QUrl::fromLocalFile(fixtures().rotatedMp4(90)), QSize(80, 45), 2.0);
    ASSERT_TRUE(upright.has_value());
    ASSERT_EQ(upright->size(), 1);
    EXPECT_EQ(upright->first().size(), QSize(51, 90));

    for (const QString& bad : {fixtures().aacM4a(), fixtures().truncatedMp4(), fixtures().zeroByteFile("mp4"),
                               fixtures().hugeDimensionsAvi()})
        EXPECT_FALSE(ThumbnailCache::extract(QUrl::fromLocalFile(bad), QSize(80, 45), 2.0).has_value())
            << bad.toStdString();
}

// Thumbnails keep the shape the picture is meant to have (non-square pixels
// stretched) and come from streams without an index as from any other file.
TEST(ThumbnailCache, FilmstripsOfAnamorphicAndStreamFiles)
{
    struct Case {
        QString path;
        QSize size;
        bool numbered; // the frames spell their own numbers (30 a second)
    };
    auto& f = fixtures();
    const Case cases[] = {
        {f.anamorphicClip(32, 27), {160, 90}, false},
        {f.anamorphicClip(8, 9), {120, 90}, false},
        {f.indexedStream(QStringLiteral("ts")), {160, 90}, true},
        {f.indexedStream(QStringLiteral("mpg")), {160, 90}, true},
        {f.indexedStream(QStringLiteral("wrap")), {160, 90}, true},
    };
    for (const Case& c : cases) {
        const auto frames = ThumbnailCache::extract(QUrl::fromLocalFile(c.path), QSize(80, 45), 2.0);
        ASSERT_TRUE(frames.has_value()) << c.path.toStdString();
        for (const QImage& frame : *frames)
            EXPECT_EQ(frame.size(), c.size) << c.path.toStdString();
        if (!c.numbered)
            continue;
        // 3 s: tiles for 0 s and 2 s, each a frame within a second of its time.
        ASSERT_EQ(frames->size(), 2) << c.path.toStdString();
        for (qsizetype i = 0; i < frames->size(); ++i) {
            const int index = test::MediaFixtures::decodeFrameIndex(frames->at(i));
            EXPECT_LE(std::abs(index - int(i) * 60), 30) << c.path.toStdString() << " tile " << i << ": " << index;
        }
    }
}

TEST(ThumbnailCache, LoadsOnceAndPublishesOnTheOwningThread)
{
    QSemaphore gate;
    std::atomic<int> calls = 0;
    ThumbnailCache cache([&](const QUrl&) -> std::optional<QList<QImage>> {
        ++calls;
        gate.acquire();
        return QList<QImage>{QImage(160, 90, QImage::Format_ARGB32)};
    });
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/media/a.mp4"));
    cache.load(QStringLiteral("a"), url);
    cache.load(QStringLiteral("a"), url);
    EXPECT_TRUE(cache.loading().contains(QStringLiteral("a")));
    gate.release(2);
    ASSERT_TRUE(settle(cache));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cache.byteCounts().value(QStringLiteral("a")), 160 * 90 * 4);

    // Cached: a second load, even with another file, does nothing.
    cache.load(QStringLiteral("a"), QUrl::fromLocalFile(QStringLiteral("/media/b.mp4")));
    EXPECT_TRUE(cache.loading().isEmpty());
    EXPECT_EQ(calls, 1);
}

TEST(ThumbnailCache, FailedExtractionLeavesNoEntry)
{
    ThumbnailCache cache;
    cache.load(QStringLiteral("audio"), QUrl::fromLocalFile(fixtures().aacM4a()));
    ASSERT_TRUE(settle(cache));
    EXPECT_FALSE(cache.cache().contains(QStringLiteral("audio")));
    EXPECT_TRUE(cache.accessOrder().isEmpty());

    cache.load(QStringLiteral("clip"), QUrl::fromLocalFile(fixtures().indexedH264Mp4()));
    ASSERT_TRUE(settle(cache));
    EXPECT_EQ(cache.cache().value(QStringLiteral("clip")).size(), 3);
}

TEST(ThumbnailCache, EvictsOldestInsertedFirstWithinTheByteBudget)
{
    // Each url names the side of one square frame; 3873² × 4 ≈ 60 MB.
    ThumbnailCache cache([](const QUrl& url) -> std::optional<QList<QImage>> {
        const int side = url.fileName().toInt();
        return QList<QImage>{QImage(side, side, QImage::Format_ARGB32)};
    });
    const auto load = [&](const char* id, int side) {
        cache.load(QString::fromLatin1(id), QUrl::fromLocalFile(QStringLiteral("/f/%1").arg(side)));
        return settle(cache);
    };
    ASSERT_TRUE(load("a", 3873));
    ASSERT_TRUE(load("b", 3873));
    EXPECT_EQ(cache.accessOrder(), (QStringList{"a", "b"}));
    (void)cache.cache().value(QStringLiteral("a")); // reading protects nothing
    ASSERT_TRUE(load("c", 3873)); // 180 MB: "a" goes
    EXPECT_EQ(cache.accessOrder(), (QStringList{"b", "c"}));
    EXPECT_FALSE(cache.cache().contains(QStringLiteral("a")));
    ASSERT_TRUE(load("a", 100)); // back, small: nothing needs to go
    EXPECT_EQ(cache.accessOrder(), (QStringList{"b", "c", "a"}));

    // One asset above the whole budget drops everything, itself last.
    ASSERT_TRUE(load("huge", 6200)); // 153.76 MB
    EXPECT_TRUE(cache.cache().isEmpty());
    EXPECT_TRUE(cache.byteCounts().isEmpty());
    EXPECT_TRUE(cache.accessOrder().isEmpty());
}

TEST(ThumbnailCache, ResultsForADestroyedCacheAreDropped)
{
    QSemaphore gate;
    JobRegistry jobs;
    FakeScheduler clock;
    auto cache = std::make_unique<ThumbnailCache>(
        [&](const QUrl&, const FilmstripLimits&) -> std::optional<QList<QImage>> {
            gate.acquire();
            return QList<QImage>{QImage(8, 8, QImage::Format_ARGB32)};
        },
        jobs, clock);
    cache->load(QStringLiteral("a"), QUrl::fromLocalFile(QStringLiteral("/f/a")));
    cache.reset();
    gate.release();
    // Once the extraction has returned and its result is posted, running the posted
    // events runs a (wrongly) delivered continuation, which would crash.
    jobs.waitForIdle();
    FutureThen::settleContinuations();
    QCoreApplication::sendPostedEvents();
    SUCCEED();
}

} // namespace
} // namespace oryn
