// The frame analyzer on clips made by ffmpeg: flat and test-card pictures give the
// grade their measurement calls for, the average colour agrees with ffmpeg's own
// area reduction, and anything without pictures to measure gives the neutral grade.

#include "Core/Engine/Analysis/VideoFrameAnalyzer.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// A 2 s (or `seconds`) 256 x 144 H.264 clip of the lavfi source `source`.
QString lavfiClip(const QString& name, const QString& source, double seconds = 2)
{
    return fixtures().make(QStringLiteral("analyzer_%1_v1.mp4").arg(name), [&](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                            QStringLiteral("%1%2size=256x144:rate=25:duration=%3")
                                                .arg(source, source.endsWith(u'=') ? QString() : QStringLiteral(":"))
                                                .arg(seconds),
                                            "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                                            "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                                            out});
    });
}

/// The mean colour of the frame numbered `index` as ffmpeg decodes it to 8-bit RGB.
/// (Its `scale=1:1:flags=area` is no whole-frame mean at this ratio: on the test
/// card it lands several levels away from the mean of the very pixels it reduces.)
std::array<double, 3> ffmpegAverage(const QString& path, int index)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-v", "error", "-i", path, "-vf", QStringLiteral("select=eq(n\\,%1)").arg(index), "-vsync", "0",
             "-frames:v", "1", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
    p.waitForFinished(-1);
    const QByteArray bytes = p.readAllStandardOutput();
    if (bytes.isEmpty() || bytes.size() % 3 != 0)
        return {-1, -1, -1};
    std::array<double, 3> sum{};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        sum[size_t(i % 3)] += uchar(bytes[i]);
    const double pixels = double(bytes.size() / 3);
    return {sum[0] / pixels, sum[1] / pixels, sum[2] / pixels};
}

TEST(VideoFrameAnalyzer, FlatPicturesGiveTheirScenesGrade)
{
    const struct {
        const char* name;
        const char* source;
        const char* scene;
        double exposure;
        double highlights;
        double temperature;
    } table[] = {
        // luma 0.502: (0.45 - 0.502) x 40 = -2.08 on the base 2
        {"grey", "color=c=0x808080", "Studio / Neutral", -0.08, -10, 0},
        // luma 0: +18 on the base 14
        {"black", "color=c=black", "Night", 32, -8, -10},
        // luma 1: -22 limited to -20 on the base -8; a bright scene pulls highlights by 10
        {"white", "color=c=white", "High-Key", -28, -40, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const QString clip = lavfiClip(QString::fromLatin1(row.name), QString::fromLatin1(row.source));
        ASSERT_FALSE(clip.isEmpty());
        const GradeParams g = VideoFrameAnalyzer::analyzeFile(clip);
        EXPECT_EQ(g.sceneName, QString::fromUtf8(row.scene));
        EXPECT_NEAR(g.exposure, row.exposure, 0.35);
        EXPECT_NEAR(g.highlights, row.highlights, 1e-9);
        EXPECT_NEAR(g.temperature, row.temperature, 0.35);
    }
}

TEST(VideoFrameAnalyzer, AverageColourAgreesWithFfmpegsAreaReduction)
{
    const QString clip = lavfiClip(QStringLiteral("testsrc2"), QStringLiteral("testsrc2="));
    ASSERT_FALSE(clip.isEmpty());
    auto generator = VideoFrameGenerator::open(clip);
    ASSERT_TRUE(generator);
    for (int index : {12, 25, 37}) {
        SCOPED_TRACE(index);
        // The middle of the frame's time on screen, at 25 fps.
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds((index + 0.5) / 25));
        ASSERT_TRUE(image);
        const SceneSignal s = VideoFrameAnalyzer::sceneSignal(*image);
        const std::array<double, 3> reference = ffmpegAverage(clip, index);
        ASSERT_GE(reference[0], 0);
        // The reduction itself: ffmpeg's own pixels, averaged to the nearest level.
        const SceneSignal theirs = VideoFrameAnalyzer::sceneSignal(fixtures().ffmpegFrame(clip, index));
        const std::array<double, 3> theirMean{theirs.r, theirs.g, theirs.b};
        // Our decoder's frame: its YUV to RGB conversion lands up to two levels above
        // ffmpeg's in green on this card, so two and a half levels.
        const std::array<double, 3> ourMean{s.r, s.g, s.b};
        for (size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            EXPECT_NEAR(theirMean[c] * 255, reference[c], 0.5 + 1e-9);
            EXPECT_NEAR(ourMean[c] * 255, reference[c], 2.5);
        }
        EXPECT_GT(s.lumaStdDev, 0.5) << "a test card spans nearly the whole range per channel";
    }
    const GradeParams g = VideoFrameAnalyzer::analyzeFile(clip);
    EXPECT_FALSE(g.sceneName.isEmpty());
    EXPECT_GE(g.exposure, -30);
    EXPECT_LE(g.exposure, 50);
}

TEST(VideoFrameAnalyzer, NothingToMeasureGivesTheNeutralGrade)
{
    const GradeParams neutral = VideoFrameAnalyzer::neutralGrade();
    EXPECT_EQ(neutral, (GradeParams{2, 10, 0, -10, 8, 2, 0, 0, QStringLiteral("Studio / Neutral")}));

    const QString tooShort = lavfiClip(QStringLiteral("short"), QStringLiteral("color=c=white"), 0.4);
    const QString audioOnly = fixtures().make(QStringLiteral("analyzer_audio_only_v1.m4a"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "aac", out});
    });
    const QString whole = lavfiClip(QStringLiteral("white"), QStringLiteral("color=c=white"));
    const QString truncated = fixtures().make(QStringLiteral("analyzer_truncated_v1.mp4"), [&](const QString& out) {
        QFile in(whole);
        QFile cut(out);
        if (!in.open(QIODevice::ReadOnly) || !cut.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bytes = in.readAll();
        return cut.write(bytes.left(bytes.size() / 2)) > 0;
    });
    const QString notMedia = fixtures().textFile(QStringLiteral("analyzer_not_media.mp4"), "not a movie");
    for (const QString& path :
         {QString(), tooShort, audioOnly, truncated, notMedia, QStringLiteral("/nonexistent/analyzer.mp4")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(VideoFrameAnalyzer::analyzeFile(path), neutral);
    }
    EXPECT_EQ(VideoFrameAnalyzer::analyze(std::nullopt).result(), neutral);
}

TEST(VideoFrameAnalyzer, ACancelledAnalysisReadsNoFrame)
{
    const QString clip = lavfiClip(QStringLiteral("black"), QStringLiteral("color=c=black"));
    auto cancel = std::make_shared<std::atomic_bool>(true);
    EXPECT_EQ(VideoFrameAnalyzer::analyze(clip, cancel).result(), VideoFrameAnalyzer::neutralGrade());
    EXPECT_EQ(VideoFrameAnalyzer::analyze(clip).result().sceneName, QStringLiteral("Night"));
}

TEST(VideoFrameAnalyzer, TheMeanOfTheFramesDecidesAndTheNudgesAreLimited)
{
    const SceneSignal dark{.luma = 0.1, .lumaStdDev = 0.1, .r = 0.1, .g = 0.1, .b = 0.1, .saturation = 0};
    const SceneSignal warmMid{.luma = 0.6, .lumaStdDev = 0.5, .r = 0.95, .g = 0.55, .b = 0.1, .saturation = 0.9};
    const struct {
        const char* name;
        QList<SceneSignal> frames;
        const char* scene;
        double exposure;
        double highlights;
        double temperature;
    } table[] = {
        {"none", {}, "Studio / Neutral", 2, -10, 0},
        {"dark", {dark}, "Night", 14 + 14, -8, -10},
        // r - b = 0.85: the warmth is limited to 50, then 0.3 of it
        {"warm", {warmMid}, "Golden Hour", 2 - 6, -22, 18 + 15},
        // the mean of the two: luma 0.35, r - b 0.425
        {"mean of two", {dark, warmMid}, "Interior Warm", 4 + 4, -18, -24 + 12.75},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const GradeParams g = VideoFrameAnalyzer::gradeFor(row.frames);
        EXPECT_EQ(g.sceneName, QString::fromLatin1(row.scene));
        EXPECT_NEAR(g.exposure, row.exposure, 1e-9);
        EXPECT_NEAR(g.highlights, row.highlights, 1e-9);
        EXPECT_NEAR(g.temperature, row.temperature, 1e-9);
    }
}

} // namespace
} // namespace oryn
