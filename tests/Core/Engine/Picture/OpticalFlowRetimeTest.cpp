// Frames made between source frames: optical flow rebuilds dropped frames of a pan
// as well as ffmpeg's motion-compensated interpolation, and media at another rate
// than the timeline's picks its frames as ffmpeg's fps filter does.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

const QSize kSize(160, 90);

// A pan across a test card, lossless, at `rate`.
QString pan(MediaFixtures& fixtures, int rate)
{
    return fixtures.make(QStringLiteral("flow_pan_%1fps_v1.mkv").arg(rate), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", QStringLiteral("testsrc2=s=320x90:r=%1:d=2,crop=w=160:h=90:x='t*80':y=0").arg(rate),
             "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
}

// A pan that moves by whole pixels at 25 and at 30 fps (150 pixels a second: 6 a
// frame at 25, 5 at 30), so each rate's frames lie on one straight motion. It is
// cropped in RGB: cropped in 4:2:0 (what the test card would otherwise be drawn
// in) its edge rounds to even pixels, and the 30 fps reference then steps 4 and 6
// pixels in turn, marking down an interpolation that moves evenly.
QString evenPan(MediaFixtures& fixtures, int rate)
{
    return fixtures.make(QStringLiteral("flow_even_pan_%1fps_v2.mkv").arg(rate), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             QStringLiteral("testsrc2=s=480x90:r=%1:d=2,format=rgb24,crop=w=160:h=90:x='round(t*150)':y=0").arg(rate),
             "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
}

MediaAsset assetOf(const QString& path, double rate, qint64 frames)
{
    MediaAsset asset;
    asset.id = QStringLiteral("s");
    asset.filePath = path;
    asset.frameRate = rate;
    asset.durationFrames = frames;
    asset.width = kSize.width();
    asset.height = kSize.height();
    return asset;
}

Clip clipWith(RetimeQuality quality, qint64 duration)
{
    Clip c = test::clipAt("c", 0, duration);
    c.assetId = QStringLiteral("s");
    c.sourceOutFrame = duration;
    ClipRetimingSettings settings;
    settings.quality = quality;
    Effect e;
    e.id = QStringLiteral("retime");
    e.type = EffectTypeName::videoRetime;
    e.parameters.insert(QStringLiteral("settingsJSON"), QString::fromUtf8(encodeValue(settings).value_or("{}")));
    c.editDetails().effects.append(e);
    return c;
}

TEST(OpticalFlowRetime, RebuildsDroppedFramesAsWellAsFfmpegMotionInterpolation)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString full = pan(fixtures, 30);
    ASSERT_FALSE(full.isEmpty());
    // Every other frame dropped: the same pan at 15 fps.
    const QString halved = fixtures.make(QStringLiteral("flow_pan_halved_v1.mkv"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-i", full, "-vf", "select='not(mod(n\\,2))',setpts=N/15/TB", "-r", "15", "-c:v",
                                      "ffv1", "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(halved.isEmpty());
    const QList<QImage> original = test::ffmpegFrames(full, kSize);
    const QList<QImage> minterpolated =
        test::ffmpegFrames(halved, kSize, QStringLiteral("minterpolate=fps=30:mi_mode=mci"));
    ASSERT_EQ(original.size(), 60);
    ASSERT_GE(minterpolated.size(), 57);

    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(halved, 15, 30)}};
    test::TimelinePictures flow(test::timelineOf({clipWith(RetimeQuality::optical, 60)}), assets, kSize);
    Clip blendedClip = clipWith(RetimeQuality::optical, 60);
    blendedClip.editDetails().effects.clear();
    blendedClip.editDetails().retimerQuality = RetimerQuality::frameBlend;
    test::TimelinePictures blended(test::timelineOf({blendedClip}), assets, kSize);

    double ours = 0, theirs = 0, mixed = 0;
    int count = 0;
    for (qint64 f = 1; f <= 55; f += 2) {
        const ShownSourceFrames shown = flow.graph().clips.value(QStringLiteral("c")).time.shownAt(f);
        ASSERT_NEAR(shown.weight, 0.5, 1e-6) << "frame " << f << " lies between two kept frames";
        const QImage dropped = original[f];
        ours += test::psnr(flow.frame(f).convertToFormat(QImage::Format_RGB32), dropped);
        theirs += test::psnr(minterpolated[f], dropped);
        mixed += test::psnr(blended.frame(f).convertToFormat(QImage::Format_RGB32), dropped);
        ++count;
    }
    ours /= count;
    theirs /= count;
    mixed /= count;
    EXPECT_GE(ours, theirs - 1.0) << "ffmpeg minterpolate: " << theirs << " dB";
    EXPECT_GT(ours, mixed + 1.0) << "blending: " << mixed << " dB";
    // The kept frames are shown as they are.
    EXPECT_GE(test::psnr(flow.frame(10).convertToFormat(QImage::Format_RGB32), original[10]), 45.0);
}

TEST(OpticalFlowRetime, MediaAtAnotherRatePicksTheFramesFfmpegsFpsFilterPicks)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source = pan(fixtures, 25);
    ASSERT_FALSE(source.isEmpty());
    const QList<QImage> resampled = test::ffmpegFrames(source, kSize, QStringLiteral("fps=30"));
    ASSERT_GE(resampled.size(), 58);
    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(source, 25, 50)}};
    test::TimelinePictures nearest(test::timelineOf({clipWith(RetimeQuality::nearestFrame, 58)}), assets, kSize);
    for (qint64 f = 0; f < 58; ++f)
        EXPECT_GE(test::psnr(nearest.frame(f).convertToFormat(QImage::Format_RGB32), resampled[f]), 45.0)
            << "frame " << f;
}

// A 25 fps pan on a 30 fps timeline, made by flow, against the same pan made at
// 30 fps: as close as ffmpeg's motion-compensated interpolation gets.
TEST(OpticalFlowRetime, MediaAtAnotherRateIsInterpolatedAsWellAsFfmpegMotionInterpolation)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source = evenPan(fixtures, 25);
    const QString truth = evenPan(fixtures, 30);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_FALSE(truth.isEmpty());
    const QList<QImage> original = test::ffmpegFrames(truth, kSize);
    const QList<QImage> minterpolated =
        test::ffmpegFrames(source, kSize, QStringLiteral("minterpolate=fps=30:mi_mode=mci"));
    ASSERT_EQ(original.size(), 60);
    ASSERT_GE(minterpolated.size(), 58);
    const QHash<QString, MediaAsset> assets{{QStringLiteral("s"), assetOf(source, 25, 50)}};
    test::TimelinePictures flow(test::timelineOf({clipWith(RetimeQuality::optical, 58)}), assets, kSize);
    double ours = 0, theirs = 0;
    int count = 0;
    for (qint64 f = 1; f < 58; ++f) {
        if (f % 6 == 0)
            continue; // a source frame itself
        ours += test::psnr(flow.frame(f).convertToFormat(QImage::Format_RGB32), original[f]);
        theirs += test::psnr(minterpolated[f], original[f]);
        ++count;
    }
    ours /= count;
    theirs /= count;
    EXPECT_GE(ours, theirs - 1.0) << "ffmpeg minterpolate: " << theirs << " dB, ours " << ours << " dB";
}

} // namespace
} // namespace oryn
