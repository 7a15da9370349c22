/*
 * Compares the contrast and text-readability figures measured from a video shot with figures
 * computed from ffmpeg's own decode of that movie. Small synthetic movies are generated, wrapped
 * in a one-clip timeline and a one-shot graph, and handed to the asynchronous measurer, whose
 * answer is awaited in a local event loop. The agreement with the reference decode is checked
 * first, then the expected range for each pattern.
 */
#include "AI/Learning/ThumbnailFrameMeasurer.h"
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/FfmpegFrames.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

/// A one-second 320×180 movie of a picture drawn by ffmpeg's `geq` luma expression.
QString patternMovie(test::MediaFixtures& fixtures, const QString& name, const QString& luma)
{
    // The single quotes around %1 keep the commas of the luma expression from being taken as
    // filter separators. Chroma is held at the neutral 128, so the picture varies in brightness
    // alone, and the low CRF keeps compression from blurring the pattern.
    return fixtures.make(name + QStringLiteral("_v1.mp4"), [&](const QString& out) {
        return test::MediaFixtures::ffmpeg(
            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("color=gray:s=320x180:r=30:d=1,format=yuv420p,geq=lum='%1':cb=128:cr=128").arg(luma),
             QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-crf"), QStringLiteral("8"),
             QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), out});
    });
}

ThumbnailFrameMeasurer::Measures measureOneShot(const QString& movie)
{
    // Clip, timeline and shot all cover frames 0 to 30 at 30 fps, the length of the movie. The id
    // "m" ties the clip to its asset, and "s" is the key under which the result is looked up.
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.type = NLEClipType::video;
    clip.durationFrames = 30;
    clip.sourceOutFrame = 30;
    clip.assetId = QStringLiteral("m");
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = QList<Clip>{clip};
    MediaAsset asset;
    asset.id = QStringLiteral("m");
    asset.filePath = movie;
    PerceptionGraph graph;
    PerceptionShot shot;
    shot.id = QStringLiteral("s");
    shot.startFrame = 0;
    shot.endFrame = 30;
    graph.shots = {shot};

    ThumbnailFrameMeasurer measurer;
    std::optional<ThumbnailFrameMeasurer::Measures> out;
    QEventLoop loop;
    measurer.measure(graph, timeline, {asset}, [&](ThumbnailFrameMeasurer::Measures m) {
        out = std::move(m);
        loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit); // against a hang only
    // The callback may already have run inside measure(). Its quit() would then have come before
    // exec() and had no effect, and the loop would sit until the timer fired.
    if (!out)
        loop.exec();
    // A timeout yields the same empty map as a shot that could not be measured.
    return out.value_or(ThumbnailFrameMeasurer::Measures{});
}

TEST(ChannelLearner, FrameMeasuresMatchFfmpegsDecodeOfTheSameFrames)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    struct Case {
        const char* name;
        QString luma;
        double contrastLow, contrastHigh, calmLow, calmHigh;
    };
    // The checkerboard has 20-pixel squares: at X=25, Y=5 the sum is 1+0, which is odd, so luma is
    // 235; at the origin it is 16. In the third pattern rows 121 and below change from pixel to
    // pixel, for example 83 at X=1, Y=121 and 120 at X=2, while the rest is flat grey.
    const QList<Case> cases{
        {"flat_grey", QStringLiteral("128"), 0.0, 0.05, 0.99, 1.0},
        {"checkerboard", QStringLiteral("if(mod(floor(X/20)+floor(Y/20),2),235,16)"), 0.4, 1.0, 0.7, 0.97},
        {"busy_lower_third", QStringLiteral("if(gt(Y,120),mod(X*37+Y*91,255),128)"), 0.1, 1.0, 0.0, 0.97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString movie = patternMovie(fixtures, QLatin1String(c.name), c.luma);
        ASSERT_FALSE(movie.isEmpty());
        const auto measures = measureOneShot(movie);
        // Asserted before value(), which would otherwise hand back a default-constructed measure
        // for an absent key.
        ASSERT_TRUE(measures.contains(QStringLiteral("s")));
        const ThumbnailFrameMeasure ours = measures.value(QStringLiteral("s"));
        const QList<QImage> frames = test::ffmpegFrames(movie, QSize(320, 180));
        ASSERT_EQ(frames.size(), 30);
        // Frame 15 is the middle of the 0 to 30 shot. The patterns do not depend on time, so
        // neighbouring frames look nearly the same.
        const ThumbnailFrameMeasure reference = ThumbnailFrameMeasurer::measurePicture(frames[15]);
        EXPECT_NEAR(ours.colorContrast, reference.colorContrast, 0.02);
        EXPECT_NEAR(ours.textReadability, reference.textReadability, 0.03);
        EXPECT_GE(ours.colorContrast, c.contrastLow);
        EXPECT_LE(ours.colorContrast, c.contrastHigh);
        EXPECT_GE(ours.textReadability, c.calmLow);
        EXPECT_LE(ours.textReadability, c.calmHigh);
    }
}

TEST(ChannelLearner, AShotWithoutReadableMediaKeepsTheGuesses)
{
    const auto measures = measureOneShot(QStringLiteral("/nonexistent/movie.mp4"));
    EXPECT_TRUE(measures.isEmpty());
    EXPECT_EQ(ThumbnailFrameMeasurer::measurePicture(QImage()).colorContrast, 0.0);
}

} // namespace
} // namespace oryn
