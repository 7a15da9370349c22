#include "Core/Store/ObjectTrackerStore.h"

#include "Platform/Foundation/JobRegistry.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace oryn {
namespace {

TEST(ObjectTrackerStoreTest, TheEstimateSwaysAroundTheStartBox)
{
    const QList<TrackPoint> path = ObjectTrackerStore::estimatePath(QRectF(0.3, 0.3, 0.2, 0.3), 0, 500);
    ASSERT_EQ(path.size(), 120);
    struct Case {
        int k;
        double x, y, confidence;
    } cases[] = {{0, 0.3, 0.32, 0.85},
                 {30, 0.34, 0.307654, 0.8},
                 {60, 0.3, 0.285858, 0.75},
                 {119, 0.297907, 0.299215, 0.651667}};
    for (const Case& c : cases) {
        EXPECT_EQ(path[c.k].frame, c.k);
        EXPECT_NEAR(path[c.k].box.x(), c.x, 1e-6) << c.k;
        EXPECT_NEAR(path[c.k].box.y(), c.y, 1e-6) << c.k;
        EXPECT_NEAR(path[c.k].confidence, c.confidence, 1e-6) << c.k;
        EXPECT_DOUBLE_EQ(path[c.k].box.width(), 0.2);
    }
    const QList<TrackPoint> five = ObjectTrackerStore::estimatePath(QRectF(0.84, 0, 0.1, 0.1), 40, 5);
    QList<float> confidences;
    for (const TrackPoint& p : five) {
        confidences.append(p.confidence);
        EXPECT_LE(p.box.x(), 0.85);
        EXPECT_GE(p.box.y(), 0.0);
    }
    EXPECT_EQ(five.first().frame, 40);
    EXPECT_EQ(confidences, (QList<float>{0.85f, 0.81f, 0.77f, 0.73f, 0.69f}));
}

TEST(ObjectTrackerStoreTest, SelectionFollowsAddsAndRemovals)
{
    JobRegistry jobs;
    ObjectTrackerStore store(jobs);
    // Tracking with nothing selected does nothing.
    store.track(std::nullopt, 30, 10);
    EXPECT_FALSE(store.isTracking());
    EXPECT_EQ(store.trackingProgress(), 0);

    store.addTarget(QStringLiteral("One"), QRectF(0.1, 0.1, 0.2, 0.2), 5);
    store.addTarget(QStringLiteral("Two"), QRectF(0.2, 0.2, 0.2, 0.2), 5);
    store.addTarget(QStringLiteral("Three"), QRectF(0.3, 0.3, 0.2, 0.2), 5);
    const QString one = store.targets()[0].id, two = store.targets()[1].id, three = store.targets()[2].id;
    EXPECT_EQ(store.selectedTargetID(), three);
    EXPECT_EQ(store.targets()[0].color, QStringLiteral("yellow"));
    EXPECT_TRUE(store.targets()[0].paths.isEmpty());
    store.removeTarget(two);
    EXPECT_EQ(store.selectedTargetID(), three) << "an unselected target leaves the selection alone";
    store.removeTarget(three);
    EXPECT_EQ(store.selectedTargetID(), one) << "the first target left, not a neighbour";
    store.removeTarget(QStringLiteral("nobody"));
    EXPECT_EQ(store.targets().size(), 1);

    // Without a media file the run is refused: no path, the reason given.
    store.track(std::nullopt, 30, 300);
    EXPECT_FALSE(store.isTracking());
    EXPECT_TRUE(store.targets()[0].paths.isEmpty());
    EXPECT_EQ(store.failureMessage(), ObjectTrackerStore::noMediaMessage());
    store.removeTarget(one);
    EXPECT_FALSE(store.selectedTargetID());
    jobs.shutdown();
}

} // namespace
} // namespace oryn
