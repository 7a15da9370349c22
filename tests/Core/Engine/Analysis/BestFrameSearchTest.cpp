/*
 * Checks how the best picture of a clip is chosen, first the sharpness measure on drawn pictures
 * and then the search on video files. Each search builds its own ClipPictureSampler from a path, a
 * start and a length, and hands it to find together with the shared detector. What comes back is
 * either a time counted from the clip's start with a score, or a message. The files are made
 * through the fixture's cache directory.
 */
#include "Core/Engine/Analysis/BestFrameSearch.h"
#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

TEST(BestFrameSearch, SharpnessFollowsTheLaplacianTable)
{
    QImage flat(160, 90, QImage::Format_RGB32);
    flat.fill(qRgb(120, 30, 200));
    // Neighbouring pixels are always opposite extremes, the strongest response a Laplacian can
    // give, so this shows the upper limit of 1.0.
    QImage checks(160, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // Brightness rises by 1 per column, so the second difference is (x - 1) - 2x + (x + 1) = 0: a
    // slope alone is not sharpness.
    QImage ramp(160, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            ramp.setPixel(x, y, qRgb(x, x, x));
    struct Case {
        const char* name;
        QImage picture;
        double sharpness;
    };
    // The last picture is never filled, and with two rows it has no pixel with neighbours on both
    // sides, so 0 has to come from its size and not from its contents.
    for (const Case& c : {Case{"one colour", flat, 0.0}, Case{"pixel checks are capped", checks, 1.0},
                          Case{"a straight ramp has no curvature", ramp, 0.0},
                          Case{"2 pixels high", QImage(50, 2, QImage::Format_RGB32), 0.0}})
        EXPECT_NEAR(BestFrameSearch::sharpness(c.picture), c.sharpness, 1e-9) << c.name;
}

class BestFrameInClip : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    // A test card blurred for its first two seconds, sharp for the next two.
    QString blurThenSharp()
    {
        return fixtures.make(QStringLiteral("best_frame_blur_sharp_v1.mp4"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=4", "-vf",
                                          "gblur=sigma=6:enable='lt(t,2)'", "-c:v", "libx264", "-preset", "veryfast",
                                          "-crf", "18", "-pix_fmt", "yuv420p", out});
        });
    }
};

// The search keeps to the clip: a clip of the blurred half finds its best frame
// there, not in the sharp half the whole file would offer.
TEST_F(BestFrameInClip, TheBestFrameLiesInsideTheClipsRange)
{
    const QString path = blurThenSharp();
    ASSERT_FALSE(path.isEmpty());
    const auto detector = SubjectDetector::shared();
    // The clip ends at 1.8 s, short of the change at 2 s; the sharp one starts at 2.1 s, just past
    // it. Neither can pick up a frame of the other half.
    ClipPictureSampler blurred(path, 0.0, 1.8, BestFrameSearch::kPictureSize);
    QList<double> reports;
    const auto inBlur = BestFrameSearch::find(blurred, *detector, [&](double p) { reports.append(p); });
    ASSERT_TRUE(inBlur);
    EXPECT_LT(inBlur->secondsIntoClip, 1.8);
    // Progress is reported ten times for the one search and ends at exactly 1.0.
    EXPECT_EQ(reports.size(), 10);
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    ClipPictureSampler sharp(path, 2.1, 1.8, BestFrameSearch::kPictureSize);
    const auto inSharp = BestFrameSearch::find(sharp, *detector);
    ASSERT_TRUE(inSharp);
    // The clip starts at 2.1 s in the file, so a time under 1.8 proves that it is counted from the
    // clip's start.
    EXPECT_LT(inSharp->secondsIntoClip, 1.8);
    EXPECT_GT(inSharp->score, inBlur->score + 0.1) << "the sharp half scores higher";
}

// All pictures scoring 0 keep the first tenth with score 0; a file without
// pictures says it could not read them.
TEST_F(BestFrameInClip, TiesKeepTheEarlierAndUnreadableFilesSaySo)
{
    const auto detector = SubjectDetector::shared();
    ClipPictureSampler flat(fixtures.colourToneMp4(QStringLiteral("black"), 440, 2), 0.0, 2.0,
                            BestFrameSearch::kPictureSize);
    const auto found = BestFrameSearch::find(flat, *detector);
    ASSERT_TRUE(found);
    // The time is 2.0 / 10 = 0.2 s. A score of 0 is still a found frame, not a failure.
    EXPECT_EQ(*found, (BestFrameSearch::BestFrame{0.2, 0.0}));
    for (const QString& path :
         {fixtures.sineWav(4800), fixtures.zeroByteFile(QStringLiteral("mov")), QStringLiteral("/nonexistent.mp4")}) {
        ClipPictureSampler none(path, 0.0, 2.0, BestFrameSearch::kPictureSize);
        const auto failed = BestFrameSearch::find(none, *detector);
        ASSERT_FALSE(failed) << path.toStdString();
        EXPECT_EQ(failed.error(), QStringLiteral("Could not read this clip's pictures."));
    }
    // A clip of one frame, and an empty range.
    ClipPictureSampler one(fixtures.indexedH264Mp4(), 1.0, 1.0 / 30, BestFrameSearch::kPictureSize);
    EXPECT_TRUE(BestFrameSearch::find(one, *detector));
    // Same file and start as above, so the length of 0 alone makes the search fail.
    ClipPictureSampler empty(fixtures.indexedH264Mp4(), 1.0, 0.0, BestFrameSearch::kPictureSize);
    EXPECT_FALSE(BestFrameSearch::find(empty, *detector));
}

} // namespace
} // namespace oryn
