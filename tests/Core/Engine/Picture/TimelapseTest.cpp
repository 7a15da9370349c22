// A timelapse drawn: its speed, ramps, reverse and freeze through the clip's time
// map, its motion blur against ffmpeg's tmix and its deflicker against ffmpeg's
// deflicker on the same frames.
#include "Core/Engine/ClipTimeMap.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Models/MediaAsset.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

Clip timelapseClip(double speed, qint64 duration, QMap<QString, CodableValue> parameters)
{
    Clip c = test::clipAt("c", 0, duration);
    c.assetId = QStringLiteral("s");
    c.sourceOutFrame = duration;
    c.editDetails().speed = speed;
    Effect e;
    e.id = QStringLiteral("lapse");
    e.type = QStringLiteral("timelapse");
    e.parameters = std::move(parameters);
    c.editDetails().effects.append(e);
    return c;
}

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
    const auto mode = [](const char* m) {
        return QMap<QString, CodableValue>{{QStringLiteral("mode"), CodableValue(QString::fromUtf8(m))},
                                           {QStringLiteral("rampInSeconds"), CodableValue(1.0)}};
    };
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
    EXPECT_EQ(blur(10, 0.3), 3);
    EXPECT_EQ(blur(600, 1.0), ClipTimeMap::kMaxBlurFrames);
    EXPECT_EQ(blur(4, std::nan("")), 1);
}

TEST(Timelapse, MotionBlurAveragesTheSkippedFramesAsFfmpegTmix)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QSize size(160, 90);
    const QString source = fixtures.make(QStringLiteral("timelapse_testsrc2_160x90_4s_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30:d=4", "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(source.isEmpty());
    const QList<QImage> mixed = test::ffmpegFrames(source, size, QStringLiteral("tmix=frames=4"));
    ASSERT_GE(mixed.size(), 100);
    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(source, size, 120)}};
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
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "color=c=gray:s=64x36:r=30:d=1,format=gray,"
                                      "geq=lum='(100+40*sin(X/5)*cos(Y/4))*(1+0.1*sin(N*1.7))'",
                                      "-c:v", "ffv1", "-pix_fmt", "gray", out});
    });
    ASSERT_FALSE(source.isEmpty());
    const QList<QImage> reference = test::ffmpegFrames(source, size, QStringLiteral("deflicker=size=5:mode=am"));
    ASSERT_GE(reference.size(), 25);
    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(source, size, 30)}};
    const Clip clip = timelapseClip(1, 30,
                                    {{QStringLiteral("deflickerEnabled"), CodableValue(true)},
                                     {QStringLiteral("deflickerStrength"), CodableValue(1.0)}});
    test::TimelinePictures pictures(test::timelineOf({clip}), assets, size);
    for (qint64 f = 0; f + 5 < 30; ++f) {
        const QImage drawn = pictures.frame(f).convertToFormat(QImage::Format_RGB32);
        int worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                worst = std::max(worst, std::abs(qGray(drawn.pixel(x, y)) - qGray(reference[f].pixel(x, y))));
        EXPECT_LE(worst, 1) << "frame " << f;
    }
}

} // namespace
} // namespace oryn
