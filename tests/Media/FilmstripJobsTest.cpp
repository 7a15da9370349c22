// Filmstrips are cancellable jobs with a time budget: a file that decodes slowly
// shows the frames it has once its budget is spent, and a strip that no view shows
// any more (or whose cache is gone with its project) stops loading.

#include "Media/ThumbnailCache.h"

#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QMutex>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace oryn {
namespace {

/// 40 s of small pictures with a single key frame, as a camera's long-GOP file or a
/// screen recording can be: every frame depends on the first.
QString oneKeyFrameFile()
{
    static test::MediaFixtures fixtures(test::fixtureCacheDir());
    return fixtures.make(QStringLiteral("filmstrip_one_keyframe_v1.mp4"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=5:duration=40", "-c:v",
                                            "libx264", "-preset", "ultrafast", "-g", "100000", "-keyint_min", "100000",
                                            "-sc_threshold", "0", "-pix_fmt", "yuv420p", out});
    });
}

TEST(FilmstripJobs, AStripOverItsBudgetShowsTheFramesItHas)
{
    const QString file = oneKeyFrameFile();
    ASSERT_FALSE(file.isEmpty());
    // The fake clock stands for a slow decoder: each look at it costs 4 s. With the
    // 15 s budget, frames for 0, 2, 4 and 6 s are made (looks at 4, 8 and 12 s), and
    // at the fourth look (16 s) the strip stops, far short of its 20 frames.
    FakeScheduler clock;
    FilmstripLimits limits;
    limits.now = [&] {
        clock.advance(4'000);
        return clock.now();
    };
    limits.deadline = clock.now() + ThumbnailCache::kTimeBudgetMs;
    const auto strip = ThumbnailCache::extract(QUrl::fromLocalFile(file), ThumbnailCache::kTileSize,
                                               ThumbnailCache::kFrameInterval, limits);
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->size(), 4);

    const auto whole =
        ThumbnailCache::extract(QUrl::fromLocalFile(file), ThumbnailCache::kTileSize, ThumbnailCache::kFrameInterval);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), 20) << "without a budget every frame is made";

    // Cancelled, it gives nothing: a strip nobody wants is not stored.
    limits.cancel = std::make_shared<std::atomic<bool>>(true);
    EXPECT_FALSE(ThumbnailCache::extract(QUrl::fromLocalFile(file), ThumbnailCache::kTileSize,
                                         ThumbnailCache::kFrameInterval, limits));
}

TEST(FilmstripJobs, TheCacheStartsTheBudgetOnItsClock)
{
    JobRegistry jobs;
    FakeScheduler clock(1'000);
    std::atomic<qint64> deadline = 0;
    ThumbnailCache cache(
        [&](const QUrl&, const FilmstripLimits& limits) -> std::optional<QList<QImage>> {
            deadline = limits.deadline;
            return QList<QImage>{QImage(16, 9, QImage::Format_ARGB32)};
        },
        jobs, clock);
    cache.load(QStringLiteral("a"), QUrl::fromLocalFile(QStringLiteral("/media/a.mp4")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    EXPECT_EQ(deadline, 1'000 + ThumbnailCache::kTimeBudgetMs);
    EXPECT_TRUE(cache.cache().contains(QStringLiteral("a")));
    jobs.shutdown();
}

TEST(FilmstripJobs, StripsNoViewShowsAndStripsOfAClosedProjectStopLoading)
{
    JobRegistry jobs;
    FakeScheduler clock;
    std::atomic<int> started = 0;
    std::atomic<int> stopped = 0;
    // Runs until it is cancelled, then offers a strip that must be dropped.
    const ThumbnailCache::LimitedExtractor endless = [&](const QUrl&, const FilmstripLimits& limits) {
        ++started;
        limits.cancel->wait(false);
        ++stopped;
        return std::optional(QList<QImage>{QImage(16, 9, QImage::Format_ARGB32)});
    };
    auto cache = std::make_unique<ThumbnailCache>(endless, jobs, clock);
    const auto file = [](const char* name) { return QUrl::fromLocalFile(QStringLiteral("/media/%1.mp4").arg(name)); };
    cache->load(QStringLiteral("a"), file("a"));
    cache->load(QStringLiteral("b"), file("b"));
    cache->load(QStringLiteral("ahead"), file("ahead")); // loaded ahead, before any view showed it
    ASSERT_TRUE(QTest::qWaitFor([&] { return started == 3; }, 600'000));
    auto timeline = std::make_unique<QObject>();
    QObject browser;
    cache->setVisibleAssets(timeline.get(), {QStringLiteral("a"), QStringLiteral("b")});
    cache->setVisibleAssets(&browser, {QStringLiteral("b")});

    // "a" leaves the only view that showed it; "b" is still in the browser.
    cache->setVisibleAssets(timeline.get(), {QStringLiteral("b")});
    EXPECT_EQ(cache->loading(), (QSet<QString>{QStringLiteral("b"), QStringLiteral("ahead")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped == 1; }, 600'000));

    timeline.reset();
    EXPECT_TRUE(cache->loading().contains(QStringLiteral("b"))) << "the browser still shows it";
    cache->setVisibleAssets(&browser, {});
    EXPECT_EQ(cache->loading(), QSet<QString>{QStringLiteral("ahead")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped == 2; }, 600'000));

    // Closing the project drops its cache, which stops what is still loading.
    cache.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs.activeCount() == 0; }, 600'000));
    EXPECT_EQ(stopped, 3);
    jobs.shutdown();
}

TEST(FilmstripJobs, ACancelledStripLeavesNoEntryAndLoadsAgainLater)
{
    JobRegistry jobs;
    FakeScheduler clock;
    std::atomic<bool> endless = true;
    ThumbnailCache cache(
        [&](const QUrl&, const FilmstripLimits& limits) -> std::optional<QList<QImage>> {
            if (endless)
                limits.cancel->wait(false);
            return QList<QImage>{QImage(16, 9, QImage::Format_ARGB32)};
        },
        jobs, clock);
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/media/a.mp4"));
    cache.load(QStringLiteral("a"), url);
    cache.cancel(QStringLiteral("a"));
    EXPECT_TRUE(cache.loading().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs.activeCount() == 0; }, 600'000));
    QCoreApplication::processEvents(); // a result of the cancelled job would land now
    EXPECT_TRUE(cache.cache().isEmpty());

    endless = false;
    cache.load(QStringLiteral("a"), url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    EXPECT_TRUE(cache.cache().contains(QStringLiteral("a")));
    jobs.shutdown();
}

// Assets of one file (the same take imported twice, a storyline's clips spread
// over several assets of one file) show one strip: decoded once, kept once.
TEST(FilmstripJobs, AssetsOfOneFileShareOneExtractionAndOneStrip)
{
    JobRegistry jobs;
    FakeScheduler clock;
    std::atomic<int> extractions = 0;
    ThumbnailCache cache(
        [&](const QUrl& url, const FilmstripLimits&) -> std::optional<QList<QImage>> {
            ++extractions;
            QImage picture(16, 9, QImage::Format_ARGB32);
            picture.fill(url.fileName() == QStringLiteral("a.mp4") ? Qt::red : Qt::blue);
            return QList<QImage>{picture};
        },
        jobs, clock);
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/media/a.mp4"));
    const QUrl b = QUrl::fromLocalFile(QStringLiteral("/media/b.mp4"));
    cache.load(QStringLiteral("A1"), a);
    cache.load(QStringLiteral("A2"), a);
    cache.load(QStringLiteral("B1"), b);
    EXPECT_EQ(cache.loading().size(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    EXPECT_EQ(extractions, 2);
    const auto firstPicture = [&](const char* id) { return cache.cache().value(QString::fromLatin1(id)).value(0); };
    EXPECT_EQ(firstPicture("A1").cacheKey(), firstPicture("A2").cacheKey()) << "one picture, not a copy";
    EXPECT_EQ(firstPicture("B1").pixelColor(0, 0), QColor(Qt::blue));

    // A file cached already: the strip is taken on a later turn, as a load ends.
    cache.load(QStringLiteral("A3"), a);
    EXPECT_TRUE(cache.loading().contains(QStringLiteral("A3")));
    EXPECT_FALSE(cache.cache().contains(QStringLiteral("A3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    EXPECT_EQ(firstPicture("A3").cacheKey(), firstPicture("A1").cacheKey());
    // Cancelled before that turn, it leaves no entry.
    cache.load(QStringLiteral("A4"), a);
    cache.cancel(QStringLiteral("A4"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(cache.cache().contains(QStringLiteral("A4")));
    EXPECT_EQ(extractions, 2);
    const QStringList cached = cache.cache().keys();
    EXPECT_EQ(QSet<QString>(cached.cbegin(), cached.cend()), (QSet<QString>{"A1", "A2", "B1", "A3"}));
    jobs.shutdown();
}

// A strip shared by several assets goes on while any of them still waits for it,
// and stops when none does; a later load of the file starts again.
TEST(FilmstripJobs, ASharedExtractionStopsOnlyWhenNoAssetOfItsFileWaits)
{
    JobRegistry jobs;
    FakeScheduler clock;
    std::atomic<int> started = 0;
    std::atomic<int> stopped = 0;
    std::atomic<bool> endless = true;
    std::shared_ptr<std::atomic<bool>> cancelled;
    QMutex flagMutex;
    ThumbnailCache cache(
        [&](const QUrl&, const FilmstripLimits& limits) -> std::optional<QList<QImage>> {
            {
                const QMutexLocker lock(&flagMutex);
                cancelled = limits.cancel;
            }
            ++started;
            if (endless) {
                limits.cancel->wait(false);
                ++stopped;
            }
            return QList<QImage>{QImage(16, 9, QImage::Format_ARGB32)};
        },
        jobs, clock);
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/media/long.mp4"));
    cache.load(QStringLiteral("a"), url);
    cache.load(QStringLiteral("b"), url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started > 0; }, 600'000));
    cache.cancel(QStringLiteral("a"));
    EXPECT_EQ(cache.loading(), QSet<QString>{QStringLiteral("b")});
    {
        const QMutexLocker lock(&flagMutex);
        EXPECT_FALSE(cancelled->load()) << "b still waits for the strip";
    }
    cache.cancel(QStringLiteral("b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs.activeCount() == 0; }, 600'000));
    QCoreApplication::processEvents(); // a result of the cancelled job would land now
    EXPECT_TRUE(cache.cache().isEmpty());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);

    endless = false;
    cache.load(QStringLiteral("b"), url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.loading().isEmpty(); }, 600'000));
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(cache.cache().contains(QStringLiteral("b")));
    EXPECT_FALSE(cache.cache().contains(QStringLiteral("a")));
    jobs.shutdown();
}

} // namespace
} // namespace oryn
