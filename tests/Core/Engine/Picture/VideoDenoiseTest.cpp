#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Picture/VideoDenoiseNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/CodedPictures.h"
#include "Platform/Media/DecodedCodeValues.h"
#include "Platform/Media/MediaOpenCount.h"
#include "Platform/Vision/PlaneFilters.h"
#include "Platform/Vision/VideoDenoiseKernel.h"
#include "Platform/Vision/VideoDenoiser.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/SignalStats.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QColor>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::TimelinePictures;

// Five frames of a moving, noisy test card at 320x180 (the noise new each frame).
QList<QImage> fiveNoisyFrames()
{
    return test::ffmpegRawFrames(
        {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=320x180:rate=30:duration=0.16,noise=alls=20:allf=t")},
        QSize(320, 180));
}

TEST(VideoDenoise, SettingsReadBackAsWrittenAndAFlawFailsTheRead)
{
    const VideoDenoiseSettings defaults;
    const auto text = defaults.toJson();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              QByteArray(R"({"enabled":false,"lumaAmount":0.3,"chromaAmount":0.4,"temporalFrames":3,)"
                         R"("spatialRadius":2,"sharpnessRecovery":0.5,"edgeProtect":0.7,"mode":"Balanced",)"
                         R"("showNoiseMap":false})"));
    EXPECT_EQ(VideoDenoiseSettings::fromJson(*text), defaults);
    QByteArray temporal = *text;
    temporal.replace("Balanced", "Temporal Only");
    ASSERT_TRUE(VideoDenoiseSettings::fromJson(temporal));
    EXPECT_EQ(VideoDenoiseSettings::fromJson(temporal)->mode, DenoiseMode::temporal);
    QByteArray noMap = *text, badMode = *text, realFrames = *text;
    noMap.replace(R"(,"showNoiseMap":false)", "");
    badMode.replace("Balanced", "balanced");
    realFrames.replace(R"("temporalFrames":3)", R"("temporalFrames":3.5)");
    for (const QByteArray& bad : {noMap, badMode, realFrames, QByteArray("null")})
        EXPECT_FALSE(VideoDenoiseSettings::fromJson(bad)) << bad.toStdString();
}

TEST(VideoDenoise, ModesChooseTheStagesAndTheirStrength)
{
    struct Case {
        DenoiseMode mode;
        int frames;
        bool temporal, spatial;
        double scale;
    };
    for (const Case& c :
         {Case{DenoiseMode::light, 3, true, true, 0.6}, Case{DenoiseMode::balanced, 3, true, true, 1.0},
          Case{DenoiseMode::aggressive, 5, true, true, 1.5}, Case{DenoiseMode::temporal, 3, true, false, 1.0},
          Case{DenoiseMode::spatial, 3, false, true, 1.0}, Case{DenoiseMode::balanced, 1, false, true, 1.0}}) {
        VideoDenoiseSettings s;
        s.mode = c.mode;
        s.temporalFrames = c.frames;
        const VideoDenoiseStrength k = VideoDenoiseNode::strengthOf(s);
        EXPECT_EQ(k.temporal, c.temporal) << rawValue(c.mode).toStdString();
        EXPECT_EQ(k.spatial, c.spatial) << rawValue(c.mode).toStdString();
        EXPECT_DOUBLE_EQ(k.scale, c.scale) << rawValue(c.mode).toStdString();
    }
}

// Amounts that are not numbers, pictures too small, neighbours of another size:
// a sane picture, never a crash.
TEST(VideoDenoise, OddInputGivesASanePicture)
{
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(qRgb(100, 120, 140));
    VideoDenoiseStrength nan;
    nan.luma = nan.chroma = nan.spatialRadius = nan.scale = std::nan("");
    const QImage out = VideoDenoiseKernel::denoise(picture, {QImage(10, 10, QImage::Format_RGB32)}, nan);
    ASSERT_EQ(out.size(), picture.size());
    EXPECT_NEAR(qRed(out.pixel(30, 20)), 100, 3);
    const QImage tiny(4, 4, QImage::Format_RGB32);
    EXPECT_EQ(VideoDenoiseKernel::denoise(tiny, {}, {}), tiny);
    EXPECT_EQ(VideoDenoiseKernel::noiseMap(picture, picture).pixel(5, 5), qRgb(128, 128, 128));
}

// Neighbours that differ from the picture in brightness alone pull its luma
// towards theirs but leave its colour: each chroma plane is averaged with its own
// weights, never another plane's.
TEST(VideoDenoise, NeighboursBrighterOrDarkerLeaveTheColour)
{
    struct Case {
        QRgb picture;
        int lift; ///< added to each of the neighbours' R, G and B
        bool spatial;
    };
    for (const Case& c : {Case{qRgb(60, 120, 200), 10, true}, Case{qRgb(60, 120, 200), -12, false},
                          Case{qRgb(210, 90, 40), 8, false}, Case{qRgb(128, 128, 128), 14, true}}) {
        QImage picture(64, 36, QImage::Format_RGB32), neighbour(picture.size(), QImage::Format_RGB32);
        picture.fill(c.picture);
        neighbour.fill(qRgb(qRed(c.picture) + c.lift, qGreen(c.picture) + c.lift, qBlue(c.picture) + c.lift));
        VideoDenoiseStrength s;
        s.spatial = c.spatial;
        const QRgb out = VideoDenoiseKernel::denoise(picture, {neighbour, neighbour}, s).pixel(32, 18);
        const auto trace = [&] {
            return ::testing::Message() << std::hex << c.picture << std::dec << " lift " << c.lift;
        };
        EXPECT_NE(qGreen(out), qGreen(c.picture)) << trace() << ": the luma moves towards the neighbours'";
        EXPECT_NEAR(qRed(out) - qGreen(out), qRed(c.picture) - qGreen(c.picture), 2) << trace();
        EXPECT_NEAR(qBlue(out) - qGreen(out), qBlue(c.picture) - qGreen(c.picture), 2) << trace();
    }
}

// Neighbours as bright as the picture but of another colour agree with it fully
// (the agreement is measured on the luma): where the spatial stage filters the
// chroma, the temporal stage leaves it and the picture keeps its colour; with the
// temporal stage alone (no spatial stage, or no chroma amount) the chroma is
// averaged in with the neighbours', two parts of theirs to one of its own.
TEST(VideoDenoise, NeighboursOfAnotherColourTintThePictureOnlyWhereTheChromaIsNotFiltered)
{
    const QRgb theirs = qRgb(170, 96, 140);
    const int level = (4899 * qRed(theirs) + 9617 * qGreen(theirs) + 1868 * qBlue(theirs) + 8192) >> 14;
    const QRgb grey = qRgb(level, level, level);
    QImage picture(64, 36, QImage::Format_RGB32), neighbour(picture.size(), QImage::Format_RGB32);
    picture.fill(grey);
    neighbour.fill(theirs);
    struct Case {
        bool spatial;
        double chroma;
        double share; ///< of the neighbours' colour in the picture's
    };
    for (const Case& c : {Case{true, 0.4, 0.0}, Case{true, 0.96, 0.0}, Case{false, 0.4, 2.0 / 3.0}}) {
        SCOPED_TRACE(testing::Message() << "spatial " << c.spatial << ", chroma " << c.chroma);
        VideoDenoiseStrength s;
        s.spatial = c.spatial;
        s.chroma = c.chroma;
        // Two pictures of that colour, before and after it (one picture given twice
        // is averaged in once).
        const QImage out = VideoDenoiser().denoise(picture, {neighbour, neighbour.copy()}, s);
        for (const QPoint at : {QPoint(0, 0), QPoint(32, 18), QPoint(63, 35)}) {
            const QRgb o = out.pixel(at);
            EXPECT_NEAR(qRed(o) - qGreen(o), c.share * (qRed(theirs) - qGreen(theirs)), 3) << at.x() << "," << at.y();
            EXPECT_NEAR(qBlue(o) - qGreen(o), c.share * (qBlue(theirs) - qGreen(theirs)), 3) << at.x() << "," << at.y();
        }
    }
}

// Flat neighbours, each lifted by its own amount, stay where they are (no motion)
// and differ from the picture by that lift everywhere, so each weighs
// exp(−lift²/2h²) in the luma's mean (h = 48 levels at full strength) and the
// picture itself 1. Up to six neighbours, on even and odd sizes, with the chroma
// averaged at full size (no spatial stage) and at half size: each neighbour's own
// weight goes with its own levels, the picture's own level counts once, and the
// colour stays.
TEST(VideoDenoise, FlatNeighboursAverageInWithTheirOwnWeights)
{
    const std::vector<int> lifts{16, -4, 9, -20, 6, 12};
    const QRgb colour = qRgb(90, 110, 130);
    const auto lumaOf = [](QRgb c) { return (4899 * qRed(c) + 9617 * qGreen(c) + 1868 * qBlue(c) + 8192) >> 14; };
    for (const QSize size : {QSize(64, 36), QSize(65, 37)}) {
        for (const bool spatial : {false, true}) {
            for (std::size_t count = 1; count <= lifts.size(); ++count) {
                QImage picture(size, QImage::Format_RGB32);
                picture.fill(colour);
                QList<QImage> neighbours;
                VideoDenoiseStrength s;
                s.spatial = spatial;
                const double h = VideoDenoiseKernel::kLumaAgreementWidth * s.luma;
                double sum = lumaOf(colour), total = 1.0;
                for (std::size_t k = 0; k < count; ++k) {
                    const int l = lifts[k];
                    QImage n(size, QImage::Format_RGB32);
                    n.fill(qRgb(qRed(colour) + l, qGreen(colour) + l, qBlue(colour) + l));
                    neighbours.append(n);
                    const double w = std::exp(-double(l * l) / (2.0 * h * h));
                    sum += w * (lumaOf(colour) + l);
                    total += w;
                }
                const QImage out = VideoDenoiser().denoise(picture, neighbours, s);
                ASSERT_EQ(out.size(), size);
                const auto trace = [&] {
                    return ::testing::Message()
                        << size.width() << "x" << size.height() << ", " << count << " neighbours, spatial " << spatial;
                };
                for (const QPoint at : {QPoint(0, 0), QPoint(size.width() / 2, size.height() / 2),
                                        QPoint(size.width() - 1, size.height() - 1)}) {
                    const QRgb o = out.pixel(at);
                    EXPECT_NEAR(lumaOf(o), sum / total, 1.0) << trace() << " at " << at.x() << "," << at.y();
                    EXPECT_NEAR(qRed(o) - qGreen(o), qRed(colour) - qGreen(colour), 2) << trace();
                    EXPECT_NEAR(qBlue(o) - qGreen(o), qBlue(colour) - qGreen(colour), 2) << trace();
                }
            }
        }
    }
}

// With nothing to average and no spatial stage, a picture only goes through the
// denoiser's colour conversion and back: full-range BT.601 in 14-bit fixed point,
// each level rounded and clamped, worked out here pixel by pixel. Random colours
// on rows of many widths, so the vector loops, their tails and every lane meet
// dark, light and saturated colours alike.
TEST(VideoDenoise, APictureWithNothingToAverageComesBackThroughTheColourConversion)
{
    const auto clamped = [](int v) { return std::clamp(v, 0, 255); };
    const auto roundTrip = [&](QRgb c) {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        const int y = (4899 * r + 9617 * g + 1868 * b + 8192) >> 14;
        const int cr = clamped(((r - y) * 11682 + (128 << 14) + 8192) >> 14) - 128;
        const int cb = clamped(((b - y) * 9241 + (128 << 14) + 8192) >> 14) - 128;
        const int l = y << 14;
        return qRgb(clamped((l + 22987 * cr + 8192) >> 14), clamped((l - 11698 * cr - 5636 * cb + 8192) >> 14),
                    clamped((l + 29049 * cb + 8192) >> 14));
    };
    cv::RNG rng(11);
    VideoDenoiseStrength s;
    s.spatial = false;
    for (const int width : {8, 9, 15, 16, 17, 31, 40}) {
        QImage picture(width, 9, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < width; ++x) {
                const int pick = rng.uniform(0, 4); // now and then a primary at full strength
                picture.setPixel(x, y,
                                 pick == 0
                                     ? qRgb(255 * rng.uniform(0, 2), 255 * rng.uniform(0, 2), 255 * rng.uniform(0, 2))
                                     : qRgb(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256)));
            }
        const QImage out = VideoDenoiser().denoise(picture, {}, s);
        ASSERT_EQ(out.size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(out.pixel(x, y), roundTrip(picture.pixel(x, y)))
                    << "width " << width << ", pixel " << x << ", " << y << ": " << std::hex << picture.pixel(x, y);
    }
}

// Edges keep the unfiltered luma: each pixel moves from the filtered level towards
// its own by min(|g| · (protect + recover / 2) / 160, protect + recover / 2, 1), g
// the 3×3 Sobel pair of the unfiltered luma (mirrored past the borders), worked out
// here pixel by pixel from a grey picture of noise and steps (its luma its levels)
// and the bilateral filter of it, on widths that leave vector tails, level for level.
TEST(VideoDenoise, EdgesKeepTheUnfilteredPictureByTheirGradient)
{
    const auto mirrored = [](int i, int n) { return i < 0 ? -i : (i >= n ? 2 * n - 2 - i : i); };
    for (const int width : {9, 17, 33, 64}) {
        cv::Mat levels(13, width, CV_8U);
        cv::RNG rng(width);
        rng.fill(levels, cv::RNG::UNIFORM, 0, 256);
        levels.colRange(0, width / 3).setTo(30); // flat ground and a step beside the noise
        QImage picture(width, levels.rows, QImage::Format_RGB32);
        for (int y = 0; y < levels.rows; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, qRgb(levels.at<uchar>(y, x), levels.at<uchar>(y, x), levels.at<uchar>(y, x)));
        for (const auto& [protect, recover] : {std::pair{0.7, 0.5}, std::pair{0.2, 0.1}, std::pair{1.0, 1.0}}) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", protect " << protect << ", recover " << recover);
            VideoDenoiseStrength s;
            s.luma = 0.8;
            s.chroma = 0;
            s.temporal = false;
            s.edgeProtect = protect;
            s.sharpnessRecovery = recover;
            const QImage out = VideoDenoiser().denoise(picture, {}, s);
            cv::Mat padded, filtered;
            PlaneFilters::bilateral(levels, 2, 40.0 * s.luma, 2.0, padded, filtered);
            const float both = float(protect) + float(recover) * 0.5f;
            const float perGradient = both / 160.0f, most = std::min(both, 1.0f);
            for (int y = 0; y < levels.rows; ++y)
                for (int x = 0; x < width; ++x) {
                    const auto at = [&](int dy, int dx) {
                        return int(levels.at<uchar>(mirrored(y + dy, levels.rows), mirrored(x + dx, width)));
                    };
                    const int gx = at(-1, 1) - at(-1, -1) + 2 * (at(0, 1) - at(0, -1)) + at(1, 1) - at(1, -1);
                    const int gy = at(1, -1) + 2 * at(1, 0) + at(1, 1) - at(-1, -1) - 2 * at(-1, 0) - at(-1, 1);
                    const float keep = std::min(std::sqrt(float(gx * gx + gy * gy)) * perGradient, most);
                    const float f = float(filtered.at<uchar>(y, x));
                    const int expected = int(f + (float(at(0, 0)) - f) * keep + 0.5f);
                    ASSERT_EQ(qGreen(out.pixel(x, y)), expected) << "pixel " << x << ", " << y;
                }
        }
    }
}

// The luma's spatial window: alone (no neighbours, or the temporal stage off) the
// filter reaches the whole spatial radius; after neighbours are averaged in, half
// of it. A grey picture of noise (its chroma exactly neutral, so its luma is each
// pixel's level) with no edge keeping comes out as the bilateral filter of its
// luma at that reach, level for level; identical neighbours do not move and
// average to the picture itself, so only the window differs between the cases.
TEST(VideoDenoise, TheLumaWindowReachesHalfTheRadiusAfterNeighboursAreAveragedIn)
{
    const cv::Mat levels = [] {
        cv::Mat m(36, 64, CV_8U);
        cv::RNG rng(7);
        rng.fill(m, cv::RNG::UNIFORM, 96, 160);
        return m;
    }();
    QImage picture(levels.cols, levels.rows, QImage::Format_RGB32);
    for (int y = 0; y < levels.rows; ++y)
        for (int x = 0; x < levels.cols; ++x) {
            const int v = levels.at<uchar>(y, x);
            picture.setPixel(x, y, qRgb(v, v, v));
        }
    struct Case {
        double radius;
        bool temporal;
        int neighbours;
        int reach;
    };
    for (const Case& c : {Case{2.0, true, 0, 2}, Case{2.0, false, 2, 2}, Case{2.0, true, 2, 1}, Case{3.0, true, 2, 2},
                          Case{3.0, true, 0, 3}, Case{1.0, true, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", temporal " << c.temporal << ", " << c.neighbours
                                        << " neighbours");
        VideoDenoiseStrength s;
        s.luma = 0.8;
        s.chroma = 0;
        s.temporal = c.temporal;
        s.spatialRadius = c.radius;
        s.edgeProtect = 0;
        s.sharpnessRecovery = 0;
        const QList<QImage> neighbours(c.neighbours, picture.copy());
        const QImage out = VideoDenoiser().denoise(picture, neighbours, s);
        ASSERT_EQ(out.size(), picture.size());
        cv::Mat padded, expected;
        PlaneFilters::bilateral(levels, c.reach, 40.0 * s.luma, c.radius, padded, expected);
        int wrong = 0;
        for (int y = 0; y < levels.rows; ++y)
            for (int x = 0; x < levels.cols; ++x)
                wrong += qGreen(out.pixel(x, y)) != expected.at<uchar>(y, x) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "pixels off the filter of reach " << c.reach;
    }
}

// The same frame and neighbours always denoise to the same picture, however the
// work is shared: OpenCV on one thread or on eight, several frames drawn at once on
// other threads (as the export and the viewer draw them), and one denoiser that
// keeps its neighbours' conversions and flows for the frames after, asked in any
// order. A picture exported twice, or on a machine with fewer cores, is the same.
TEST(VideoDenoise, TheSameFramesAlwaysGiveTheSamePicture)
{
    const QSize size(320, 180);
    const auto frames = fiveNoisyFrames();
    ASSERT_EQ(frames.size(), 5);
    const auto around = [&](qsizetype k) { return QList<QImage>{frames[k - 1], frames[k + 1]}; };
    const int threadsBefore = cv::getNumThreads();
    VideoDenoiseStrength s;
    cv::setNumThreads(1);
    QList<QImage> alone; // frames 1, 2 and 3, each on its own
    for (qsizetype k = 1; k <= 3; ++k)
        alone.append(VideoDenoiseKernel::denoise(frames[k], around(k), s));
    cv::setNumThreads(8);
    const QImage eight = VideoDenoiseKernel::denoise(frames[2], around(2), s);
    VideoDenoiser shared;
    QList<QList<QImage>> together(4, QList<QImage>(3));
    {
        std::vector<std::thread> drawing;
        for (qsizetype t = 0; t < together.size(); ++t)
            drawing.emplace_back([&, t] {
                for (qsizetype i = 0; i < 3; ++i) {
                    const qsizetype k = 1 + (t % 2 == 0 ? (i + t) % 3 : 2 - (i + t) % 3); // each its own order
                    together[t][k - 1] = shared.denoise(frames[k], around(k), s);
                }
            });
        for (std::thread& t : drawing)
            t.join();
    }
    cv::setNumThreads(threadsBefore);
    ASSERT_EQ(alone[1].size(), size);
    EXPECT_LT(test::psnr(alone[1], frames[2]), 60) << "the filter works";
    EXPECT_TRUE(eight == alone[1]) << "eight OpenCV threads";
    for (qsizetype t = 0; t < together.size(); ++t)
        for (qsizetype k = 1; k <= 3; ++k)
            EXPECT_TRUE(together[t][k - 1] == alone[k - 1]) << "frame " << k << " drawn beside others, thread " << t;
}

// A picture given as its own neighbour, or a neighbour given twice, as a clip gives
// its first or last picture for the frames past the ends of its file, is averaged in
// once: the picture comes out as with those places empty.
TEST(VideoDenoise, APictureGivenAgainIsAveragedInOnce)
{
    const QSize size(320, 180);
    const auto f = fiveNoisyFrames();
    ASSERT_EQ(f.size(), 5);
    struct Case {
        const char* name;
        qsizetype picture;
        QList<QImage> given, once;
    };
    const QList<Case> cases{
        {"the first picture before itself", 0, {f[0], f[1]}, {QImage(), f[1]}},
        {"the first picture before itself twice", 0, {f[0], f[1], f[0], f[2]}, {QImage(), f[1], QImage(), f[2]}},
        {"the picture before given twice", 1, {f[0], f[2], f[0], f[3]}, {f[0], f[2], QImage(), f[3]}},
        {"the last picture after itself twice", 4, {f[3], f[4], f[2], f[4]}, {f[3], QImage(), f[2], QImage()}},
    };
    const VideoDenoiseStrength s;
    for (const Case& c : cases) {
        const QImage given = VideoDenoiseKernel::denoise(f[c.picture], c.given, s);
        ASSERT_EQ(given.size(), size) << c.name;
        EXPECT_TRUE(given == VideoDenoiseKernel::denoise(f[c.picture], c.once, s)) << c.name;
    }
}

// Threads drawing more frames than the denoiser keeps prepared push each other's
// neighbours out while those are still being read: each frame still comes out as
// it does drawn on its own (a neighbour freed under a reader crashed exports).
TEST(VideoDenoise, ThreadsDrawingManyFramesAtOnceEachGetTheirOwnPicture)
{
    const QSize size(320, 180);
    const QString source = QStringLiteral("testsrc2=size=320x180:rate=30:duration=0.6,noise=alls=20:allf=t");
    const auto frames = test::ffmpegRawFrames({"-f", "lavfi", "-i", source}, size);
    ASSERT_EQ(frames.size(), 18);
    const auto around = [&](qsizetype k) {
        return QList<QImage>{frames[k - 1], frames[k + 1], frames[k - 2], frames[k + 2]};
    };
    const VideoDenoiseStrength s;
    QList<QImage> alone;
    for (qsizetype k = 2; k < frames.size() - 2; ++k)
        alone.append(VideoDenoiseKernel::denoise(frames[k], around(k), s));
    VideoDenoiser shared;
    constexpr qsizetype kThreads = 6;
    QList<QList<QImage>> together(kThreads, QList<QImage>(alone.size()));
    {
        std::vector<std::thread> drawing;
        for (qsizetype t = 0; t < kThreads; ++t)
            drawing.emplace_back([&, t] {
                for (qsizetype i = 0; i < alone.size(); ++i) {
                    const qsizetype k = (i * 5 + t * 3) % alone.size(); // each thread its own order
                    together[t][k] = shared.denoise(frames[k + 2], around(k + 2), s);
                }
            });
        for (std::thread& t : drawing)
            t.join();
    }
    for (qsizetype t = 0; t < kThreads; ++t)
        for (qsizetype k = 0; k < alone.size(); ++k)
            EXPECT_TRUE(together[t][k] == alone[k]) << "frame " << k + 2 << ", thread " << t;
}

// A denoiser handed a maker of pictures writes every pixel of the picture it is
// given, whatever that held before (pooled memory holds an earlier frame's), and
// makes its own when the maker gives one of another size or format: the pictures
// come out as a denoiser without a maker draws them.
TEST(VideoDenoise, PicturesFromAMakerComeOutAsPicturesMadeAnew)
{
    const QSize size(320, 180);
    const auto frames = fiveNoisyFrames();
    ASSERT_EQ(frames.size(), 5);
    struct Case {
        const char* name;
        VideoDenoiseStrength strength;
    };
    VideoDenoiseStrength temporalOnly, fullChroma;
    temporalOnly.spatial = false;
    fullChroma.chroma = 0;
    const Case cases[] = {
        {"both stages", VideoDenoiseStrength{}}, {"temporal only", temporalOnly}, {"luma only", fullChroma}};
    int made = 0;
    const auto filled = [&](QImage::Format format, QSize at) {
        return [&made, format, at](const QSize&) {
            ++made;
            QImage picture(at, format);
            picture.fill(QColor(255, 0, 255));
            return picture;
        };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage reference = VideoDenoiser().denoise(frames[2], {frames[1], frames[3]}, c.strength);
        ASSERT_EQ(reference.size(), size);
        made = 0;
        VideoDenoiser pooled(filled(QImage::Format_RGB32, size));
        EXPECT_TRUE(pooled.denoise(frames[2], {frames[1], frames[3]}, c.strength) == reference);
        EXPECT_EQ(made, 1) << "the maker gives the picture";
        for (const auto& [format, at] :
             {std::pair{QImage::Format_ARGB32, size}, std::pair{QImage::Format_RGB32, QSize(16, 16)}}) {
            VideoDenoiser odd(filled(format, at));
            EXPECT_TRUE(odd.denoise(frames[2], {frames[1], frames[3]}, c.strength) == reference)
                << "a picture of another format or size is not used";
        }
    }
}

// Frames drawn in turn share their neighbours' motion: each pair of frames is
// searched once, whichever frames use it (three frames averaged: the pair with the
// frame after is the next frame's pair with the one before; five: the pairs two
// apart too), and every frame comes out as it does drawn on its own.
TEST(VideoDenoise, EachPairOfFramesIsSearchedOnceForTheFramesThatUseIt)
{
    const QSize size(320, 180);
    const QString source = QStringLiteral("testsrc2=size=320x180:rate=30:duration=0.24,noise=alls=20:allf=t");
    const auto frames = test::ffmpegRawFrames({"-f", "lavfi", "-i", source}, size);
    ASSERT_EQ(frames.size(), 8);
    struct Case {
        int reach; ///< neighbours on each side
        qint64 searches;
    };
    for (const Case& c : {Case{1, 7}, Case{2, 11}}) {
        VideoDenoiser inTurn;
        VideoDenoiseStrength s;
        for (qsizetype k = c.reach; k < frames.size() - c.reach; ++k) {
            QList<QImage> around;
            for (int step = 1; step <= c.reach; ++step)
                around << frames[k - step] << frames[k + step];
            const QImage drawn = inTurn.denoise(frames[k], around, s);
            EXPECT_TRUE(drawn == VideoDenoiseKernel::denoise(frames[k], around, s))
                << "frame " << k << ", " << c.reach << " on each side";
        }
        EXPECT_EQ(inTurn.flowsSearched(), c.searches) << c.reach << " on each side";
    }
}

// On large pictures the flow is worked out at a coarser scale: the denoised
// frame still comes a decibel nearer the clean one than ffmpeg's hqdn3d gets it,
// at a size where the pictures move by many pixels between frames.
TEST(VideoDenoise, LargePicturesDenoiseAsWellWithTheCoarserFlow)
{
    const QSize size(1280, 720);
    const QString source = QStringLiteral("testsrc2=size=1280x720:rate=30:duration=0.2");
    const auto frames = [&](const QString& filter) {
        return test::ffmpegRawFrames({"-f", "lavfi", "-i", source, "-vf", QStringLiteral("format=yuv444p") + filter},
                                     size);
    };
    const QList<QImage> clean = frames({});
    const QList<QImage> noisy = frames(QStringLiteral(",noise=alls=20:allf=t"));
    const QList<QImage> hqdn3d = frames(QStringLiteral(",noise=alls=20:allf=t,hqdn3d"));
    ASSERT_EQ(clean.size(), 6);
    ASSERT_EQ(noisy.size(), 6);
    ASSERT_EQ(hqdn3d.size(), 6);
    VideoDenoiseStrength s;
    s.luma = 0.8;
    s.chroma = 0.96;
    const QImage ours = VideoDenoiseKernel::denoise(noisy[2], {noisy[1], noisy[3], noisy[0], noisy[4]}, s);
    const double noise = test::psnr(noisy[2], clean[2]);
    const double reference = test::psnr(hqdn3d[2], clean[2]);
    const double denoised = test::psnr(ours, clean[2]);
    EXPECT_GT(reference, noise) << "hqdn3d helps";
    EXPECT_GE(denoised, reference + 1.0) << "noisy " << noise << " dB, hqdn3d " << reference << " dB";
}

class VideoDenoiseFootage : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    // A second of one flat colour (code values y/cb/cr) under moving noise, coded as a
    // camera codes it: 4:2:0, x264 at CRF 20, tagged with its matrix and range.
    QString noisyFlatField(const QString& name, int y, int cb, int cr, const QString& matrix, bool fullRange)
    {
        return fixtures.make(name, [&](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("color=c=black:s=320x180:r=30:d=1,format=yuv420p,lutyuv=y=%1:u=%2:v=%3,"
                                "noise=alls=12:allf=t")
                     .arg(y)
                     .arg(cb)
                     .arg(cr),
                 "-c:v",
                 "libx264",
                 "-preset",
                 "veryfast",
                 "-crf",
                 "20",
                 "-pix_fmt",
                 "yuv420p",
                 "-colorspace",
                 matrix,
                 "-color_primaries",
                 matrix,
                 "-color_trc",
                 matrix,
                 "-color_range",
                 fullRange ? "pc" : "tv",
                 out});
        });
    }

    // testsrc2 as it is, with ffmpeg's temporal noise of strength 20, and that
    // noise through ffmpeg's hqdn3d at its defaults; all kept losslessly.
    QString clip(const QString& name, const QString& filter)
    {
        return fixtures.make(QStringLiteral("denoise_%1_v1.mkv").arg(name), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=1", "-vf",
                                          QStringLiteral("format=yuv444p") + filter, "-c:v", "libx264", "-qp", "0",
                                          "-pix_fmt", "yuv444p", out});
        });
    }

    // A second of testsrc2 (moving detail) with temporal noise, coded as a camera
    // codes it: 4:2:0, x264 at CRF 20, tagged with its matrix.
    QString cameraClip(const QString& matrix)
    {
        return fixtures.make(QStringLiteral("denoise_camera_%1_v1.mp4").arg(matrix), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",
                                          "lavfi",
                                          "-i",
                                          "testsrc2=size=320x180:rate=30:duration=1,noise=alls=16:allf=t",
                                          "-c:v",
                                          "libx264",
                                          "-preset",
                                          "veryfast",
                                          "-crf",
                                          "20",
                                          "-pix_fmt",
                                          "yuv420p",
                                          "-colorspace",
                                          matrix,
                                          "-color_primaries",
                                          matrix,
                                          "-color_trc",
                                          matrix,
                                          "-color_range",
                                          "tv",
                                          out});
        });
    }

    static Timeline timeline(const QString& assetID, const std::optional<Effect>& effect)
    {
        Clip c;
        c.id = QStringLiteral("c");
        c.assetId = assetID;
        c.type = NLEClipType::video;
        c.durationFrames = 30;
        c.sourceOutFrame = 30;
        if (effect)
            c.editDetails().effects = {*effect};
        Timeline t;
        t.frameRate = 30;
        t.primaryStoryline = {c};
        return t;
    }

    // The effect the panel writes for `settings`.
    static Effect denoiseEffect(const VideoDenoiseSettings& settings)
    {
        Effect e;
        e.type = EffectTypeName::videoDenoise;
        e.parameters = {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*settings.toJson()))},
                        {QStringLiteral("lumaAmount"), CodableValue(settings.lumaAmount)},
                        {QStringLiteral("chromaAmount"), CodableValue(settings.chromaAmount)}};
        return e;
    }

    static MediaAsset asset(const QString& id, const QString& path)
    {
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        a.frameRate = 30;
        a.width = 320;
        a.height = 180;
        return a;
    }
};

// Frames of testsrc2 with ffmpeg's temporal noise, denoised through the picture
// path, come at least 1 dB nearer the clean frames than ffmpeg's hqdn3d gets them.
TEST_F(VideoDenoiseFootage, BeatsHqdn3dOnNoisyTestCardsByADecibel)
{
    const QString clean = clip(QStringLiteral("clean"), {});
    const QString noisy = clip(QStringLiteral("noisy"), QStringLiteral(",noise=alls=20:allf=t"));
    const QString hqdn3d = clip(QStringLiteral("hqdn3d"), QStringLiteral(",noise=alls=20:allf=t,hqdn3d"));
    ASSERT_FALSE(clean.isEmpty() || noisy.isEmpty() || hqdn3d.isEmpty());
    const QHash<QString, MediaAsset> assets{{QStringLiteral("C"), asset(QStringLiteral("C"), clean)},
                                            {QStringLiteral("N"), asset(QStringLiteral("N"), noisy)},
                                            {QStringLiteral("H"), asset(QStringLiteral("H"), hqdn3d)}};
    VideoDenoiseSettings s;
    s.enabled = true;
    s.lumaAmount = 0.8; // what the analysis suggests for a floor this high
    s.chromaAmount = 0.96;
    s.temporalFrames = 5;
    const Effect e = denoiseEffect(s);
    TimelinePictures truth(timeline(QStringLiteral("C"), std::nullopt), assets);
    TimelinePictures raw(timeline(QStringLiteral("N"), std::nullopt), assets);
    TimelinePictures theirs(timeline(QStringLiteral("H"), std::nullopt), assets);
    TimelinePictures ours(timeline(QStringLiteral("N"), e), assets);
    double noise = 0, reference = 0, denoised = 0;
    const QList<qint64> frames{3, 8, 14, 20, 26};
    for (qint64 n : frames) {
        const QImage clear = truth.frame(n);
        noise += test::psnr(raw.frame(n), clear) / frames.size();
        reference += test::psnr(theirs.frame(n), clear) / frames.size();
        denoised += test::psnr(ours.frame(n), clear) / frames.size();
    }
    EXPECT_GT(reference, noise) << "hqdn3d helps";
    EXPECT_GE(denoised, reference + 1.0) << "noisy " << noise << " dB, hqdn3d " << reference << " dB";
    // Switched off, the effect draws the picture as it is.
    s.enabled = false;
    EXPECT_EQ(TimelinePictures(timeline(QStringLiteral("N"), denoiseEffect(s)), assets).frame(8), raw.frame(8));
}

// Noise on a flat, saturated colour runs past what RGB holds (pure red sits at
// R 255 already): a denoiser averaging the clipped RGB pulls the colour towards
// grey (by over three levels of Cr here, over five on a noisier card). Denoised
// from the file's own code values, the field keeps them within 1.25 levels in either
// matrix, while its noise goes: what is left is the noise left in the picture,
// clipped by its RGB on the way out.
TEST_F(VideoDenoiseFootage, FlatSaturatedFieldsKeepTheirCodeValues)
{
    struct Case {
        const char* matrix; ///< ffmpeg's tag
        double kr, kb;
        int y, cb, cr;
    };
    const Case cases[] = {
        {"bt709", 0.2126, 0.0722, 63, 102, 240}, // red
        {"smpte170m", 0.299, 0.114, 81, 90, 240}, // red
        {"bt709", 0.2126, 0.0722, 32, 240, 118}, // blue
        {"smpte170m", 0.299, 0.114, 145, 54, 34}, // green
    };
    for (const Case& c : cases) {
        const QString tag = QString::fromLatin1(c.matrix);
        const QString name = QStringLiteral("denoise_flat_%1_%2_%3_%4_v1.mp4").arg(tag).arg(c.y).arg(c.cb).arg(c.cr);
        const QString clip = noisyFlatField(name, c.y, c.cb, c.cr, tag, false);
        ASSERT_FALSE(clip.isEmpty()) << c.matrix;
        const QHash<QString, MediaAsset> assets{{QStringLiteral("F"), asset(QStringLiteral("F"), clip)}};
        VideoDenoiseSettings s;
        s.enabled = true;
        s.lumaAmount = 0.8;
        s.chromaAmount = 0.96;
        s.temporalFrames = 5;
        TimelinePictures ours(timeline(QStringLiteral("F"), denoiseEffect(s)), assets);
        TimelinePictures plain(timeline(QStringLiteral("F"), std::nullopt), assets);
        // The mean code values of the picture's middle (RGB back to video-range
        // Y'CbCr by the file's matrix) and the spread of its luma.
        const double kg = 1.0 - c.kr - c.kb;
        struct Measure {
            double y = 0, cb = 0, cr = 0, spread = 0;
        };
        const auto measure = [&](const QImage& picture) {
            Measure m;
            double squares = 0;
            int count = 0;
            for (int row = 40; row < 140; ++row)
                for (int x = 60; x < 260; ++x) {
                    const QRgb p = picture.pixel(x, row);
                    const double r = qRed(p) / 255.0, g = qGreen(p) / 255.0, b = qBlue(p) / 255.0;
                    const double luma = c.kr * r + kg * g + c.kb * b;
                    const double y = 16 + 219 * luma;
                    m.y += y;
                    squares += y * y;
                    m.cb += 128 + 224 * (b - luma) / (2 * (1 - c.kb));
                    m.cr += 128 + 224 * (r - luma) / (2 * (1 - c.kr));
                    ++count;
                }
            m.y /= count;
            m.cb /= count;
            m.cr /= count;
            m.spread = std::sqrt(std::max(0.0, squares / count - m.y * m.y));
            return m;
        };
        for (const qint64 n : {qint64(4), qint64(15), qint64(25)}) {
            const Measure denoised = measure(ours.frame(n));
            const Measure noisy = measure(plain.frame(n));
            EXPECT_NEAR(denoised.y, c.y, 1.25) << c.matrix << " " << c.y << " frame " << n;
            EXPECT_NEAR(denoised.cb, c.cb, 1.25) << c.matrix << " " << c.y << " frame " << n;
            EXPECT_NEAR(denoised.cr, c.cr, 1.25) << c.matrix << " " << c.y << " frame " << n;
            EXPECT_LT(denoised.spread, noisy.spread / 2)
                << c.matrix << " " << c.y << " frame " << n << ": the noise goes";
        }
    }
}

// Exported, a denoised flat field keeps its code values within half a level on
// average in every plane, in either matrix (the export writes BT.709, a BT.601
// field's values taken there by the map between the matrices): the encoder is handed
// the values the denoiser made, not its RGB, whose clamp cuts off the noise left on
// a saturated colour. The noise itself goes.
TEST_F(VideoDenoiseFootage, ExportedFlatSaturatedFieldsKeepTheirCodeValuesWithinHalfALevel)
{
    struct Case {
        const char* matrix; ///< ffmpeg's tag
        double kr, kb;
        int y, cb, cr;
        bool fullRange = false;
    };
    const Case cases[] = {
        {"bt709", 0.2126, 0.0722, 63, 102, 240}, // red
        {"bt709", 0.2126, 0.0722, 32, 240, 118}, // blue
        {"bt709", 0.2126, 0.0722, 173, 42, 26}, // green
        {"smpte170m", 0.299, 0.114, 81, 90, 240}, // red
        {"smpte170m", 0.299, 0.114, 145, 54, 34}, // green
        {"smpte170m", 0.299, 0.114, 210, 16, 146}, // yellow
        {"bt709", 0.2126, 0.0722, 54, 99, 240, true}, // red, as phones code it at full range
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.matrix) + " " + std::to_string(c.y) + "/" + std::to_string(c.cb) + "/"
                     + std::to_string(c.cr));
        const QString tag = QString::fromLatin1(c.matrix);
        const QString name = QStringLiteral("denoise_flat_%1_%2_%3_%4%5_v1.mp4")
                                 .arg(tag)
                                 .arg(c.y)
                                 .arg(c.cb)
                                 .arg(c.cr)
                                 .arg(c.fullRange ? "_pc" : "");
        const QString clip = noisyFlatField(name, c.y, c.cb, c.cr, tag, c.fullRange);
        ASSERT_FALSE(clip.isEmpty());
        // The clean field's values in BT.709: through the R'G'B' it stands for, unclamped.
        const double black = c.fullRange ? 0 : 16, lumaLevels = c.fullRange ? 255 : 219,
                     chromaLevels = c.fullRange ? 255 : 224;
        const double yn = (c.y - black) / lumaLevels, pb = (c.cb - 128) / chromaLevels,
                     pr = (c.cr - 128) / chromaLevels;
        const double r = yn + 2 * (1 - c.kr) * pr, b = yn + 2 * (1 - c.kb) * pb;
        const double g = (yn - c.kr * r - c.kb * b) / (1 - c.kr - c.kb);
        const double y709 = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double clean[3] = {16 + 219 * y709, 128 + 224 * (b - y709) / (2 * (1 - 0.0722)),
                                 128 + 224 * (r - y709) / (2 * (1 - 0.2126))};
        VideoDenoiseSettings s;
        s.enabled = true;
        s.lumaAmount = 0.8;
        s.chromaAmount = 0.96;
        s.temporalFrames = 5;
        const QHash<QString, MediaAsset> assets{{QStringLiteral("F"), asset(QStringLiteral("F"), clip)}};
        const QString denoised = dir.filePath(QFileInfo(name).fileName());
        // Drawn for anything but an encoder, a picture files nothing; the export
        // takes what each of its frames filed.
        const int held = CodedPictures::held();
        EXPECT_FALSE(TimelinePictures(timeline(QStringLiteral("F"), denoiseEffect(s)), assets).frame(12).isNull());
        EXPECT_EQ(CodedPictures::held(), held);
        const auto failure =
            test::exportPictures(timeline(QStringLiteral("F"), denoiseEffect(s)), assets, QSize(320, 180), denoised);
        ASSERT_FALSE(failure) << failure->toStdString();
        EXPECT_EQ(CodedPictures::held(), held);
        const char* keys[3] = {"YAVG", "UAVG", "VAVG"};
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_NEAR(test::signalstatsMean(denoised, keys[plane]), clean[plane], 0.5) << keys[plane];
        // The noise went: the luma's spread across the field (its lowest and highest
        // tenth apart) is a fraction of the noisy clip's.
        EXPECT_LT(test::signalstatsMean(denoised, "YHIGH") - test::signalstatsMean(denoised, "YLOW"),
                  (test::signalstatsMean(clip, "YHIGH") - test::signalstatsMean(clip, "YLOW")) / 2);
    }
}

// A clip drawn frame after frame decodes each source frame once, though every frame
// also shows its neighbours to the denoiser: the picture decoded as the next frame's
// neighbour is the one drawn there. Each frame comes out as it does drawn alone by a
// renderer that has decoded and denoised nothing before, so what was shared between
// frames changed nothing.
TEST_F(VideoDenoiseFootage, FramesDrawnInTurnDecodeEachSourceFrameOnceAndMatchFramesDrawnAlone)
{
    const QString noisy = clip(QStringLiteral("noisy"), QStringLiteral(",noise=alls=20:allf=t"));
    ASSERT_FALSE(noisy.isEmpty());
    const QHash<QString, MediaAsset> assets{{QStringLiteral("N"), asset(QStringLiteral("N"), noisy)}};
    for (const int temporalFrames : {3, 5}) {
        VideoDenoiseSettings s;
        s.enabled = true;
        s.temporalFrames = temporalFrames;
        const Effect e = denoiseEffect(s);
        RenderGraphBuilder::Request request;
        request.projectSize = QSize(320, 180);
        const auto graph = std::make_shared<const RenderGraph>(
            RenderGraphBuilder::build(timeline(QStringLiteral("N"), e), assets, request));
        RenderGraphRenderer inTurn(graph, request.projectSize);
        QList<QImage> drawn;
        const qint64 frames = 12, warm = 4;
        qint64 decodedWarm = 0;
        for (qint64 n = 0; n < frames; ++n) {
            drawn.append(inTurn.renderFrame(n));
            if (n == warm - 1)
                decodedWarm = inTurn.picturesDecoded();
        }
        // Past the first frames (and the seek to the file's start), each frame decodes
        // the one neighbour the frame before did not.
        EXPECT_LE(inTurn.picturesDecoded() - decodedWarm, frames - warm) << temporalFrames << " frames averaged";
        for (const qint64 n : {qint64(0), qint64(1), qint64(6), frames - 1}) {
            RenderGraphRenderer alone(graph, request.projectSize);
            const QImage reference = alone.renderFrame(n);
            ASSERT_FALSE(reference.isNull());
            EXPECT_TRUE(drawn[n] == reference) << "frame " << n << ", " << temporalFrames << " frames averaged";
        }
        EXPECT_LT(test::psnr(drawn[6], TimelinePictures(timeline(QStringLiteral("N"), std::nullopt), assets).frame(6)),
                  45)
            << "the filter works";
    }
}

// A denoised clip reads its file through one decoder, from its first frame or from
// any frame drawn alone: the drawn picture comes from the decoder its neighbours come
// from, in order with them, rather than from a second one that would decode ahead of
// it and then lie idle.
TEST_F(VideoDenoiseFootage, PicturesAndTheirNeighboursComeThroughOneDecoder)
{
    const QString noisy = clip(QStringLiteral("noisy"), QStringLiteral(",noise=alls=20:allf=t"));
    ASSERT_FALSE(noisy.isEmpty());
    const QHash<QString, MediaAsset> assets{{QStringLiteral("N"), asset(QStringLiteral("N"), noisy)}};
    VideoDenoiseSettings s;
    s.enabled = true;
    s.temporalFrames = 5;
    const Effect e = denoiseEffect(s);
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(timeline(QStringLiteral("N"), e), assets, request));
    struct Case {
        qint64 first, last; ///< the frames drawn in turn by a fresh renderer
    };
    for (const Case c : {Case{0, 5}, Case{6, 6}, Case{12, 14}}) {
        const MediaOpenCount opens;
        RenderGraphRenderer renderer(graph, request.projectSize);
        for (qint64 n = c.first; n <= c.last; ++n)
            ASSERT_FALSE(renderer.renderFrame(n).isNull()) << n;
        EXPECT_EQ(opens.of(noisy), 1) << "frames " << c.first << " to " << c.last;
        // Each source frame from the file's start (its one key frame) to the last
        // neighbour once, and the one after it, read to see where the last ends.
        EXPECT_LE(renderer.picturesDecoded(), c.last + 4) << "frames " << c.first << " to " << c.last;
    }
}

// "Show in viewer" draws what the filter takes out, amplified round mid grey, in
// the viewer only: the export draws the denoised picture as without it.
TEST_F(VideoDenoiseFootage, TheNoiseMapShowsInTheViewerOnly)
{
    const QString noisy = clip(QStringLiteral("noisy"), QStringLiteral(",noise=alls=20:allf=t"));
    ASSERT_FALSE(noisy.isEmpty());
    const QHash<QString, MediaAsset> assets{{QStringLiteral("N"), asset(QStringLiteral("N"), noisy)}};
    VideoDenoiseSettings s;
    s.enabled = true;
    const QImage denoised = TimelinePictures(timeline(QStringLiteral("N"), denoiseEffect(s)), assets).frame(8);
    s.showNoiseMap = true;
    const Timeline mapped = timeline(QStringLiteral("N"), denoiseEffect(s));
    EXPECT_EQ(TimelinePictures(mapped, assets).frame(8), denoised) << "the export never draws the map";
    const QImage map = TimelinePictures(mapped, assets, {320, 180}, false, true).frame(8);
    map.save(test::buildDir() + QStringLiteral("/ui-gallery/viewer-noise-map.png"));
    double mean = 0, spread = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            mean += qGray(map.pixel(x, y));
    mean /= double(map.width() * map.height());
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            spread += std::abs(qGray(map.pixel(x, y)) - mean);
    spread /= double(map.width() * map.height());
    EXPECT_NEAR(mean, 128, 12) << "noise round mid grey";
    EXPECT_GT(spread, 4) << "the removed noise shows";
    EXPECT_LT(test::psnr(map, denoised), 15);
}

// A clip denoised from its code values draws without converting its pictures to
// RGB, and every picture that is read as RGB on the way comes exactly as decoded:
// the clip without the denoiser, with one switched off in its settings or at no
// strength (its picture passes through), a grade after the denoiser (it grades the
// denoised picture), the viewer's noise map (drawn from the decoded picture).
TEST_F(VideoDenoiseFootage, PicturesDrawnFromCodeValuesAloneAreNotConvertedAndTheOthersComeAsDecoded)
{
    for (const QString& matrix : {QStringLiteral("bt709"), QStringLiteral("smpte170m")}) {
        SCOPED_TRACE(matrix.toStdString());
        const QString camera = cameraClip(matrix);
        ASSERT_FALSE(camera.isEmpty());
        const QHash<QString, MediaAsset> assets{{QStringLiteral("C"), asset(QStringLiteral("C"), camera)}};
        const QList<qint64> frames{0, 1, 2, 9, 17, 29};
        TimelinePictures plain(timeline(QStringLiteral("C"), std::nullopt), assets);
        QList<QImage> decoded;
        for (const qint64 n : frames)
            decoded.append(plain.frame(n));

        VideoDenoiseSettings s;
        s.enabled = true;
        s.lumaAmount = 0.8;
        s.chromaAmount = 0.9;
        const qint64 madeBefore = DecodedCodeValues::conversionsMade();
        TimelinePictures denoising(timeline(QStringLiteral("C"), denoiseEffect(s)), assets);
        QList<QImage> denoised;
        for (const qint64 n : frames)
            denoised.append(denoising.frame(n));
        EXPECT_EQ(DecodedCodeValues::conversionsMade(), madeBefore) << "no picture was converted to RGB";
        EXPECT_LT(test::psnr(denoised[3], decoded[3]), 45) << "the filter works";

        Effect grade;
        grade.type = EffectTypeName::colorGrade;
        grade.parameters = {{QStringLiteral("exposure"), CodableValue(30.0)}};
        Timeline graded = timeline(QStringLiteral("C"), denoiseEffect(s));
        graded.primaryStoryline[0].editDetails().effects.append(grade);
        TimelinePictures gradedPictures(graded, assets);
        VideoDenoiseSettings off = s;
        off.enabled = false;
        VideoDenoiseSettings none = s;
        none.lumaAmount = 0;
        none.chromaAmount = 0;
        TimelinePictures switchedOff(timeline(QStringLiteral("C"), denoiseEffect(off)), assets);
        TimelinePictures noStrength(timeline(QStringLiteral("C"), denoiseEffect(none)), assets);
        VideoDenoiseSettings mapped = s;
        mapped.showNoiseMap = true;
        TimelinePictures viewer(timeline(QStringLiteral("C"), denoiseEffect(s)), assets, {320, 180}, false, true);
        TimelinePictures viewerMap(timeline(QStringLiteral("C"), denoiseEffect(mapped)), assets, {320, 180}, false,
                                   true);
        const qint64 madeThen = DecodedCodeValues::conversionsMade();
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const qint64 n = frames[i];
            SCOPED_TRACE(n);
            EXPECT_TRUE(gradedPictures.frame(n) == ColorGradeProcessor::applyGrade(denoised[i], grade));
            EXPECT_TRUE(switchedOff.frame(n) == decoded[i]);
            EXPECT_TRUE(noStrength.frame(n) == decoded[i]);
            const QImage shown = viewer.frame(n);
            EXPECT_TRUE(shown == denoised[i]) << "the viewer draws what the export does";
            EXPECT_TRUE(viewerMap.frame(n) == VideoDenoiseKernel::noiseMap(decoded[i], shown));
        }
        EXPECT_GT(DecodedCodeValues::conversionsMade(), madeThen) << "pictures read as RGB came unconverted";

        // A mosaic's cells draw their clips' decoded pictures as they are.
        Effect cells;
        cells.type = EffectTypeName::mosaicLayout;
        cells.parameters = {{QStringLiteral("cellsJSON"),
                             CodableValue(QStringLiteral("[{\"id\":\"m\",\"x\":0,\"y\":0,\"w\":1,\"h\":1,"
                                                         "\"borderWidth\":0,\"cornerRadius\":0}]"))}};
        Timeline tiled = timeline(QStringLiteral("C"), cells);
        TimelinePictures tiles(tiled, assets);
        tiled.primaryStoryline[0].editDetails().effects.append(denoiseEffect(s));
        TimelinePictures denoisedTiles(tiled, assets);
        for (const qint64 n : {qint64(2), qint64(9)})
            EXPECT_TRUE(denoisedTiles.frame(n) == tiles.frame(n)) << "mosaic frame " << n;
    }
}

} // namespace
} // namespace oryn
