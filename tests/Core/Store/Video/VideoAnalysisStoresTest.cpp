#include "Core/Engine/Analysis/NoiseFloorAnalysis.h"
#include "Core/Engine/Analysis/RollingShutterAnalysis.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Video/RollingShutterStore.h"
#include "Core/Store/Video/VideoDenoiseStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace oryn {
namespace {

using test::MediaFixtures;

template <class Store>
void waitUntil(Store& store, const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QObject::connect(&store, &Store::changed, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

QImage noiseImage(int w, int h, unsigned seed, bool grey)
{
    std::mt19937 random(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int r = int(random() % 256);
            image.setPixel(x, y, grey ? qRgb(r, r, r) : qRgb(r, int(random() % 256), int(random() % 256)));
        }
    return image;
}

// Bands of `image` moved right by the listed amounts.
QImage bandsShifted(const QImage& image, const QList<int>& shifts)
{
    QImage out = image.copy();
    const int h = image.height();
    for (int j = 0; j < 8; ++j)
        for (int y = h * j / 8; y < h * (j + 1) / 8; ++y)
            for (int x = 0; x < image.width(); ++x)
                out.setPixel(x, y, image.pixel(std::clamp(x - shifts[j], 0, image.width() - 1), y));
    return out;
}

TEST(RollingShutterScore, BandSpreadAndGradesFollowTheTable)
{
    const QImage texture = noiseImage(120, 68, 3, false);
    QImage flat(120, 68, QImage::Format_RGB32);
    flat.fill(qRgb(80, 80, 80));
    QImage halfPlain = texture.copy();
    for (int y = 34; y < 68; ++y)
        for (int x = 0; x < 120; ++x)
            halfPlain.setPixel(x, y, qRgb(128, 128, 128));
    struct Case {
        const char* name;
        QImage a, b;
        std::optional<double> score;
    };
    const Case cases[] = {
        {"identical texture", texture, texture, 0.0},
        {"one colour", flat, flat, 0.0},
        {"half −10, half +10", bandsShifted(texture, {-10, -10, -10, -10, 10, 10, 10, 10}),
         bandsShifted(texture, {10, 10, 10, 10, -10, -10, -10, -10}), 1.0},
        {"texture over a plain half, still", halfPlain, halfPlain, 0.0},
        {"4 rows", texture.copy(0, 0, 120, 4), texture.copy(0, 0, 120, 4), std::nullopt},
        {"unequal sizes", texture, texture.copy(0, 0, 120, 60), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto score = RollingShutterAnalysis::bandScore(c.a, c.b);
        ASSERT_EQ(score.has_value(), c.score.has_value()) << c.name;
        if (score) {
            EXPECT_NEAR(*score, *c.score, 1e-9) << c.name;
        }
    }
    struct Grade {
        double score;
        RollingShutterAmount amount;
        const char* text;
    };
    for (const Grade& g :
         {Grade{0.0, RollingShutterAmount::low, "Mild or no rolling shutter (skew score: 0%). Suggested: Low (25%)"},
          Grade{0.15, RollingShutterAmount::medium,
                "Moderate rolling shutter (skew score: 15%). Suggested: Medium (50%)"},
          Grade{0.27, RollingShutterAmount::medium,
                "Moderate rolling shutter (skew score: 27%). Suggested: Medium (50%)"},
          Grade{0.35, RollingShutterAmount::high,
                "Significant rolling shutter (skew score: 35%). Suggested: High (75%)"},
          Grade{0.6, RollingShutterAmount::extraHigh,
                "Severe rolling shutter detected (skew score: 60%). Suggested: Extra High (100%)"}}) {
        EXPECT_EQ(RollingShutterAnalysis::suggestion(g.score), g.amount) << g.score;
        EXPECT_EQ(RollingShutterAnalysis::resultText(g.score).toStdString(), g.text);
    }
}

TEST(VideoDenoiseFloor, FloorsAndSuggestionsFollowTheTable)
{
    QImage flat(160, 90, QImage::Format_RGB32);
    flat.fill(qRgb(30, 140, 200));
    EXPECT_DOUBLE_EQ(NoiseFloorAnalysis::floors(flat).first, -120);
    EXPECT_DOUBLE_EQ(NoiseFloorAnalysis::floors(flat).second, -120);
    const auto grey = NoiseFloorAnalysis::floors(noiseImage(160, 90, 5, true));
    EXPECT_GT(grey.first, -12) << "strong noise";
    EXPECT_LT(grey.second, -100) << "grey noise holds no chroma";
    const auto tiny = NoiseFloorAnalysis::floors(QImage(50, 2, QImage::Format_RGB32));
    EXPECT_DOUBLE_EQ(tiny.first, -40);
    EXPECT_DOUBLE_EQ(tiny.second, -40);
    struct Case {
        double floor, luma, chroma;
    };
    for (const Case& c : {Case{-20.01, 0.2, 0.24}, Case{-20, 0.5, 0.6}, Case{-12.01, 0.5, 0.6}, Case{-12, 0.8, 0.96},
                          Case{-120, 0.2, 0.24}}) {
        const auto [luma, chroma] = NoiseFloorAnalysis::suggestion(c.floor);
        EXPECT_DOUBLE_EQ(luma, c.luma) << c.floor;
        EXPECT_NEAR(chroma, c.chroma, 1e-12) << c.floor;
    }
}

class VideoAnalysisStores : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs;
    ~VideoAnalysisStores() override { jobs.shutdown(); }

    static Clip clip(qint64 in, qint64 duration)
    {
        Clip c;
        c.id = QStringLiteral("c");
        c.sourceInFrame = in;
        c.durationFrames = duration;
        c.sourceOutFrame = in + duration;
        return c;
    }
    static MediaAsset asset(const QString& path)
    {
        MediaAsset a;
        a.id = QStringLiteral("A");
        a.filePath = path;
        return a;
    }
};

// Files that give no picture get no score, no floors and no suggestion, and say
// why; a readable clip gets its measurement.
TEST_F(VideoAnalysisStores, UnreadablePicturesGiveAMessageAndNoResult)
{
    const QString audio = fixtures.sineWav(48000);
    const QString empty = fixtures.zeroByteFile(QStringLiteral("mp4"));
    const QString huge = fixtures.hugeDimensionsAvi();
    for (const QString& path : {audio, empty, huge, QStringLiteral("/nonexistent/clip.mov")}) {
        RollingShutterStore shutter(jobs);
        shutter.analyzeClip(ClipAnalysisSource::of(asset(path), clip(0, 60), 30));
        waitUntil(shutter, [&] { return !shutter.isAnalyzing(); });
        EXPECT_EQ(shutter.failureMessage(), QStringLiteral("Could not read this clip's pictures."))
            << path.toStdString();
        EXPECT_FALSE(shutter.analysisResult());
        EXPECT_FALSE(shutter.suggestedAmount());

        int commits = 0;
        VideoDenoiseStore denoise(jobs, {}, [&](const VideoDenoiseSettings&) { ++commits; });
        denoise.analyze(ClipAnalysisSource::of(asset(path), clip(0, 60), 30));
        waitUntil(denoise, [&] { return !denoise.isAnalyzing(); });
        EXPECT_EQ(denoise.failureMessage(), QStringLiteral("Could not read this clip's pictures."))
            << path.toStdString();
        EXPECT_EQ(denoise.noiseFloorLuma(), -1);
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(denoise.settings(), VideoDenoiseSettings{});
    }
    // No asset: nothing starts.
    RollingShutterStore idle(jobs);
    idle.analyzeClip(ClipAnalysisSource::of(std::nullopt, clip(0, 60), 30));
    EXPECT_FALSE(idle.isAnalyzing());
}

TEST_F(VideoAnalysisStores, AReadableClipIsMeasured)
{
    const QString path = fixtures.indexedH264Mp4();
    RollingShutterStore shutter(jobs);
    shutter.analyzeClip(ClipAnalysisSource::of(asset(path), clip(30, 60), 30));
    EXPECT_TRUE(shutter.isAnalyzing());
    waitUntil(shutter, [&] { return !shutter.isAnalyzing(); });
    ASSERT_TRUE(shutter.score());
    EXPECT_FALSE(shutter.failureMessage());
    EXPECT_EQ(shutter.analysisProgress(), 1);
    EXPECT_LT(*shutter.score(), 0.15) << "numbered frames over a plain grey half do not lean";
    EXPECT_EQ(shutter.analysisResult(), RollingShutterAnalysis::resultText(*shutter.score()));
    EXPECT_EQ(shutter.suggestedAmount(), RollingShutterAnalysis::suggestion(*shutter.score()));

    QList<VideoDenoiseSettings> commits;
    VideoDenoiseStore denoise(jobs, {}, [&](const VideoDenoiseSettings& s) { commits.append(s); });
    denoise.analyze(ClipAnalysisSource::of(asset(path), clip(30, 60), 30));
    waitUntil(denoise, [&] { return !denoise.isAnalyzing(); });
    // Numbered frames over plain grey are clean: measured, and left as they are.
    EXPECT_NE(denoise.noiseFloorLuma(), -1) << "measured";
    EXPECT_TRUE(NoiseFloorAnalysis::isClean(denoise.noiseFloorLuma())) << denoise.noiseFloorLuma();
    EXPECT_TRUE(commits.isEmpty());
    EXPECT_TRUE(denoise.noteMessage());
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// Analyze Noise Floor changes a clip only when it finds noise: a noisy picture is
// switched on at the suggested amounts as one commit (one undo step in the
// panel), a clean one is left alone and the panel says why.
TEST_F(VideoAnalysisStores, OnlyANoisyPictureIsDenoisedAndInOneCommit)
{
    const auto movie = [&](const char* name, const char* source) {
        return fixtures.make(QString::fromLatin1(name), [source](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", source, "-t", "2", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
        });
    };
    struct Case {
        const char* name;
        QString path;
        bool denoised;
    };
    const Case cases[] = {
        {"clean bars", movie("denoise_clean_bars.mkv", "smptehdbars=s=320x180:r=30"), false},
        {"clean gradient", movie("denoise_clean_gradient.mkv", "gradients=s=320x180:r=30:speed=0.00001"), false},
        {"grainy", movie("denoise_grainy.mkv", "smptehdbars=s=320x180:r=30,noise=alls=25:allf=t"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.isEmpty());
        QList<VideoDenoiseSettings> commits;
        VideoDenoiseStore denoise(jobs, {}, [&](const VideoDenoiseSettings& s) { commits.append(s); });
        denoise.analyze(ClipAnalysisSource::of(asset(c.path), clip(0, 60), 30));
        waitUntil(denoise, [&] { return !denoise.isAnalyzing(); });
        EXPECT_FALSE(denoise.failureMessage());
        EXPECT_NE(denoise.noiseFloorLuma(), -1) << "measured";
        if (c.denoised) {
            ASSERT_EQ(commits.size(), 1) << "one step, switched on with its amounts";
            EXPECT_TRUE(commits.front().enabled);
            EXPECT_EQ(commits.front().lumaAmount, NoiseFloorAnalysis::suggestion(denoise.noiseFloorLuma()).first);
            EXPECT_FALSE(denoise.noteMessage());
        } else {
            EXPECT_TRUE(commits.isEmpty()) << "floor " << denoise.noiseFloorLuma();
            EXPECT_EQ(denoise.settings(), VideoDenoiseSettings{});
            ASSERT_TRUE(denoise.noteMessage());
            EXPECT_TRUE(denoise.noteMessage()->contains(QStringLiteral("clean")))
                << denoise.noteMessage()->toStdString();
        }
    }
}

} // namespace
} // namespace oryn
