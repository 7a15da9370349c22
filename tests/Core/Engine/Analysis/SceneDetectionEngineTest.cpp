/*
 * Runs the scene detector over fixture clips with known cuts and compares the frames it reports
 * with the expected ones, both exactly and through an F1 score set beside that of ffmpeg's scdet
 * filter. Each clip is wrapped in a MediaAsset with its path, length and rate, then handed to the
 * static run or, in the last test, to the shared engine, which returns a Job. The number of
 * analysed frames is checked along with the cuts, because an empty cut list could also come from
 * media that was not read. The histogram and distance helpers are tested on plain images.
 */
#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Engine/Analysis/ShotBoundaryDetector.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// Turns ffmpeg's seconds into frame numbers and is the default rate in assetFor, so it has to
// match the r=30 of the sources drawn below.
constexpr int kRate = 30;

/// F1 of detections against known cuts; a detection hits a cut when it lies in
/// [cut, cut + window).
double f1(const QList<qint64>& detected, const QList<qint64>& cuts, qint64 window)
{
    // An empty list on either side scores 0, even when both are empty, which also keeps the
    // divisions below from dividing by zero.
    if (detected.isEmpty() || cuts.isEmpty())
        return 0;
    // Detections and cuts are counted apart, because two detections in one window are two hits but
    // one cut found. Detections {60, 61} against cuts {60, 120} with a window of 1 give precision
    // 1/2, recall 1/2 and a score of 0.5.
    int hits = 0;
    for (qint64 d : detected)
        hits += std::any_of(cuts.begin(), cuts.end(), [&](qint64 c) { return d >= c && d < c + window; }) ? 1 : 0;
    int found = 0;
    for (qint64 c : cuts)
        found +=
            std::any_of(detected.begin(), detected.end(), [&](qint64 d) { return d >= c && d < c + window; }) ? 1 : 0;
    const double precision = double(hits) / double(detected.size());
    const double recall = double(found) / double(cuts.size());
    // With no match both terms are 0 and the formula would be 0/0, hence the test.
    return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
}

/// The frames at which ffmpeg's own scene-change filter reports a change.
QList<qint64> scdetCuts(const QString& path)
{
    QProcess process;
    // ffmpeg logs to standard error while readAll reads standard output, so without merging the
    // scdet lines would not reach the search below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ffmpeg"),
                  {"-nostdin", "-hide_banner", "-nostats", "-v", "info", "-i", path, "-vf", "scdet=threshold=10", "-an",
                   "-f", "null", "-"});
    // -1 waits without a time limit. If ffmpeg cannot be started the list stays empty, and f1
    // scores that as 0.
    if (!process.waitForFinished(-1))
        return {};
    QList<qint64> frames;
    const QString text = QString::fromUtf8(process.readAll());
    auto matches = QRegularExpression(QStringLiteral("lavfi\\.scd\\.time: ([0-9.]+)")).globalMatch(text);
    // The log gives decimal seconds, so the product is rounded, not truncated: 2.03333 × 30 =
    // 60.9999 becomes frame 61.
    while (matches.hasNext())
        frames.append(qint64(std::llround(matches.next().captured(1).toDouble() * kRate)));
    return frames;
}

MediaAsset assetFor(const QString& path, qint64 frames, double rate = kRate)
{
    MediaAsset asset;
    asset.id = QStringLiteral("asset");
    asset.filePath = path;
    asset.durationFrames = frames;
    asset.frameRate = rate;
    return asset;
}

TEST(SceneDetection, FindsTheHardCutsOfAMinuteAtLeastAsWellAsFfmpeg)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.sceneCutMinute(1920, 1080);
    ASSERT_FALSE(path.isEmpty());
    const SceneDetectionResult result = SceneDetectionEngine::run(assetFor(path, 1801));
    EXPECT_EQ(result.assetID, QStringLiteral("asset"));
    EXPECT_EQ(result.framesAnalyzed, 1801);
    // Scores and frames are parallel lists, one score for each cut.
    ASSERT_EQ(result.cutScores.size(), result.cutFrames.size());
    for (double score : result.cutScores) {
        EXPECT_GE(score, ShotBoundaryDetector::kLeastJump);
        EXPECT_LE(score, 1.0);
    }
    // Every cut on its own frame.
    EXPECT_EQ(result.cutFrames, MediaFixtures::sceneCutMinuteCuts());
    // A window of 1 accepts only the cut's own frame. Both detectors are measured this way, so a
    // report one frame late counts as a miss for either.
    const double ours = f1(result.cutFrames, MediaFixtures::sceneCutMinuteCuts(), 1);
    const double peer = f1(scdetCuts(path), MediaFixtures::sceneCutMinuteCuts(), 1);
    EXPECT_GE(ours, peer);
    RecordProperty("f1", std::to_string(ours));
    RecordProperty("scdet_f1", std::to_string(peer));
}

// The pictures change from frame to frame but hold a single shot. The t flag renews the noise on
// each frame, so neighbouring frames differ in many pixels without a cut.
TEST(SceneDetection, MotionAndNoiseInsideAShotAreNoCuts)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    struct Case {
        const char* name;
        const char* source;
    } cases[] = {
        {"moving pattern", "testsrc2=s=320x180:r=30:d=6"},
        {"grain", "color=c=gray:s=320x180:r=30:d=6,noise=alls=40:allf=t+u"},
        {"moving grain", "testsrc2=s=320x180:r=30:d=6,noise=alls=30:allf=t+u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            fixtures.make(QStringLiteral("scene_nocut_%1_v1.mp4").arg(QString::fromLatin1(c.name).replace(' ', '_')),
                          [&](const QString& out) {
                              return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", c.source, "-c:v", "libx264", "-preset",
                                                            "ultrafast", "-pix_fmt", "yuv420p", out});
                          });
        const SceneDetectionResult result = SceneDetectionEngine::run(assetFor(path, 180));
        EXPECT_TRUE(result.cutFrames.isEmpty()) << result.cutFrames.size();
        // 6 s at 30 fps is 180 frames. The full count shows that the empty cut list comes from
        // frames that were looked at.
        EXPECT_EQ(result.framesAnalyzed, 180);
    }
}

TEST(SceneDetection, ACutIsReportedAtItsOwnFrame)
{
    // Two seconds each of black, white and red: cuts at frames 60 and 120.
    MediaFixtures fixtures(test::fixtureCacheDir());
    // FFV1 is lossless, so the flat colours stay flat. A cut carries the number of the first frame
    // of the new picture: 2 s × 30 = 60, then 120.
    const QString path = fixtures.make(QStringLiteral("scene_grid_cuts_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=black:s=64x36:r=30:d=2", "-f", "lavfi", "-i",
                                      "color=white:s=64x36:r=30:d=2", "-f", "lavfi", "-i", "color=red:s=64x36:r=30:d=2",
                                      "-filter_complex", "[0:v][1:v][2:v]concat=n=3:v=1:a=0", "-c:v", "ffv1", out});
    });
    ASSERT_FALSE(path.isEmpty());
    const SceneDetectionResult result = SceneDetectionEngine::run(assetFor(path, 180));
    EXPECT_EQ(result.cutFrames, (QList<qint64>{60, 120}));
    EXPECT_EQ(result.framesAnalyzed, 180);
}

// The "no length" case pairs a readable file with a length of 0, so the asset's own length has to
// limit the work, not just the file.
TEST(SceneDetection, MissingOrEmptyMediaGivesNoCuts)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString real = fixtures.indexedH264Mp4();
    struct Case {
        const char* name;
        MediaAsset asset;
    } cases[] = {
        {"missing file", assetFor(QStringLiteral("/nonexistent/clip.mov"), 100)},
        {"no length", assetFor(real, 0)},
        {"not media", assetFor(fixtures.textFile(QStringLiteral("scene_text.mov"), "text"), 100)},
        {"zero-byte file", assetFor(fixtures.zeroByteFile(QStringLiteral("mov")), 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneDetectionResult result = SceneDetectionEngine::run(c.asset);
        EXPECT_TRUE(result.cutFrames.isEmpty());
        EXPECT_EQ(result.framesAnalyzed, 0);
    }
    // A rate of 0 counts as 30.
    const SceneDetectionResult every = SceneDetectionEngine::run(assetFor(real, 150, 0));
    EXPECT_EQ(every.framesAnalyzed, 150);
}

TEST(SceneDetection, HistogramDistanceRunsFromSameToDisjoint)
{
    QImage black(8, 8, QImage::Format_RGB888);
    black.fill(Qt::black);
    QImage white(8, 8, QImage::Format_RGB888);
    white.fill(Qt::white);
    // Bins hold shares of the pixels, not counts: all 64 black pixels fall in bin 0 and give 1.0,
    // and all white ones fall in bin 31.
    const auto b = SceneDetectionEngine::lumaHistogram(black);
    const auto w = SceneDetectionEngine::lumaHistogram(white);
    EXPECT_FLOAT_EQ(b[0], 1.0f);
    EXPECT_FLOAT_EQ(w[31], 1.0f);
    EXPECT_DOUBLE_EQ(SceneDetectionEngine::distance(b, b), 0.0);
    EXPECT_DOUBLE_EQ(SceneDetectionEngine::distance(b, w), 1.0);
    // A null image has no pixels to share out, and its histogram must measure as far from white as
    // black does.
    EXPECT_DOUBLE_EQ(SceneDetectionEngine::distance(SceneDetectionEngine::lumaHistogram(QImage()), w), 1.0);
    // Half black, half white against black: √(1 − √0.5).
    QImage half = black.copy();
    // Whitening 4 of 8 rows leaves 0.5 in bin 0. Black has 1.0 there, so the overlap is √(0.5 × 1)
    // ≈ 0.707 and the distance √(1 − 0.707) ≈ 0.541.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            half.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_NEAR(SceneDetectionEngine::distance(SceneDetectionEngine::lumaHistogram(half), b),
                std::sqrt(1 - std::sqrt(0.5)), 1e-6);
}

TEST(SceneDetection, AJobReportsProgressAndStopsWhenCancelled)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    Job<SceneDetectionResult> job = SceneDetectionEngine::shared().detectCuts(assetFor(fixtures.indexedH264Mp4(), 150));
    job.waitForFinished();
    EXPECT_FLOAT_EQ(job.progress(), 1.0f);
    EXPECT_EQ(job.result().framesAnalyzed, 150);

    // The context is cancelled before the run starts, so no frame may be analysed, although the
    // same asset gave 150 above.
    JobContext cancelled;
    cancelled.cancel();
    EXPECT_EQ(SceneDetectionEngine::run(assetFor(fixtures.indexedH264Mp4(), 150), &cancelled).framesAnalyzed, 0);
}

} // namespace
} // namespace oryn
