#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionFootage.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::VisionClip;

class LocalAIPipelineSignalsTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    const VisualAnalysisTuning balanced = VisualAnalysisTuning::forMode(AppPerformanceMode::balanced);

    LocalAnalysisMediaItem analysed(const QString& path, double seconds)
    {
        return LocalAIPipeline::analyseMediaItem(test::importedVisionItem(path, seconds), balanced);
    }
};

TEST_F(LocalAIPipelineSignalsTest, GeneratedFootageMeasuresAsItsKind)
{
    const QString still = test::visionClipFile(fixtures, VisionClip{false, QStringLiteral("red"), 0, 0, 440, 5});
    const QString moving = test::visionClipFile(fixtures, VisionClip{true, {}, 60, 150, 300, 5});
    ASSERT_FALSE(still.isEmpty());
    ASSERT_FALSE(moving.isEmpty());

    const auto loud = analysed(still, 5);
    EXPECT_EQ(loud.visualSignals.shotChangeScore, 0.0);
    EXPECT_EQ(loud.visualSignals.activityScore, 0.0);
    EXPECT_EQ(loud.visualSignals.shotChangeCandidates, 0);
    EXPECT_EQ(loud.visualSignals.confidenceScore, 1.0);
    EXPECT_LT(loud.audioEnergyProfile.lowEnergyRatio, 0.1);
    EXPECT_GT(loud.audioEnergyProfile.averageAmplitude, 0.5);
    EXPECT_EQ(loud.waveformSampleCount, 2000);

    const auto quiet = analysed(moving, 5);
    EXPECT_GE(quiet.visualSignals.activityScore, 0.30);
    EXPECT_LE(quiet.visualSignals.activityScore, 0.45);
    EXPECT_EQ(quiet.visualSignals.shotChangeCandidates, 4);
    EXPECT_EQ(quiet.visualSignals.confidenceScore, 1.0);
    EXPECT_GT(quiet.audioEnergyProfile.lowEnergyRatio, 0.95);
    EXPECT_EQ(quiet.activityScore, quiet.visualSignals.activityScore);
    EXPECT_EQ(quiet.lowEnergyRatio, quiet.audioEnergyProfile.lowEnergyRatio);
}

TEST_F(LocalAIPipelineSignalsTest, HardCutGivesOneCandidate)
{
    const QString path = fixtures.make(QStringLiteral("vision_hard_cut_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "color=c=black:s=16x9:r=30:d=5,geq=lum='if(lt(T,2),16,235)':cb=128:cr=128,"
                                      "scale=320:180:flags=neighbor",
                                      "-c:v", "libx264", "-preset", "ultrafast", "-g", "60", "-pix_fmt", "yuv420p",
                                      out});
    });
    ASSERT_FALSE(path.isEmpty());
    const auto signals = LocalAIPipeline::analyseMediaItem(test::importedVisionItem(path, 5, 320, 180), balanced);
    EXPECT_EQ(signals.visualSignals.shotChangeCandidates, 1);
    EXPECT_GT(signals.visualSignals.shotChangeScore, 0.95);
}

TEST_F(LocalAIPipelineSignalsTest, TwoDecodableFramesLowerTheCoverage)
{
    // The item claims 10 s but the picture ends after 4: only 1 s and 3 s decode.
    const QString still = test::visionClipFile(fixtures, VisionClip{false, QStringLiteral("blue"), 0, 0, 500, 4});
    ASSERT_FALSE(still.isEmpty());
    const auto signatures = LocalAIPipeline::frameSignatures(still, 10, balanced);
    EXPECT_EQ(signatures.size(), 2);
    const auto signals = LocalAIPipeline::visualSignals(signatures, 1920, 1080, 30);
    EXPECT_NEAR(signals.confidenceScore, 0.82, 1e-12);
}

TEST_F(LocalAIPipelineSignalsTest, FramesComeUprightBeforeTheyAreReduced)
{
    // Stored turned a quarter; shown upright with the blue square at the top left.
    const QString rotated = fixtures.rotatedMp4(90);
    ASSERT_FALSE(rotated.isEmpty());
    const auto signatures = LocalAIPipeline::frameSignatures(rotated, 1, balanced);
    ASSERT_FALSE(signatures.isEmpty());
    const int side = balanced.signatureSide;
    const auto cell = [&](int row, int column) { return int(uchar(signatures[0][row * side + column])); };
    EXPECT_LT(cell(0, 0), 30); // blue: Rec. 709 luma about 18
    EXPECT_GT(cell(0, side - 1), 45); // red: about 54
    EXPECT_GT(cell(side - 1, 0), 45);
}

TEST_F(LocalAIPipelineSignalsTest, UnusableFilesGiveNoSignatures)
{
    QFile source(test::visionClipFile(fixtures, VisionClip{false, QStringLiteral("green"), 0, 0, 600, 4}));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString truncated = fixtures.textFile(QStringLiteral("vision_truncated_v1.mp4"), source.read(4096));
    const QString files[] = {fixtures.longAacTone(2), fixtures.zeroByteFile(QStringLiteral("mp4")), truncated,
                             fixtures.hugeDimensionsAvi(), fixtures.folder() + QStringLiteral("/missing.mp4")};
    for (const auto& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(LocalAIPipeline::frameSignatures(file, 4, balanced).isEmpty());
        const auto item = LocalAIPipeline::analyseMediaItem(test::importedVisionItem(file, 4), balanced);
        EXPECT_EQ(item.visualSignals.activityScore, 0.0);
        EXPECT_EQ(item.visualSignals.confidenceScore, 1.0); // 1920 × 1080 at 30 fps, no coverage term
    }
}

TEST_F(LocalAIPipelineSignalsTest, SignaturesMatchFfmpegsOwnAreaAverage)
{
    const QString moving = test::visionClipFile(fixtures, VisionClip{true, {}, 60, 150, 300, 5});
    // A grey grating that turns as the clip plays: steep enough that the two scalers'
    // sampling phases differ, and drawn by an expression, so every machine judges the
    // same pictures. (ffmpeg's `gradients` source is not: its pictures differ from
    // run to run even with a seed, and the worst frame's difference went from 1.2 to
    // 2.1.) The encoder runs on one thread, whose output is the same on any machine.
    const QString card = fixtures.make(QStringLiteral("vision_grey_grating_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             "nullsrc=size=480x270:rate=30:duration=4,format=gray,"
             "geq=lum='128+100*sin((X*cos(T*0.3)+Y*sin(T*0.3))/20)',scale=1920:1080:flags=bicubic",
             "-c:v", "libx264", "-preset", "ultrafast", "-threads", "1", "-g", "60", "-pix_fmt", "yuv420p", out});
    });
    for (const auto& [path, seconds] : {std::pair{moving, 5.0}, std::pair{card, 4.0}}) {
        const auto tuning = VisualAnalysisTuning::forMode(AppPerformanceMode::highPerformance);
        const auto times = LocalAIPipeline::framePositions(seconds, tuning);
        const auto ours = LocalAIPipeline::frameSignatures(path, seconds, tuning);
        ASSERT_EQ(ours.size(), times.size());
        for (qsizetype i = 0; i < times.size(); ++i) {
            // The frame on screen at the sampling time starts at a multiple of 1/30 s;
            // ffmpeg's input seek gives the first frame from the time given.
            const double frameStart = std::floor(times[i] * 30.0 + 1e-9) / 30.0;
            QProcess ffmpeg;
            const QString side = QString::number(tuning.signatureSide);
            ffmpeg.start(QStringLiteral("ffmpeg"),
                         {"-nostdin", "-v", "error", "-ss", QString::number(std::max(frameStart - 0.001, 0.0)), "-i",
                          path, "-frames:v", "1", "-vf", QStringLiteral("scale=%1:%1:flags=area,format=gray").arg(side),
                          "-f", "rawvideo", "-"});
            ASSERT_TRUE(ffmpeg.waitForFinished(-1));
            const QByteArray theirs = ffmpeg.readAllStandardOutput();
            ASSERT_EQ(theirs.size(), ours[i].size());
            double sum = 0;
            for (qsizetype b = 0; b < theirs.size(); ++b)
                sum += std::abs(int(uchar(theirs[b])) - int(uchar(ours[i][b])));
            EXPECT_LE(sum / double(theirs.size()), 2.0) << path.toStdString() << " at " << times[i];
        }
    }
}

TEST_F(LocalAIPipelineSignalsTest, ParallelAnalysisKeepsInputOrderAndBytes)
{
    QList<ImportedMediaItem> items;
    items << test::importedVisionItem(test::visionClipFile(fixtures, VisionClip{true, {}, 60, 150, 300, 5}), 5)
          << test::importedVisionItem(
                 test::visionClipFile(fixtures, VisionClip{false, QStringLiteral("red"), 0, 0, 440, 5}), 5)
          << test::importedVisionItem(fixtures.zeroByteFile(QStringLiteral("mp4")), 3);
    const auto parallel = LocalAIPipeline::analyseMediaItems(items, balanced);
    ASSERT_TRUE(parallel.has_value());
    ASSERT_EQ(parallel->size(), 3);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto sequential = LocalAIPipeline::analyseMediaItem(items[i], balanced);
        EXPECT_EQ(parallel->at(i).id, items[i].id());
        EXPECT_EQ(encodeJson(toJson(parallel->at(i))), encodeJson(toJson(sequential)));
    }
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(LocalAIPipeline::analyseMediaItems(items, balanced, {{}, &cancel}).has_value());
}

struct AudioRow {
    QList<float> samples;
    LocalAudioEnergyProfile expected;
};

TEST(LocalAIPipelineSignalsTableTest, AudioProfileAndVisualEdges)
{
    const float nan = std::nanf("");
    const AudioRow rows[] = {
        {{}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 1, 0, 0}},
        {{0.14f, 0.65f}, {(double(0.14f) + double(0.65f)) / 2, 0, 0, double(0.65f) - double(0.14f)}},
        {{1.5f, -1.0f}, {0.5, 0.5, 0.5, 1.0}},
        {{nan, 1.0f}, {0.5, 0.5, 0.5, 1.0}},
    };
    for (const auto& row : rows) {
        const auto profile = LocalAIPipeline::audioEnergyProfile(row.samples);
        EXPECT_DOUBLE_EQ(profile.averageAmplitude, row.expected.averageAmplitude);
        EXPECT_EQ(profile.lowEnergyRatio, row.expected.lowEnergyRatio);
        EXPECT_EQ(profile.highEnergyRatio, row.expected.highEnergyRatio);
        EXPECT_DOUBLE_EQ(profile.dynamicRange, row.expected.dynamicRange);
    }
    // No size and no rate: R = 0, F = 0.2.
    const QByteArray same(400, char(7));
    EXPECT_NEAR(LocalAIPipeline::visualSignals({same, same}, 0, 0, 0).confidenceScore, 0.3 * 0.4 + 0.7 * 0.07, 1e-12);
    EXPECT_NEAR(LocalAIPipeline::visualSignals({}, 0, 0, std::nan("")).confidenceScore, 0.07, 1e-12);
    // A difference of exactly 0.22 counts.
    QByteArray a(100, char(0));
    QByteArray b(100, char(0));
    for (int i = 0; i < 22; ++i)
        b[i] = char(255);
    EXPECT_EQ(LocalAIPipeline::visualSignals({a, b}, 1920, 1080, 30).shotChangeCandidates, 1);
    const auto zero = LocalAIPipeline::framePositions(0, VisualAnalysisTuning::forMode(AppPerformanceMode::economy));
    EXPECT_EQ(zero, (QList<double>{0.05, 0.05, 0.05}));
    EXPECT_EQ(LocalAIPipeline::framePositions(std::nan(""), VisualAnalysisTuning::forMode(AppPerformanceMode::economy)),
              zero);
}

} // namespace
} // namespace oryn
