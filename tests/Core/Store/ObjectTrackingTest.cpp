#include "Platform/Vision/ObjectTracking.h"
#include "Core/Store/ObjectTrackerStore.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

class ObjectTrackingTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    /// A white square with a red core, 64 × 63 pixels of a 320 × 180 picture, its
    /// left edge at 112 + 40·t pixels (t in seconds), its top at 54; three seconds.
    QString movingBox()
    {
        return fixtures.make(QStringLiteral("tracking_box_v1.mp4"), [](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", "color=c=0x203040:s=320x180:r=30:d=3", "-f", "lavfi", "-i",
                 "color=c=white:s=64x63:r=30:d=3", "-filter_complex",
                 "[1]drawbox=x=16:y=16:w=32:h=31:color=red:t=fill[b];[0][b]overlay=x='112+40*t':y=54:shortest=1",
                 "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", out});
        });
    }
};

TEST_F(ObjectTrackingTest, FollowsAMovingBoxWithinAFewPixels)
{
    const QString movie = movingBox();
    ASSERT_FALSE(movie.isEmpty());
    QList<double> progress;
    const QRectF start(112.0 / 320, 54.0 / 180, 64.0 / 320, 63.0 / 180);
    const QList<TrackPoint> path =
        ObjectTrackerStore::trackInFile(movie, start, 0, 30, 90, [&](double f) { progress.append(f); }).value();
    ASSERT_EQ(path.size(), 90);
    ASSERT_EQ(progress.size(), 90);
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    for (const TrackPoint& p : path) {
        const double expectedX = 112 + 40.0 * double(p.frame) / 30;
        EXPECT_NEAR(p.box.x() * 320, expectedX, 3.0) << "frame " << p.frame;
        EXPECT_NEAR(p.box.y() * 180, 54, 3.0) << "frame " << p.frame;
        EXPECT_NEAR(p.box.width() * 320, 64, 4.0) << "frame " << p.frame;
        EXPECT_GT(p.confidence, 0.5f) << "frame " << p.frame;
    }
    EXPECT_EQ(path.first().frame, 0);
    EXPECT_EQ(path.last().frame, 89);
}

TEST_F(ObjectTrackingTest, StartsAtTheGivenFrameAndStopsAtTheEndOfTheMedia)
{
    const QRectF start((112.0 + 40) / 320, 54.0 / 180, 64.0 / 320, 63.0 / 180);
    // From one second in, asking for far more frames than the file has: the run is
    // capped at 180 frames and frames past the end add nothing.
    QList<double> progress;
    const QList<TrackPoint> path = ObjectTrackerStore::trackInFile(movingBox(), start, 30, 30, 1000, [&](double f) {
                                       progress.append(f);
                                   }).value();
    EXPECT_EQ(progress.size(), ObjectTracking::kMaxTrackedFrames);
    ASSERT_EQ(path.size(), 60);
    EXPECT_EQ(path.first().frame, 30);
    EXPECT_NEAR(path.last().box.x() * 320, 112 + 40.0 * 89 / 30, 3.0);
}

TEST_F(ObjectTrackingTest, NoMediaOrACancelGivesWhatWasTracked)
{
    const QRectF start(0.35, 0.3, 0.2, 0.35);
    EXPECT_TRUE(
        ObjectTrackerStore::trackInFile(fixtures.textFile(QStringLiteral("not-a-movie.mp4"), "hello"), start, 0, 30, 20)
            ->isEmpty());
    EXPECT_TRUE(ObjectTrackerStore::trackInFile(movingBox(), start, 0, 30, 0)->isEmpty());
    std::atomic<bool> cancel{false};
    const QList<TrackPoint> path = ObjectTrackerStore::trackInFile(
                                       movingBox(), start, 0, 30, 90,
                                       [&](double f) {
                                           if (f >= 10.0 / 90)
                                               cancel = true;
                                       },
                                       &cancel)
                                       .value();
    EXPECT_EQ(path.size(), 10);
}

} // namespace
} // namespace oryn
