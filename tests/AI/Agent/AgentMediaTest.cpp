#include "AgentFixtures.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/Analysis/ColorHistogram.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>

using namespace oryn;
using namespace oryn::test;

namespace {

/// Means and spreads of a picture's channels, 0…1, from ffmpeg's own decode.
ColorHistogram measured(const QImage& picture)
{
    double sums[3] = {0, 0, 0};
    double squares[3] = {0, 0, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const double v[3] = {qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0};
            for (int c = 0; c < 3; ++c) {
                sums[c] += v[c];
                squares[c] += v[c] * v[c];
            }
        }
    const double n = double(picture.width()) * picture.height();
    ColorHistogram h;
    float* means[3] = {&h.rMean, &h.gMean, &h.bMean};
    float* spreads[3] = {&h.rStdDev, &h.gStdDev, &h.bStdDev};
    for (int c = 0; c < 3; ++c) {
        const double mean = sums[c] / n;
        *means[c] = float(mean);
        *spreads[c] = float(std::sqrt(std::max(squares[c] / n - mean * mean, 0.0)));
    }
    return h;
}

double parameter(const Effect& effect, const char* key)
{
    const CodableValue value = effect.parameters.value(QString::fromLatin1(key));
    return value.asDouble() ? *value.asDouble() : std::nan("");
}

class AgentMediaEdit : public AgentTest {
protected:
    MediaFixtures fixtures{fixtureCacheDir()};

    /// Lossless RGB FFV1 at the sampler's own size, so no scaling blurs the measure.
    QString ffv1(const QString& tag, const QString& expressions)
    {
        return fixtures.make(QStringLiteral("agent_colour_%1_v1.mkv").arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("nullsrc=s=256x144:r=30:d=2,format=gbrp,geq=%1").arg(expressions),
                 "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
        });
    }
};

TEST_F(AgentMediaEdit, ColourMatchShiftsTheTargetByTheMeasuredDifferences)
{
    const QString sourcePath = ffv1(QStringLiteral("source"), QStringLiteral("r='200':g='X/2':b='50+Y/4'"));
    const QString targetPath = ffv1(QStringLiteral("target"), QStringLiteral("r='100':g='Y':b='X/4'"));
    ASSERT_FALSE(sourcePath.isEmpty());
    ASSERT_FALSE(targetPath.isEmpty());
    MediaAsset sourceAsset;
    sourceAsset.id = QStringLiteral("a-source");
    sourceAsset.filePath = sourcePath;
    MediaAsset targetAsset;
    targetAsset.id = QStringLiteral("a-target");
    targetAsset.filePath = targetPath;
    Clip source = clip(QStringLiteral("S"), 0, 60);
    source.assetId = sourceAsset.id;
    Clip target = clip(QStringLiteral("T"), 60, 60);
    target.assetId = targetAsset.id;
    Clip orphan = clip(QStringLiteral("O"), 120, 60);
    orphan.assetId = QStringLiteral("not-in-project");
    open({timeline(QStringLiteral("TL"), {source, target, orphan})}, {sourceAsset, targetAsset});

    const AIEditResult result =
        run(intentOf(QStringLiteral("Match Colour"), AIEditKinds::ColorMatch{QStringLiteral("S"), {}}));
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("T")}));
    EXPECT_EQ(result.skippedClipIDs, (QList<QString>{QStringLiteral("O")}));
    EXPECT_EQ(result.message, QStringLiteral("Applied color match to 1 clip."));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Match Colour"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());

    // The middle source frame (30) as the ffmpeg command line decodes it.
    const ColorHistogram s = measured(fixtures.ffmpegFrame(sourcePath, 30));
    const ColorHistogram t = measured(fixtures.ffmpegFrame(targetPath, 30));
    const Effect effect = current().primaryStoryline.at(1).details().effects.at(0);
    EXPECT_EQ(effect.type, EffectTypeName::colorMatch);
    EXPECT_NEAR(parameter(effect, "r_offset"), s.rMean - t.rMean, 1 / 255.0);
    EXPECT_NEAR(parameter(effect, "g_offset"), s.gMean - t.gMean, 1 / 255.0);
    EXPECT_NEAR(parameter(effect, "b_offset"), s.bMean - t.bMean, 1 / 255.0);
    EXPECT_NEAR(parameter(effect, "r_gain"), 1.0, 1e-6); // the target's red does not vary
    EXPECT_NEAR(parameter(effect, "g_gain"), s.gStdDev / t.gStdDev, 0.01);
    EXPECT_NEAR(parameter(effect, "b_gain"), s.bStdDev / t.bStdDev, 0.01);

    // A source whose file is gone fails without a step.
    Project moved = *store->project();
    moved.mediaAssets[0].filePath = m_dir->path() + QStringLiteral("/gone.mkv");
    store->setProject(moved);
    const AIEditResult failed = run(AIEditKinds::ColorMatch{QStringLiteral("S"), {}});
    EXPECT_FALSE(failed.success);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(run(AIEditKinds::ColorMatch{QStringLiteral("none"), {}}).message,
              QStringLiteral("Source clip or asset not found."));
}

TEST_F(AgentMediaEdit, ReframeKeyframesFollowAMovingFace)
{
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
    if (!QFileInfo::exists(sample))
        GTEST_SKIP() << "the face sample of opencv-doc is not installed";
    // The perception engines' fixture: a still of the sample's face sliding right at
    // 160 px/s over a 1280×720 grey canvas from x = 80.
    const QString still = fixtures.make(QStringLiteral("reframe_face_still_v1.png"), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-ss", "3", "-i", sample, "-vf", "crop=533:300:72:158", "-frames:v", "1", "-f", "image2", out});
    });
    const QString moving = fixtures.make(QStringLiteral("reframe_face_moving_v1.mp4"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=1280x720:r=30:d=4", "-loop", "1", "-i",
                                      still, "-filter_complex", "[0:v][1:v]overlay=x='80+160*t':y=210:shortest=1",
                                      "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(moving.isEmpty());
    const SubjectDetection alone = SubjectDetector::shared()->detect(QImage(still), SubjectDetector::faces);
    ASSERT_FALSE(alone.faces.isEmpty());
    const DetectedSubject face = *std::max_element(alone.faces.begin(), alone.faces.end(), [](auto& a, auto& b) {
        return a.box.width() * a.box.height() < b.box.width() * b.box.height();
    });
    const double faceX = face.box.center().x() * 533;

    MediaAsset asset;
    asset.id = QStringLiteral("face");
    asset.filePath = moving;
    Clip shot = clip(QStringLiteral("F"), 0, 120);
    shot.assetId = asset.id;
    Clip gone = clip(QStringLiteral("G"), 120, 30);
    gone.assetId = QStringLiteral("face-missing");
    MediaAsset missing;
    missing.id = gone.assetId.value();
    missing.filePath = m_dir->path() + QStringLiteral("/moved.mp4");
    open({timeline(QStringLiteral("TL"), {shot, gone})}, {asset, missing});

    const AIEditResult result =
        run(intentOf(QStringLiteral("Reframe"), AIEditKinds::SmartReframe{{}, ReframeSubjectType::face}));
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("F")}));
    EXPECT_EQ(result.skippedClipIDs, (QList<QString>{QStringLiteral("G")}));
    const Effect effect = current().primaryStoryline.at(0).details().effects.at(0);
    EXPECT_EQ(effect.type, EffectTypeName::smartReframe);
    ASSERT_GE(effect.keyframes.size(), 30);
    EXPECT_EQ(effect.keyframes.size() % 3, 0);
    for (const Keyframe& key : effect.keyframes) {
        if (key.parameter != QStringLiteral("positionX"))
            continue;
        SCOPED_TRACE(key.frame);
        const double truth = ((80 + 160 * key.frame / 30.0 + faceX) / 1280 - 0.5) * 1920;
        EXPECT_NEAR(*key.value.asDouble(), truth, 96);
    }
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Subject Reframe"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    EXPECT_EQ(run(AIEditKinds::SmartReframe{{QStringLiteral("nothing")}, ReframeSubjectType::face}).message,
              QStringLiteral("No clips to reframe."));
}

} // namespace
