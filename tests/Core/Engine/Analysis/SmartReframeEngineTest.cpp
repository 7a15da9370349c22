/*
 * Checks how a clip is turned into reframing keyframes: frames are sampled at a fixed step, a
 * detector finds the subject in each, and its box becomes a centre and a zoom that are then
 * smoothed. A fake detector encodes the number of the decoded frame in the position of its face,
 * which makes the sampled source frames visible in the results. The static run does the work
 * directly, while analyze delivers through a callback and reports progress. One test uses the real
 * detector on a moving face.
 */
#include "Core/Engine/Analysis/SmartReframeEngine.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace oryn {
namespace {

using test::MediaFixtures;

/// Finds a face whose place spells the frame number the fixture drew, and
/// remembers which frames it was shown.
class IndexedFaces final : public SubjectDetector {
public:
    // detect is const and may be called from another thread than the test's, so the list is
    // mutable and appends to it are guarded.
    mutable std::mutex mutex;
    mutable QList<int> seen;
    SubjectDetection detect(const QImage& picture, Kind kinds) const override
    {
        const int index = MediaFixtures::decodeFrameIndex(picture);
        {
            std::lock_guard lock(mutex);
            seen.append(index);
        }
        SubjectDetection found;
        // The box starts at index / 200, so frame 60 gives 0.3 and a centre of 0.35. At frame 149
        // the box ends at 0.845, still inside the picture.
        const DetectedSubject subject{QRectF(index / 200.0, 0.2, 0.1, 0.2), 0.9};
        // A face is returned only when faces were asked for, so a search for bodies gets an empty
        // answer.
        if (kinds & faces)
            found.faces.append(subject);
        return found;
    }
};

Clip clipOf(qint64 start, qint64 duration, qint64 sourceIn = 0)
{
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = sourceIn;
    // Source and timeline advance at the same pace: the out point is the in point plus the
    // duration.
    clip.sourceOutFrame = sourceIn + duration;
    return clip;
}

TEST(SmartReframe, AHeadTrimmedClipIsSampledFromItsInPoint)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    IndexedFaces faces;
    // The file is read at in point plus offset (60, 67) but keyframes are placed at timeline start
    // plus offset (240, 247). Mixing up the two would show in one of the checks below.
    const QList<FrameReframeData> frames = SmartReframeEngine::run(fixtures.indexedH264Mp4(), clipOf(240, 20, 60), 30,
                                                                   ReframeSubjectType::automatic, faces);
    // 20 frames at 30 fps: samples at offsets 0 and 7, unsmoothed.
    EXPECT_EQ(faces.seen, (QList<int>{60, 67}));
    // The number of samples is the duration divided by the step, rounded down: 20 / 7 = 2, so
    // offset 14 is not sampled.
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].frame, 240);
    EXPECT_EQ(frames[1].frame, 247);
    EXPECT_NEAR(frames[0].normalizedX, 60 / 200.0 + 0.05, 1e-9);
    EXPECT_NEAR(frames[0].normalizedY, 0.3, 1e-9);
    EXPECT_NEAR(frames[0].scale, 2.0, 1e-9);
    // Looking for bodies, the face detector's answers are not used.
    EXPECT_TRUE(SmartReframeEngine::run(fixtures.indexedH264Mp4(), clipOf(0, 20), 30, ReframeSubjectType::body, faces)
                    .isEmpty());
}

TEST(SmartReframe, SamplesBecomeCentresAndZoomsSmoothedOverThree)
{
    struct Case {
        const char* name;
        double height;
        // 0.2 gives 2.0 and 0.8 gives 0.5, which is 0.4 divided by the height. The sliver of 0.005
        // would give 80 that way and has to come out as 1.0 instead.
        double scale;
    } cases[] = {{"a fifth of the frame", 0.2, 2.0}, {"most of it", 0.8, 0.5}, {"a sliver", 0.005, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubjectDetection found;
        found.faces.append({QRectF(0.25, 0.2, 0.1, c.height), 0.9});
        EXPECT_NEAR(SmartReframeEngine::subjectSample(found, 5, ReframeSubjectType::face)->scale, c.scale, 1e-9);
    }
    auto at = [](double x) { return FrameReframeData{0, x, 0.5, 1.0}; };
    // The middle value becomes the mean of itself and its two neighbours: (0.2 + 0.8 + 0.2) / 3 =
    // 0.4. The first has one neighbour and keeps its value.
    const QList<FrameReframeData> even = SmartReframeEngine::smoothKeyframes({at(0.2), at(0.5), at(0.8)});
    EXPECT_DOUBLE_EQ(even[1].normalizedX, 0.5);
    EXPECT_DOUBLE_EQ(even[0].normalizedX, 0.2);
    EXPECT_DOUBLE_EQ(SmartReframeEngine::smoothKeyframes({at(0.2), at(0.8), at(0.2)})[1].normalizedX, 0.4);
}

TEST(SmartReframe, TheEngineRunsOffTheMainThreadAndReportsProgress)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    auto faces = std::make_shared<IndexedFaces>();
    SmartReframeEngine engine(faces);
    QSignalSpy progress(&engine, &SmartReframeEngine::progressChanged);
    std::optional<QList<FrameReframeData>> result;
    engine.analyze(fixtures.indexedH264Mp4(), clipOf(0, 150), 30, ReframeSubjectType::face,
                   [&](const QList<FrameReframeData>& frames) { result = frames; });
    // qWaitFor keeps the event loop running while it waits, so queued signals and callbacks can
    // arrive. The callback writes to a local variable, so the test must not go on before it has
    // run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 600'000));
    EXPECT_EQ(result->size(), 150 / 7);
    EXPECT_DOUBLE_EQ(engine.progress(), 1.0);
    EXPECT_GE(progress.size(), 2);

    // Shorter than one step: nothing sampled, progress as it was.
    SmartReframeEngine fresh(faces);
    std::optional<QList<FrameReframeData>> none;
    fresh.analyze(fixtures.indexedH264Mp4(), clipOf(0, 6), 30, ReframeSubjectType::face,
                  [&](const QList<FrameReframeData>& frames) { none = frames; });
    // No waiting here: the callback must already have run when analyze returns.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_DOUBLE_EQ(fresh.progress(), 0.0);
}

TEST(SmartReframe, FollowsAFaceMovingAcrossTheFrame)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
    // One still of the sample's face (533×300), and the same still sliding right at
    // 160 px/s over a 1280×720 grey canvas from x = 80.
    const QString still = fixtures.make(QStringLiteral("reframe_face_still_v1.png"), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-ss", "3", "-i", sample, "-vf", "crop=533:300:72:158", "-frames:v", "1", "-f", "image2", out});
    });
    // The still starts at 80 px and after 4 s its right edge is at 80 + 640 + 533 = 1253, within
    // the 1280 of the canvas. The looped still has no end of its own, so shortest=1 stops the
    // video with the 4 s canvas.
    const QString moving = fixtures.make(QStringLiteral("reframe_face_moving_v1.mp4"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=1280x720:r=30:d=4", "-loop", "1", "-i",
                                      still, "-filter_complex", "[0:v][1:v]overlay=x='80+160*t':y=210:shortest=1",
                                      "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(still.isEmpty());
    ASSERT_FALSE(moving.isEmpty());
    const auto detector = SubjectDetector::shared();
    const SubjectDetection alone = detector->detect(QImage(still), SubjectDetector::faces);
    ASSERT_FALSE(alone.faces.isEmpty());
    // The largest face of the still is the one followed.
    const DetectedSubject face = *std::max_element(alone.faces.begin(), alone.faces.end(), [](auto& a, auto& b) {
        return a.box.width() * a.box.height() < b.box.width() * b.box.height();
    });
    const double faceX = face.box.center().x() * 533;

    const QList<FrameReframeData> frames =
        SmartReframeEngine::run(moving, clipOf(0, 120), 30, ReframeSubjectType::face, *detector);
    ASSERT_GE(frames.size(), 10);
    for (const FrameReframeData& f : frames) {
        SCOPED_TRACE(f.frame);
        // The still's left edge at the frame's time plus the face's place in it, as a share of the
        // width. For faceX 266.5 at frame 30 that is (80 + 160 + 266.5) / 1280 ≈ 0.396. Smoothing
        // three evenly spaced samples of steady motion does not move the middle one, and the
        // tolerance of 0.05 is 64 px.
        const double truth = (80 + 160 * f.frame / 30.0 + faceX) / 1280;
        EXPECT_NEAR(f.normalizedX, truth, 0.05);
    }
}

TEST(SmartReframe, AFileThatCannotBeReadGivesNoFrames)
{
    IndexedFaces faces;
    EXPECT_TRUE(
        SmartReframeEngine::run(QStringLiteral("/nonexistent.mov"), clipOf(0, 60), 30, ReframeSubjectType::face, faces)
            .isEmpty());
}

} // namespace
} // namespace oryn
