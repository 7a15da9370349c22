/*
 * Tests the measuring of per-channel means and spreads from one video frame, and the offsets and
 * gains worked out from two such measurements. Clips are made losslessly so that the expected
 * numbers follow directly from the drawn colours. The static sample() answers directly, while an
 * engine object samples asynchronously, reports through a callback and a change signal, and keeps
 * its last good histogram when a later file fails.
 */
#include "Core/Engine/Analysis/ColorMatchEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaAsset assetAt(const QString& path)
{
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = path;
    return asset;
}

// FFV1 is lossless and bgr0 keeps the pixels as RGB, so the decoded channels equal the drawn ones.
// A lossy YUV codec would shift them by more than the tolerance of 1e-3.
QString ffv1(MediaFixtures& fixtures, const QString& tag, const QString& source)
{
    return fixtures.make(QStringLiteral("colormatch_%1_v2.mkv").arg(tag), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", source, "-c:v", "ffv1", "-pix_fmt", "bgr0", "-f", "matroska", out});
    });
}

TEST(ColorMatchEngine, MeasuresTheMeansAndTheRealSpreadOfEachChannel)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // The spread is the standard deviation on the 0…1 scale. In the half-and-half picture every
    // pixel is 0.5 from the mean of 0.5, so the deviation is 0.5 too; in a flat picture it is 0.
    struct Case {
        const char* name;
        QString path;
        float means[3];
        float spreads[3];
    } cases[] = {
        {"orange",
         ffv1(fixtures, QStringLiteral("orange"), QStringLiteral("color=c=0xFF8000:s=256x144:r=30:d=1,format=bgr0")),
         {1.0f, 128 / 255.0f, 0.0f},
         {0, 0, 0}},
        // Half black, half white: every channel spreads by one half.
        {"halves",
         ffv1(fixtures, QStringLiteral("halves"),
              QStringLiteral(
                  "color=c=black:s=256x144:r=30:d=1,format=bgr0,drawbox=x=0:y=0:w=128:h=144:color=white:t=fill")),
         {0.5f, 0.5f, 0.5f},
         {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto histogram = ColorMatchEngine::sample(c.path, 0);
        ASSERT_TRUE(histogram.has_value());
        EXPECT_NEAR(histogram->rMean, c.means[0], 1e-3);
        EXPECT_NEAR(histogram->gMean, c.means[1], 1e-3);
        EXPECT_NEAR(histogram->bMean, c.means[2], 1e-3);
        EXPECT_NEAR(histogram->rStdDev, c.spreads[0], 2e-3);
        EXPECT_NEAR(histogram->gStdDev, c.spreads[1], 2e-3);
        EXPECT_NEAR(histogram->bStdDev, c.spreads[2], 2e-3);
    }
}

TEST(ColorMatchEngine, SamplesTheTimeItIsGiven)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // The white box covers the whole frame from 2 s on, so the frame's colour alone tells which
    // side of 2 s was sampled.
    const QString path =
        ffv1(fixtures, QStringLiteral("black_white"),
             QStringLiteral("color=c=black:s=64x36:r=30:d=4,format=bgr0,drawbox=enable='gte(t,2)':x=0:y=0:w=64:"
                            "h=36:color=white:t=fill"));
    EXPECT_NEAR(ColorMatchEngine::sample(path, 0)->rMean, 0.0f, 1e-3);
    // A clip using 2 s … 4 s passes its middle, 3 s.
    EXPECT_NEAR(ColorMatchEngine::sample(path, 3.0)->rMean, 1.0f, 1e-3);
}

// One engine runs a good file first and then three bad ones, so each failure can be checked
// against the histogram left by the success.
TEST(ColorMatchEngine, PublishesFailuresAndKeepsTheLastSuccess)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    ColorMatchEngine engine;
    QSignalSpy changes(&engine, &ColorMatchEngine::changed);
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // histogram. A single optional could not tell a failure from a callback still to come.
    std::optional<std::optional<ColorHistogram>> delivered;
    engine.sampleHistogram(assetAt(fixtures.indexedH264Mp4()), std::nullopt,
                           [&](const std::optional<ColorHistogram>& h) { delivered = h; });
    // Holds straight after the call because the callback can only arrive once the event loop runs
    // in the wait below.
    EXPECT_TRUE(engine.isSampling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 600'000));
    EXPECT_FALSE(engine.isSampling());
    ASSERT_TRUE(engine.sampledHistogram());
    EXPECT_FALSE(engine.errorMessage());
    const float mean = engine.sampledHistogram()->gMean;

    struct Case {
        const char* name;
        QString path;
        const char* message;
    } cases[] = {
        {"missing", QStringLiteral("/nonexistent/file.mov"), "Asset file not found."},
        {"not media", fixtures.textFile(QStringLiteral("colormatch_text.mov"), "text"), "Could not sample frame."},
        {"sound only", fixtures.sineWav(4800), "Could not sample frame."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the wait would be satisfied by the previous delivery and the checks
        // would read old state.
        delivered.reset();
        engine.sampleHistogram(assetAt(c.path), std::nullopt,
                               [&](const std::optional<ColorHistogram>& h) { delivered = h; });
        EXPECT_FALSE(engine.errorMessage()); // cleared as it starts
        ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.has_value(); }, 600'000));
        EXPECT_FALSE(delivered->has_value());
        EXPECT_EQ(engine.errorMessage(), QString::fromLatin1(c.message));
        // The callback got nothing, yet the engine still holds the first file's histogram with the
        // same mean.
        ASSERT_TRUE(engine.sampledHistogram());
        EXPECT_EQ(engine.sampledHistogram()->gMean, mean);
    }
    // Four runs, each with at least one change as it starts and one as it ends.
    EXPECT_GE(changes.size(), 8);
}

TEST(ColorMatchEngine, MatchParametersAreOffsetsAndSpreadRatios)
{
    // The values are the three means followed by the three spreads, in the order red, green, blue.
    ColorHistogram source{0.6f, 0.5f, 0.4f, 0.2f, 0.1f, 0.3f};
    ColorHistogram target{0.5f, 0.5f, 0.5f, 0.1f, 0.001f, 0.0011f};
    // An offset is source mean minus target mean, for red 0.6 − 0.5 = 0.1. A gain is source spread
    // over target spread, for red 0.2 / 0.1 = 2. Green's target spread of 0.001 is too small to
    // divide by and gives 1 instead of 100, while blue's 0.0011 is just large enough and gives
    // about 273.
    const QMap<QString, CodableValue> p = ColorMatchEngine::matchParameters(source, target);
    ASSERT_EQ(p.size(), 6);
    EXPECT_NEAR(*p[QStringLiteral("r_offset")].asDouble(), 0.1, 1e-6);
    EXPECT_EQ(*p[QStringLiteral("g_offset")].asDouble(), 0.0);
    EXPECT_NEAR(*p[QStringLiteral("b_offset")].asDouble(), -0.1, 1e-6);
    EXPECT_NEAR(*p[QStringLiteral("r_gain")].asDouble(), 2.0, 1e-6);
    EXPECT_EQ(*p[QStringLiteral("g_gain")].asDouble(), 1.0);
    EXPECT_NEAR(*p[QStringLiteral("b_gain")].asDouble(), 0.3 / 0.0011, 1e-2);
    // A flat target (spread 0) is not divided by.
    ColorHistogram flat{0.5f, 0.5f, 0.5f, 0, 0, 0};
    EXPECT_EQ(*ColorMatchEngine::matchParameters(source, flat)[QStringLiteral("r_gain")].asDouble(), 1.0);
}

} // namespace
} // namespace oryn
