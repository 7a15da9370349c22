/*
 * Checks that the graded clip preview is built in the background once per key, published through a
 * signal, and dropped when a reset overtakes it. A test starts builds, lets settle() drain them,
 * and only then looks at the signal count and the item.
 */
#include "Media/ClipGradePreviewCache.h"

#include "Platform/Foundation/FutureThen.h"
#include "Platform/Media/MediaWorkPool.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace oryn {
namespace {

// The order follows the work: pool jobs finish first, then their continuations run, then events
// are delivered. Several passes are made because handling one event can post another.
void settle()
{
    WorkPools::media().waitForDone();
    FutureThen::settleContinuations();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

Effect grade(bool enabled, const QString& type = QStringLiteral("color_grade"))
{
    Effect e;
    e.type = type;
    e.enabled = enabled;
    e.parameters = {{"exposure", CodableValue(50)}};
    return e;
}

TEST(ClipGradePreviewCache, BuildsOncePerKeyAndDropsOvertakenBuilds)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString file = fixtures.indexedH264Mp4();
    ClipGradePreviewCache cache;
    QSignalSpy spy(&cache, &ClipGradePreviewCache::changed);
    cache.rebuild("c1", file, {grade(true)}, 4);
    // Same key while the first build is pending: it must not start a second, hence one signal
    // below.
    cache.rebuild("c1", file, {grade(true)}, 4);
    EXPECT_EQ(cache.lastKey(), "c1:4");
    settle();
    EXPECT_EQ(spy.count(), 1);
    ASSERT_TRUE(cache.playerItem());
    EXPECT_TRUE(cache.playerItem()->videoComposition.hasLayerSteps());

    // A reset overtakes the pending build: nothing is published, and the same key builds again later.
    cache.rebuild("c1", file, {}, 5);
    cache.reset();
    settle();
    EXPECT_FALSE(cache.playerItem());
    EXPECT_EQ(cache.lastKey(), "");
    cache.rebuild("c1", file, {}, 5);
    settle();
    ASSERT_TRUE(cache.playerItem());
    EXPECT_FALSE(cache.playerItem()->videoComposition.hasLayerSteps());
}

TEST(ClipGradePreviewCache, UsesTheFirstEnabledGrade)
{
    // Only the third effect counts: the first is disabled and the second has another type.
    const QList<Effect> stack = {grade(false), grade(true, "lut"), grade(true)};
    const Composition item = ClipGradePreviewCache::buildItem("/nonexistent.mp4", stack);
    EXPECT_TRUE(item.videoComposition.hasLayerSteps());
    EXPECT_FALSE(ClipGradePreviewCache::buildItem("/nonexistent.mp4", {grade(false)}).videoComposition.hasLayerSteps());
}

} // namespace
} // namespace oryn
