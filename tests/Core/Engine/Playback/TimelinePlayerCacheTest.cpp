#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/OffThreadRelease.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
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
        std::shared_ptr<QPromise<TimelinePlayerItemPtr>> promise;
        bool finished = false;
    };
    std::vector<Request> requests;

    TimelinePlayerCache::Builder builder()
    {
        return [this](const Timeline& timeline, const QHash<QString, MediaAsset>& assets) {
            auto promise = std::make_shared<QPromise<TimelinePlayerItemPtr>>();
            promise->start();
            requests.push_back({timeline, assets, promise});
            return promise->future();
        };
    }

    /// Finishes build `index` with an item named after its timeline, or with nothing.
    void finish(size_t index, bool placedSomething = true)
    {
        Request& request = requests.at(index);
        request.promise->addResult(placedSomething ? std::make_shared<BuiltItem>(request.timeline.name) : nullptr);
        request.promise->finish();
        request.finished = true;
    }

    /// How many builds were started and not finished by finish().
    int running() const
    {
        return int(std::count_if(requests.begin(), requests.end(), [](const Request& r) { return !r.finished; }));
    }
};

/// Lets the continuations that were posted back to the main thread run.
void deliver()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class TimelinePlayerCacheTest : public ::testing::Test {
protected:
    ManualBuilds builds;
    TimelinePlayerCache cache{builds.builder()};
};

TEST_F(TimelinePlayerCacheTest, AcceptsTheFirstCountZeroOnceAndAnyOtherCount)
{
    EXPECT_EQ(cache.lastMutationCount(), -1);
    EXPECT_FALSE(cache.isBuilding());

    cache.rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    EXPECT_EQ(builds.requests.size(), 1u);
    EXPECT_TRUE(cache.isBuilding()); // at once, before the build finishes
    cache.rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    builds.finish(0);
    deliver();
    EXPECT_EQ(builds.requests.size(), 1u);

    // Each accepted request is built once the one before has finished.
    cache.rebuild(timelineNamed(QStringLiteral("b")), {}, 5);
    builds.finish(1);
    deliver();
    cache.rebuild(timelineNamed(QStringLiteral("c")), {}, 3); // lower counts are new requests too
    builds.finish(2);
    deliver();
    cache.rebuild(timelineNamed(QStringLiteral("c")), {}, 3);
    cache.rebuild(timelineNamed(QStringLiteral("d")), {}, 5);
    EXPECT_EQ(builds.requests.size(), 4u);
    EXPECT_EQ(builds.requests.back().timeline.name, QStringLiteral("d"));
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
    EXPECT_EQ(announcements, 2);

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
    ASSERT_TRUE(cache.playerItem());

    cache.rebuild(Timeline{}, {}, 1);
    builds.finish(1, false);
    deliver();
    EXPECT_FALSE(cache.playerItem());
    EXPECT_FALSE(cache.isBuilding());
}

// Edits made while a build runs wait for it, and only the newest of them is built:
// a burst of edits never has several builds of the timeline running at once.
TEST_F(TimelinePlayerCacheTest, RequestsWhileABuildRunsAreMergedIntoTheNewest)
{
    int announcements = 0;
    QObject::connect(&cache, &TimelinePlayerCache::changed, [&] { ++announcements; });
    cache.rebuild(timelineNamed(QStringLiteral("edit 1")), {}, 1);
    for (int count = 2; count <= 20; ++count)
        cache.rebuild(timelineNamed(QStringLiteral("edit %1").arg(count)), {}, count);
    ASSERT_EQ(builds.requests.size(), 1u);
    EXPECT_EQ(builds.running(), 1);
    EXPECT_TRUE(cache.isBuilding());

    // The running build shows while the newest request, and only it, is built.
    builds.finish(0);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("edit 1"));
    EXPECT_TRUE(cache.isBuilding());
    ASSERT_EQ(builds.requests.size(), 2u);
    EXPECT_EQ(builds.requests[1].timeline.name, QStringLiteral("edit 20"));
    EXPECT_EQ(builds.running(), 1);

    builds.finish(1);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("edit 20"));
    EXPECT_FALSE(cache.isBuilding());
    EXPECT_EQ(builds.requests.size(), 2u);
    EXPECT_EQ(announcements, 3); // building; the first item; the newest item with the end of building
}

// A build that ends without an item still lets the waiting request start.
TEST_F(TimelinePlayerCacheTest, AWaitingRequestStartsAfterABuildThatFailed)
{
    cache.rebuild(timelineNamed(QStringLiteral("failing")), {}, 1);
    cache.rebuild(timelineNamed(QStringLiteral("next")), {}, 2);
    builds.requests.at(0).promise->future().cancel();
    builds.requests.at(0).promise->finish();
    deliver();
    ASSERT_EQ(builds.requests.size(), 2u);
    EXPECT_TRUE(cache.isBuilding());
    builds.finish(1);
    deliver();
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("next"));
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
    builds.requests.at(1).promise->future().cancel();
    builds.requests.at(1).promise->finish();
    deliver();
    EXPECT_FALSE(cache.playerItem());
    EXPECT_FALSE(cache.isBuilding());
}

// A build that fails (its builder threw, or it ended with no item at all) ends as a
// cancelled one does: the cache is not left building for ever.
TEST_F(TimelinePlayerCacheTest, AFailedBuildEndsAsACancelledOne)
{
    const std::function<void(QPromise<TimelinePlayerItemPtr>&)> failures[] = {
        [](QPromise<TimelinePlayerItemPtr>& promise) {
            promise.setException(std::make_exception_ptr(std::runtime_error("no memory for the graph")));
        },
        [](QPromise<TimelinePlayerItemPtr>&) {},
    };
    size_t request = 0;
    for (const auto& fail : failures) {
        cache.rebuild(timelineNamed(QStringLiteral("shown")), {}, 0);
        builds.finish(request++);
        deliver();
        ASSERT_EQ(nameOf(cache.playerItem()), QStringLiteral("shown"));
        cache.rebuild(timelineNamed(QStringLiteral("failing")), {}, 1);
        fail(*builds.requests.at(request).promise);
        builds.requests.at(request++).promise->finish();
        deliver();
        EXPECT_FALSE(cache.playerItem());
        EXPECT_FALSE(cache.isBuilding());
    }
}

TEST_F(TimelinePlayerCacheTest, HandsTheBuilderTheTimelineAndTheAssetsByID)
{
    MediaAsset first;
    first.id = QStringLiteral("A");
    first.filePath = QStringLiteral("/media/first.mov");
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
    auto cache = std::make_unique<TimelinePlayerCache>(builds.builder());
    cache->rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
    cache.reset();
    builds.finish(0);
    deliver(); // must not touch the released cache
    SUCCEED();
}

/// An item that notes the thread it was destroyed on.
struct WatchedItem final : TimelinePlayerItem {
    explicit WatchedItem(std::shared_ptr<std::atomic<QThread*>> freedOnThread)
        : freedOn(std::move(freedOnThread))
    {
    }
    ~WatchedItem() override { freedOn->store(QThread::currentThread()); }
    std::shared_ptr<std::atomic<QThread*>> freedOn;
};

// A large timeline's item takes a frame to free: one the cache does not keep (its
// cache gone when it arrives, a newer build shown already, or replaced by a newer
// one) is freed on the release queue, never on the main thread by the build's
// watcher or the cache.
TEST(TimelinePlayerCacheThreads, AnItemNotKeptIsFreedOffTheMainThread)
{
    QThread* const main = QCoreApplication::instance()->thread();
    struct Case {
        const char* what;
        std::function<void(ManualBuilds&, std::unique_ptr<TimelinePlayerCache>&, TimelinePlayerItemPtr)> run;
    };
    const Case cases[] = {
        {"its cache is gone",
         [](ManualBuilds& builds, std::unique_ptr<TimelinePlayerCache>& cache, TimelinePlayerItemPtr item) {
             cache->rebuild(timelineNamed(QStringLiteral("a")), {}, 0);
             cache.reset();
             builds.requests.at(0).promise->addResult(std::move(item));
             builds.requests.at(0).promise->finish();
         }},
        {"a newer request waits and the cache goes",
         [](ManualBuilds& builds, std::unique_ptr<TimelinePlayerCache>& cache, TimelinePlayerItemPtr item) {
             cache->rebuild(timelineNamed(QStringLiteral("old")), {}, 1);
             cache->rebuild(timelineNamed(QStringLiteral("new")), {}, 2);
             builds.requests.at(0).promise->addResult(std::move(item));
             builds.requests.at(0).promise->finish();
             deliver();
             cache.reset();
             builds.finish(1);
         }},
        {"a newer build replaces it",
         [](ManualBuilds& builds, std::unique_ptr<TimelinePlayerCache>& cache, TimelinePlayerItemPtr item) {
             cache->rebuild(timelineNamed(QStringLiteral("old")), {}, 1);
             builds.requests.at(0).promise->addResult(std::move(item));
             builds.requests.at(0).promise->finish();
             deliver();
             cache->rebuild(timelineNamed(QStringLiteral("new")), {}, 2);
             builds.finish(1);
         }},
    };
    for (const Case& c : cases) {
        ManualBuilds builds;
        auto cache = std::make_unique<TimelinePlayerCache>(builds.builder());
        auto freedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
        c.run(builds, cache, std::make_shared<WatchedItem>(freedOn));
        deliver();
        // The builds' promises and watchers go too, as they do once a build is over.
        builds.requests.clear();
        deliver();
        OffThreadRelease::waitForReleased();
        EXPECT_NE(freedOn->load(), nullptr) << c.what << ": the item was never freed";
        EXPECT_NE(freedOn->load(), main) << c.what;
    }
}

TEST(TimelinePlayerCacheThreads, BuildsOffTheMainThreadAndPublishesOnIt)
{
    std::atomic<bool> builtOnMainThread{true};
    TimelinePlayerCache cache([&](const Timeline& timeline, const QHash<QString, MediaAsset>&) {
        return DirectWork::run(DirectWork::media(), [&builtOnMainThread, timeline]() -> TimelinePlayerItemPtr {
            builtOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            return std::make_shared<BuiltItem>(timeline.name);
        });
    });
    QThread* publishedOn = nullptr;
    QObject::connect(&cache, &TimelinePlayerCache::changed, [&] { publishedOn = QThread::currentThread(); });

    cache.rebuild(timelineNamed(QStringLiteral("pooled")), {}, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isBuilding(); }, 600'000));
    EXPECT_FALSE(builtOnMainThread);
    EXPECT_EQ(publishedOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(nameOf(cache.playerItem()), QStringLiteral("pooled"));
}

// The default cache builds real compositions: the viewer then shows exactly what
// the timeline places, through the compositor the exporter uses too.
TEST(TimelinePlayerCacheComposition, TheDefaultBuilderMakesAPlayableComposition)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    MediaAsset asset;
    asset.id = QStringLiteral("A");
    asset.filePath = fixtures.indexedH264Mp4();
    MediaAsset lost;
    lost.id = QStringLiteral("L");
    lost.filePath = fixtures.folder() + QStringLiteral("/no_such_file.mp4");
    Timeline timeline;
    timeline.frameRate = 30;
    Clip first;
    first.id = QStringLiteral("c1");
    first.assetId = asset.id;
    first.timelineStartFrame = 0;
    first.durationFrames = 30;
    first.sourceInFrame = 40;
    Clip missing = first;
    missing.id = QStringLiteral("c2");
    missing.assetId = lost.id;
    missing.timelineStartFrame = 30;
    Clip last = first;
    last.id = QStringLiteral("c3");
    last.timelineStartFrame = 60;
    last.sourceInFrame = 5;
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{QStringLiteral("brightness"), CodableValue(40)}};
    last.editDetails().effects = {grade};
    timeline.primaryStoryline = {first, missing, last};

    TimelinePlayerCache cache;
    // The build may be done before rebuild returns; the flag is raised all the same.
    QList<bool> building;
    QObject::connect(&cache, &TimelinePlayerCache::changed, [&] { building.append(cache.isBuilding()); });
    cache.rebuild(timeline, {asset, lost}, 0);
    EXPECT_EQ(building.value(0), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isBuilding(); }, 600'000));
    const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(cache.playerItem());
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(item->frameRate(), 30.0);
    EXPECT_DOUBLE_EQ(item->durationSeconds(), 3.0);

    // The clips around the lost file play their own frames, the last one graded; the
    // lost file's second shows the missing-media picture and says why.
    ASSERT_TRUE(item->pictures());
    RenderGraphRenderer renderer(item->pictures(), QSize(320, 180));
    const QImage a = renderer.renderFrame(10);
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(a), 50);
    EXPECT_NEAR(qGray(a.pixel(160, 150)), 128, 6);
    EXPECT_FALSE(renderer.prepare(45).failure.isEmpty());
    const QImage c = renderer.renderFrame(70);
    EXPECT_GT(qGray(c.pixel(160, 150)), 200); // graded brighter

    // A timeline with nothing playable publishes no item.
    cache.rebuild(Timeline{}, {asset}, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isBuilding(); }, 600'000));
    EXPECT_EQ(cache.playerItem(), nullptr);
}

} // namespace
} // namespace oryn
