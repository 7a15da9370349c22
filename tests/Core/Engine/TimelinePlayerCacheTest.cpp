/*
 * Checks how a timeline player cache turns rebuild requests into published items when builds
 * finish late, out of order, empty, cancelled or after the cache is gone. Most tests inject a
 * builder that only records each request and hands back an unfinished future. The test then
 * finishes the recorded promises by index and pumps the event loop, because the cache publishes
 * from a continuation on the main thread. The last test uses the real media pool instead, to see
 * which thread builds and which one publishes.
 */
#include "Core/Engine/TimelinePlayerCache.h"
#include "Media/MediaWorkPool.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace oryn {
namespace {

/// An item that remembers which timeline it was built from.
struct BuiltItem final : TimelinePlayerItem {
    explicit BuiltItem(QString timelineName)
        : name(std::move(timelineName))
    {
    }
    QString name;
};

// A null item and an item of another type both give a null string, so a missing build shows up as
// a failed comparison rather than a crash.
QString nameOf(const TimelinePlayerItemPtr& item)
{
    const auto* built = dynamic_cast<const BuiltItem*>(item.get());
    return built ? built->name : QString();
}

Timeline timelineNamed(const QString& name)
{
    Timeline timeline;
    timeline.name = name;
    return timeline;
}

/// Builds that the test finishes by hand, in any order.
struct ManualBuilds {
    struct Request {
        Timeline timeline;
        QHash<QString, MediaAsset> assets;
        // QPromise can only be moved, so a shared pointer lets the builder keep one handle here
        // while a Request stays copyable. Keeping it alive also keeps the build pending: a promise
        // destroyed unfinished cancels its future.
        std::shared_ptr<QPromise<TimelinePlayerItemPtr>> promise;
    };
    std::vector<Request> requests;

    // The returned function holds a pointer to this object, which must therefore stay in place and
    // outlive every cache that may call it.
    TimelinePlayerCache::Builder builder()
    {
        return [this](const Timeline& timeline, const QHash<QString, MediaAsset>& assets) {
            auto promise = std::make_shared<QPromise<TimelinePlayerItemPtr>>();
            promise->start();
            // Indexes follow the order of accepted requests. A rebuild that the cache ignores adds
            // no entry, which is how the tests count builds.
            requests.push_back({timeline, assets, promise});
            return promise->future();
        };
    }

    /// Finishes build `index` with an item named after its timeline, or with nothing.
    void finish(size_t index, bool placedSomething = true)
    {
        // at() throws when the expected build was never requested, so the test fails instead of
        // reading past the end.
        Request& request = requests.at(index);
        // The empty case still stores a result, a null pointer. That differs from a cancelled
        // build, which stores none.
        request.promise->addResult(placedSomething ? std::make_shared<BuiltItem>(request.timeline.name) : nullptr);
        request.promise->finish();
    }
};

/// Lets the continuations that were posted back to the main thread run.
void deliver()
{
    // Handling one event can post another, so several passes are made.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class TimelinePlayerCacheTest : public ::testing::Test {
protected:
    // Must be declared before the cache: the builder points into it, and members are destroyed in
    // reverse order, so the cache goes first.
    ManualBuilds builds;
    TimelinePlayerCache cache{builds.builder()};
};

TEST_F(TimelinePlayerCacheTest, AcceptsTheFirstCountZeroOnceAndAnyOtherCount)
{
    // Before any request the count is -1, so a first request with count 0 still differs from it
    // and is built.
    EXPECT_EQ(cache.lastMutationCount(), -1);
    EXPECT_FALSE(cache.isBuilding());

    cache.rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    EXPECT_EQ(builds.requests.size(), 1u);
    EXPECT_TRUE(cache.isBuilding()); // at once, before the build finishes
    cache.rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    EXPECT_EQ(builds.requests.size(), 1u);

    // A count is compared with the one just before it, not with the highest seen. Here 5 and 3
    // start builds, the repeated 3 does not, and the second 5 does because 3 came last: with the
    // first request that makes four.
    cache.rebuild(timelineNamed(QStringLiteral("b")), {}, 5);
    cache.rebuild(timelineNamed(QStringLiteral("c")), {}, 3); // lower counts are new requests too
    cache.rebuild(timelineNamed(QStringLiteral("c")), {}, 3);
    cache.rebuild(timelineNamed(QStringLiteral("d")), {}, 5);
    EXPECT_EQ(builds.requests.size(), 4u);
    EXPECT_EQ(cache.lastMutationCount(), 5);
}

TEST_F(TimelinePlayerCacheTest, PublishesTheFinishedBuild)
{
    int announcements = 0;
    QObject::connect(&cache, &TimelinePlayerCache::changed, [&] { ++announcements; });

    cache.rebuild(timelineNamed(QStringLiteral("cut 1")), {}, 0);
    builds.finish(0);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("cut 1"));
    EXPECT_FALSE(cache.isBuilding());
    // The total covers the whole cycle from request to delivery, so a lost or a repeated signal
    // fails here.
    EXPECT_EQ(announcements, 2);

    // Holding the first item keeps its address in use, so the comparison below cannot be fooled by
    // a new item allocated in the same place.
    const TimelinePlayerItemPtr first = cache.playerItem();
    cache.rebuild(timelineNamed(QStringLiteral("cut 1")), {}, 1);
    builds.finish(1);
    deliver();
    EXPECT_NE(cache.playerItem(), first); // every build publishes a new item
}

TEST_F(TimelinePlayerCacheTest, ABuildThatPlacesNothingClearsTheItem)
{
    cache.rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    builds.finish(0);
    deliver();
    // Without a published item here, the empty one checked below would prove nothing.
    ASSERT_TRUE(cache.playerItem());

    cache.rebuild(Timeline{}, {}, 1);
    builds.finish(1, false);
    deliver();
    EXPECT_FALSE(cache.playerItem());
    EXPECT_FALSE(cache.isBuilding());
}

TEST_F(TimelinePlayerCacheTest, AnOlderBuildFinishingLastNeverOverwritesANewerOne)
{
    cache.rebuild(timelineNamed(QStringLiteral("old")), {}, 1);
    cache.rebuild(timelineNamed(QStringLiteral("new")), {}, 2);

    // Index 1 is the second request, so the newer build is delivered first and the older one
    // arrives after it.
    builds.finish(1);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("new"));
    EXPECT_FALSE(cache.isBuilding());

    builds.finish(0);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("new"));
    EXPECT_FALSE(cache.isBuilding());
}

TEST_F(TimelinePlayerCacheTest, AnOlderBuildFinishingFirstShowsUntilTheNewestArrives)
{
    cache.rebuild(timelineNamed(QStringLiteral("old")), {}, 1);
    cache.rebuild(timelineNamed(QStringLiteral("new")), {}, 2);

    builds.finish(0);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("old"));
    EXPECT_TRUE(cache.isBuilding()); // the newest request is still being built

    builds.finish(1);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("new"));
    EXPECT_FALSE(cache.isBuilding());
}

TEST_F(TimelinePlayerCacheTest, ACancelledBuildCountsAsNothing)
{
    cache.rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    builds.finish(0);
    deliver();
    cache.rebuild(timelineNamed(QStringLiteral("b")), {}, 1);
    // Every future taken from a promise shares its state, so cancelling this one cancels the one
    // the cache holds. The build then finishes without any result to read.
    builds.requests.at(1).promise->future().cancel();
    builds.requests.at(1).promise->finish();
    deliver();
    EXPECT_FALSE(cache.playerItem());
    EXPECT_FALSE(cache.isBuilding());
}

TEST_F(TimelinePlayerCacheTest, HandsTheBuilderTheTimelineAndTheAssetsByID)
{
    MediaAsset first;
    first.id = QStringLiteral("A");
    first.filePath = QStringLiteral("/media/first.mov");
    // Same id, other path. The map keeps the first asset listed under an id, so three assets give
    // two entries and "A" keeps the first path.
    MediaAsset duplicate = first;
    duplicate.filePath = QStringLiteral("/media/second.mov");
    MediaAsset other;
    other.id = QStringLiteral("B");

    Timeline timeline = timelineNamed(QStringLiteral("edit"));
    timeline.frameRate = 29.97;
    cache.rebuild(timeline, {first, duplicate, other}, 0);

    ASSERT_EQ(builds.requests.size(), 1u);
    EXPECT_EQ(builds.requests[0].timeline, timeline);
    EXPECT_EQ(builds.requests[0].assets.size(), 2);
    EXPECT_EQ(builds.requests[0].assets.value(QStringLiteral("A")).filePath, QStringLiteral("/media/first.mov"));
    EXPECT_TRUE(builds.requests[0].assets.contains(QStringLiteral("B")));
}

TEST(TimelinePlayerCacheLifetime, ABuildFinishingAfterTheCacheIsGonePublishesNothing)
{
    ManualBuilds builds;
    // Held by pointer so that the cache can be destroyed while its build is pending. The builds
    // are declared first and outlive it.
    auto cache = std::make_unique<TimelinePlayerCache>(builds.builder());
    cache->rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    cache.reset();
    builds.finish(0);
    deliver(); // must not touch the released cache
    SUCCEED();
}

TEST(TimelinePlayerCacheThreads, BuildsOffTheMainThreadAndPublishesOnIt)
{
    // Starts as true, so the check below passes only if the pool job really ran. It is atomic
    // because a pool thread writes it.
    std::atomic<bool> builtOnMainThread{true};
    TimelinePlayerCache cache([&](const Timeline& timeline, const QHash<QString, MediaAsset>&) {
        // The timeline is captured by copy, since the job runs later and the reference belongs to
        // the caller.
        return runInMediaPool([&builtOnMainThread, timeline]() -> TimelinePlayerItemPtr {
            builtOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            return std::make_shared<BuiltItem>(timeline.name);
        });
    });
    QThread* publishedOn = nullptr;
    // Connected without a context object, the lambda runs directly in whichever thread emits the
    // signal, so it records the publishing thread.
    QObject::connect(&cache, &TimelinePlayerCache::changed, [&] { publishedOn = QThread::currentThread(); });

    cache.rebuild(timelineNamed(QStringLiteral("pooled")), {}, 0);
    // The wait keeps processing events, without which the result could not be delivered to this
    // thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isBuilding(); }, 30000));
    EXPECT_FALSE(builtOnMainThread);
    EXPECT_EQ(publishedOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("pooled"));
}

} // namespace
} // namespace oryn
