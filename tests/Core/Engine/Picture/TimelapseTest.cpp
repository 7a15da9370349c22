// A timelapse drawn: its speed, ramps, reverse and freeze through the clip's time
// map, its motion blur against ffmpeg's tmix and its deflicker against ffmpeg's
// deflicker on the same frames.
#include "Core/Engine/Analysis/StabilizationPassSource.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/StabilizationNode.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <random>

namespace oryn {
namespace {

using test::MediaFixtures;

// Builds a clip "c" that starts at frame 0 and carries a single timelapse effect. duration counts
// timeline frames, so a clip of 120 frames at speed 10 reaches across 1200 source frames. The
// asset id "s" has to stay the same as the one in assetOf and as the key of each test's asset
// table, or the clip finds no media.
Clip timelapseClip(double speed, qint64 duration, QMap<QString, CodableValue> parameters)
{
    Clip c = test::clipAt("c", 0, duration);
    c.assetId = QStringLiteral("s");
    // The source range is as long as the timeline range and is not multiplied by the speed. The
    // reverse case below still expects source frame 120 from a clip of 60 frames, so the time map
    // reaches past this value.
    c.sourceOutFrame = duration;
    c.editDetails().speed = speed;
    Effect e;
    e.id = QStringLiteral("lapse");
    e.type = EffectTypeName::timelapse;
    e.parameters = std::move(parameters);
    c.editDetails().effects.append(e);
    return c;
}

// Describes a fixture file under the id that timelapseClip refers to. The rate is fixed at 30
// because the fixtures here are made at 30 frames a second; one made at another rate would need
// its own value.
MediaAsset assetOf(const QString& path, QSize size, qint64 frames)
{
    MediaAsset asset;
    asset.id = QStringLiteral("s");
    asset.filePath = path;
    asset.frameRate = 30;
    asset.durationFrames = frames;
    asset.width = size.width();
    asset.height = size.height();
    return asset;
}

TEST(Timelapse, ModesAndRampsShapeTheTimeMap)
{
    // The one-second ramp is 30 frames at the rate of 30 given to the time map, which is where the
    // boundaries in the cases come from.
    const auto mode = [](const char* m) {
        return QMap<QString, CodableValue>{{QStringLiteral("mode"), CodableValue(QString::fromUtf8(m))},
                                           {QStringLiteral("rampInSeconds"), CodableValue(1.0)}};
    };
    // The expected frames follow from the 30-frame ramp. Frame 40 in Freeze + Speed is 10 frames
    // past the hold, so 10 × 10 = 100. Timelapse goes from speed 1 to 10 over the ramp, an average
    // of 5.5, so frame 30 stands at 30 × 5.5 = 165. Reverse starts at the far end, 60 × 2 = 120.
    struct Case {
        const char* name;
        Clip clip;
        double at;
        double source;
    } cases[] = {
        {"Freeze + Speed holds the first frame over the ramp-in", timelapseClip(10, 120, mode("Freeze + Speed")), 29,
         0},
        {"then runs at the multiplier", timelapseClip(10, 120, mode("Freeze + Speed")), 40, 100},
        {"Timelapse eases from normal speed over the ramp-in", timelapseClip(10, 120, mode("Timelapse")), 30, 30 * 5.5},
        {"Reverse Timelapse plays backwards",
         timelapseClip(2, 60, {{QStringLiteral("mode"), CodableValue(QStringLiteral("Reverse Timelapse"))}}), 0, 120},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ClipTimeMap::of(c.clip, 30).sourceFrameAt(c.at), c.source, 1e-9) << c.name;
    // Motion blur takes a share of each skipped interval, at most 16 frames.
    const auto blur = [](double speed, double amount) {
        return ClipTimeMap::of(timelapseClip(speed, 60,
                                             {{QStringLiteral("motionBlurEnabled"), CodableValue(true)},
                                              {QStringLiteral("motionBlurAmount"), CodableValue(amount)}}),
                               30)
            .blurFrames();
    };
    // At speed 10 each shown frame covers 10 source frames, and 0.3 of them is 3. Speed 600 would
    // ask for 600 frames and is held at the cap. An amount that is not a number falls back to one
    // frame, which means no averaging.
    EXPECT_EQ(blur(10, 0.3), 3);
    EXPECT_EQ(blur(600, 1.0), ClipTimeMap::kMaxBlurFrames);
    EXPECT_EQ(blur(4, std::nan("")), 1);
}

TEST(Timelapse, MotionBlurAveragesTheSkippedFramesAsFfmpegTmix)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QSize size(160, 90);
    // FFV1 is lossless, so ffmpeg and the engine start from the same pixels and a difference can
    // only come from the averaging.
    const QString source = fixtures.make(QStringLiteral("timelapse_testsrc2_160x90_4s_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30:d=4", "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(source.isEmpty());
    const QList<QImage> mixed = test::ffmpegFrames(source, size, QStringLiteral("tmix=frames=4"));
    // The last frame compared is f = 24, which reads mixed[4 × 24 + 3] = mixed[99], so 100 frames
    // are needed before indexing.
    ASSERT_GE(mixed.size(), 100);
    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(source, size, 120)}};
    // Speed 4 with the full amount averages 4 source frames, the same window as tmix=frames=4. The
    // 25 frames use 100 of the 120 source frames. Deflicker is switched off because it would
    // change the brightness, which tmix leaves alone.
    const Clip clip = timelapseClip(4, 25,
                                    {{QStringLiteral("motionBlurEnabled"), CodableValue(true)},
                                     {QStringLiteral("motionBlurAmount"), CodableValue(1.0)},
                                     {QStringLiteral("deflickerEnabled"), CodableValue(false)}});
    test::TimelinePictures pictures(test::timelineOf({clip}), assets, size);
    for (qint64 f = 0; f < 25; f += 4) // frames 4f … 4f + 3, tmix's frame 4f + 3
        EXPECT_GE(test::psnr(pictures.frame(f).convertToFormat(QImage::Format_RGB32), mixed[4 * f + 3]), 40.0)
            << "frame " << f;
}

TEST(Timelapse, DeflickerMatchesFfmpegDeflicker)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QSize size(64, 36);
    // Grey texture whose brightness flickers by ±10 % from frame to frame.
    const QString source = fixtures.make(QStringLiteral("timelapse_flicker_64x36_v1.mkv"), [](const QString& out) {
        // The luma stays between 60 × 0.9 = 54 and 140 × 1.1 = 154, so no pixel clips at black or
        // white and the flicker remains a pure scaling that can be undone.
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "color=c=gray:s=64x36:r=30:d=1,format=gray,"
                                      "geq=lum='(100+40*sin(X/5)*cos(Y/4))*(1+0.1*sin(N*1.7))'",
                                      "-c:v", "ffv1", "-pix_fmt", "gray", out});
    });
    ASSERT_FALSE(source.isEmpty());
    const QList<QImage> reference = test::ffmpegFrames(source, size, QStringLiteral("deflicker=size=5:mode=am"));
    ASSERT_GE(reference.size(), 25);
    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(source, size, 30)}};
    // Speed 1 maps timeline frame f to source frame f, so drawn frames and reference frames share
    // an index.
    const Clip clip = timelapseClip(1, 30,
                                    {{QStringLiteral("deflickerEnabled"), CodableValue(true)},
                                     {QStringLiteral("deflickerStrength"), CodableValue(1.0)}});
    test::TimelinePictures pictures(test::timelineOf({clip}), assets, size);
    // The last frame compared is 24, which the check for 25 reference frames covers. The final
    // five frames, one window's length, are left out.
    for (qint64 f = 0; f + 5 < 30; ++f) {
        const QImage drawn = pictures.frame(f).convertToFormat(QImage::Format_RGB32);
        // The largest error of a single pixel is kept instead of an average, so one wrong pixel
        // fails the frame. One grey level is allowed for rounding.
        int worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                worst = std::max(worst, std::abs(qGray(drawn.pixel(x, y)) - qGray(reference[f].pixel(x, y))));
        EXPECT_LE(worst, 1) << "frame " << f;
    }
}

// A camera panning 1 px a frame over a still texture while it shakes ±6 px
// from frame to frame: where each frame of the file looks.
QList<QPoint> shakyPan()
{
    // The path is computed once from a fixed seed and then shared. The clip generator and the test
    // both read it, so the test knows exactly where each frame looked.
    static const QList<QPoint> path = [] {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> shake(-6, 6);
        QList<QPoint> out;
        // With 120 frames x stays within 4 to 135 and y within 6 to 18. A 320×180 view therefore
        // ends at 455 by 198 at most and never leaves the 512×240 scene. A longer pan or a
        // stronger shake needs a larger scene, as QImage::copy fills what lies outside the image
        // with blank pixels.
        for (int n = 0; n < 120; ++n)
            out.append(QPoint(10 + n + shake(random), 12 + shake(random)));
        return out;
    }();
    return path;
}

// Cuts a 320×180 view out of one still scene for each point of shakyPan, writes the views as raw
// RGB and lets ffmpeg pack them losslessly. The test checks for an empty path before using the
// result.
QString shakyPanClip(MediaFixtures& fixtures)
{
    return fixtures.make(QStringLiteral("timelapse_shaky_pan_320x180_v1.mkv"), [](const QString& out) {
        std::mt19937 random(9);
        // Scaling 64×30 noise by 8 in both directions with smoothing gives soft blobs about 8 px
        // wide, a texture with detail all over for the motion measurement to hold on to.
        QImage noise(64, 30, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                const int v = int(random() % 256);
                noise.setPixel(x, y, qRgb(v, (v * 5) % 256, 255 - v));
            }
        const QImage scene = noise.scaled(512, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString raw = out + QStringLiteral(".rgb");
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (const QPoint& at : shakyPan()) {
            const QImage f = scene.copy(QRect(at, QSize(320, 180))).convertToFormat(QImage::Format_RGB888);
            // Rows are written one at a time with exactly 320 × 3 bytes, because rawvideo expects
            // packed pixels and a QImage row may carry padding at its end.
            for (int y = 0; y < 180; ++y)
                file.write(reinterpret_cast<const char*>(f.constScanLine(y)), 320 * 3);
        }
        // Closing flushes the buffered rows; ffmpeg would otherwise read a file that is cut short.
        file.close();
        // The result is kept in a variable so that the large raw file is removed whether or not
        // the encoding succeeds.
        const bool ok = MediaFixtures::ffmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "320x180", "-r", "30", "-i",
                                               raw, "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
        QFile::remove(raw);
        return ok;
    });
}

// A hyperlapse runs the stabiliser over the frames it shows: the pass measures
// every third frame of a 3× clip, and the shake between the shown frames goes
// while the pan stays.
TEST(Timelapse, AHyperlapseIsSteadiedOverTheFramesItShows)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = shakyPanClip(fixtures);
    ASSERT_FALSE(path.isEmpty());
    StabilizationPassSource source{path, 0, 4.0, {}};
    // Every third of the 120 frames leaves 40 measured ones, and 30 / 3 gives the track a rate of
    // 10 frames a second.
    source.frameStep = 3;
    StabilizationPasses& passes = StabilizationPasses::shared();
    const auto track = passes.measureHere(source);
    // Two levels are checked: that a result came back at all, and that the track it holds is not
    // null.
    ASSERT_TRUE(track && *track);
    ASSERT_EQ((*track)->motions.size(), 40);
    EXPECT_DOUBLE_EQ((*track)->frameRate, 10.0);
    const auto corrections = passes.corrections(*track, StabilizationNode::pathOf({}, (*track)->size));
    ASSERT_EQ(corrections->size(), 40);
    // The content's place in each shown frame, before and after its correction;
    // the shake is what is left once the pan's steady step is taken out.
    QList<QPointF> before, after;
    for (int k = 0; k < 40; ++k) {
        // Content moves against the camera. When the view has gone 30 px to the right, the content
        // lies at x = -30 in the picture, hence start minus current position. Index 3k picks the
        // file frame behind shown frame k.
        const QPointF content(shakyPan()[0] - shakyPan()[3 * k]);
        before.append(content);
        after.append(content + QPointF(corrections->at(k).x, corrections->at(k).y));
    }
    // Root mean square of the second difference, which is zero for a steady step: 0, -3, -6 gives
    // -6 + 6 + 0 = 0, while a single jolt 0, 6, 0 gives -12. The first two points have no second
    // difference, so the sum starts at 2 and is divided by size - 2.
    const auto shake = [](const QList<QPointF>& p) {
        double s = 0;
        for (qsizetype k = 2; k < p.size(); ++k) {
            const QPointF bend = p[k] - 2 * p[k - 1] + p[k - 2];
            s += QPointF::dotProduct(bend, bend);
        }
        return std::sqrt(s / double(p.size() - 2));
    };
    EXPECT_LE(shake(after), 0.4 * shake(before)) << shake(after) << " of " << shake(before);
    // The pan covers about 39 × 3 = 117 px. A stabiliser that pinned the picture in place would
    // pass the shake check above but fail this one.
    EXPECT_GT(std::abs(after.last().x() - after.first().x()), 60) << "the pan stays";

    // Drawn: the hyperlapse's frames are the steadied ones; a timelapse without
    // stabilisation draws the file's frames as they are.
    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(path, {320, 180}, 120)}};
    // Draws frame k of a fresh 3× clip that differs only in mode and in the stabilisation flag.
    // Deflicker is off so that brightness cannot account for a difference.
    const auto frameOf = [&](const char* mode, bool stabilise, qint64 k) {
        const Clip clip = timelapseClip(3, 40,
                                        {{QStringLiteral("mode"), CodableValue(QString::fromLatin1(mode))},
                                         {QStringLiteral("speedMultiplier"), CodableValue(3.0)},
                                         {QStringLiteral("stabilizationEnabled"), CodableValue(stabilise)},
                                         {QStringLiteral("deflickerEnabled"), CodableValue(false)}});
        test::TimelinePictures pictures(test::timelineOf({clip}), assets, {320, 180});
        return pictures.frame(k).convertToFormat(QImage::Format_RGB32);
    };
    const QList<QImage> file = test::ffmpegFrames(path, {320, 180});
    ASSERT_GE(file.size(), 120);
    // Timeline frame 20 at speed 3 shows file frame 60. Hyperlapse is steadied even with the flag
    // off, whereas Timelapse is steadied only when the flag is on.
    EXPECT_GE(test::psnr(frameOf("Timelapse", false, 20), file[60]), 40);
    EXPECT_LT(test::psnr(frameOf("Hyperlapse", false, 20), file[60]), 30);
    EXPECT_LT(test::psnr(frameOf("Timelapse", true, 20), file[60]), 30);
}

} // namespace
} // namespace oryn
