/*
 * Follows stabilisation from measured motion to drawn frames on clips whose camera path is known,
 * because the test itself made it. walk() is the shared truth: shakyClip cuts its frames along it,
 * and the tests compare measured motions, corrections and the panel's curve with it. A pass turns
 * a stretch of a file into a track of motions, path options turn the track into one correction per
 * frame, and the renderer applies these; ffmpeg's vidstab filters serve as an outside reference.
 * Passes are run through one process-wide object, so the fixture gives it an empty folder and
 * memory for each test and waits for running jobs before taking the folder away.
 */
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Picture/StabilizationNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Video/StabilizationSettings.h"
#include "Core/Store/Video/StabilizationStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Vision/RollingShutterKernel.h"
#include "Platform/Vision/StabilizationWarp.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::TimelinePictures;

// The ffmpeg calls that encode the raw frames repeat this size as the text "640x360", so the two
// must change together.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Room on each side of the scene, which makes it 720 by 440 pixels; the walk may use nearly all of
// it.
constexpr int kMargin = 40;
// Three seconds at 30 frames a second, which is why the tests pass kFrames / 30.0 as the length to
// measure.
constexpr int kFrames = 90;
constexpr double kWalkRms = 8.0;

// The camera's random walk: integer offsets into the larger picture, 8 px RMS
// about their mean on each axis, kept inside the margin.
const QList<QPoint>& walk()
{
    // Built once, on the first call, from a fixed seed, so the clip maker and the checks see one
    // and the same path. The clip's file name says nothing of the seed or the steps, so a file
    // kept from an earlier run would still hold the old path after a change here.
    static const QList<QPoint> path = [] {
        std::mt19937 random(11);
        std::normal_distribution<double> step(0, 1);
        QList<double> xs, ys;
        double x = 0, y = 0;
        for (int i = 0; i < kFrames; ++i) {
            xs.append(x += step(random));
            ys.append(y += step(random));
        }
        // Moves the values to a mean of 0 and scales them to the wanted RMS: if the raw walk has
        // an RMS of 4, the factor is 8 / 4 = 2, and a value 3 above the mean becomes 6 pixels. The
        // clamp to ±38 then keeps the crop inside the scene, since 40 + 38 + 640 = 718 is less
        // than 720. Clamping and rounding come after the scaling, so the final RMS is only close
        // to 8.
        const auto normalised = [](QList<double>& v) {
            const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
            double sq = 0;
            for (double& e : v)
                sq += (e - mean) * (e - mean);
            const double scale = kWalkRms / std::sqrt(sq / double(v.size()));
            for (double& e : v)
                e = std::clamp((e - mean) * scale, -double(kMargin - 2), double(kMargin - 2));
        };
        normalised(xs);
        normalised(ys);
        QList<QPoint> out;
        for (int i = 0; i < kFrames; ++i)
            out.append(QPoint(int(std::lround(xs[i])), int(std::lround(ys[i]))));
        return out;
    }();
    return path;
}

// A smooth random texture, textured every way: a scene on which libvidstab
// measures every field well, so ours and ffmpeg's see the same motions.
QImage textureScene(QSize size)
{
    std::mt19937 random(5);
    // One noise pixel for each 8 by 8 block, so a 720 by 440 scene starts as 90 by 55 and the
    // smooth scaling spreads each value into a soft blob. A side under 8 pixels would leave no
    // noise at all.
    QImage noise(size.width() / 8, size.height() / 8, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            const int v = int(random() % 256);
            // The three channels are tied to one random value but run differently: 100 gives red
            // 100, green 700 mod 256 = 188 and blue 155.
            noise.setPixel(x, y, qRgb(v, (v * 7) % 256, 255 - v));
        }
    return noise.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A still of testsrc2 (its own moving band would be motion the camera did not
// make), or of a smooth texture, seen through a camera that shakes along the walk.
QString shakyClip(MediaFixtures& fixtures, bool testPattern = true)
{
    // The two pictures need separate names, since both variants are made through the same fixtures
    // object and several tests ask for one or the other.
    const QString name = testPattern ? QStringLiteral("stabilization_shaky_testsrc2_640_v3.mp4")
                                     : QStringLiteral("stabilization_shaky_texture_640_v1.mp4");
    return fixtures.make(name, [testPattern](const QString& out) {
        const QSize big(kWidth + 2 * kMargin, kHeight + 2 * kMargin);
        QImage scene = textureScene(big);
        if (testPattern) {
            // The still passes through a headerless rgb24 file, three bytes a pixel with no
            // padding, so its size can be checked exactly: 720 × 440 × 3 = 950400 bytes.
            const QString sceneFile = out + QStringLiteral(".scene.rgb");
            if (!MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                        QStringLiteral("testsrc2=s=%1x%2:r=30").arg(big.width()).arg(big.height()),
                                        QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                                        QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                                        sceneFile}))
                return false;
            QFile sceneData(sceneFile);
            if (!sceneData.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = sceneData.readAll();
            sceneData.close();
            QFile::remove(sceneFile);
            // The QImage below reads straight from this buffer and checks no length, so a short
            // file has to be refused first.
            if (bytes.size() < qsizetype(big.width()) * big.height() * 3)
                return false;
            // This constructor only wraps the bytes, which die at the end of the block; copy()
            // gives the scene its own pixels. The line length is passed because QImage would
            // otherwise assume rows aligned to four bytes, while the file packs them.
            scene = QImage(reinterpret_cast<const uchar*>(bytes.constData()), big.width(), big.height(),
                           big.width() * 3, QImage::Format_RGB888)
                        .copy();
        }
        const QString raw = out + QStringLiteral(".rgb");
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (int n = 0; n < kFrames; ++n) {
            // The margin shifts the walk into the scene: an offset of (−5, 3) cuts the frame at
            // (35, 43). When the camera goes right, the cut goes right and the content moves left
            // in the frame, which fixes the signs used by the tests below.
            const QPoint at = walk()[n] + QPoint(kMargin, kMargin);
            const QImage f = scene.copy(QRect(at, QSize(kWidth, kHeight))).convertToFormat(QImage::Format_RGB888);
            // Written row by row with exactly 1920 bytes each, because a QImage row may carry
            // padding that the rawvideo reader would take for pixels.
            for (int y = 0; y < kHeight; ++y)
                file.write(reinterpret_cast<const char*>(f.constScanLine(y)), kWidth * 3);
        }
        file.close();
        // libx264 at qp 0 is lossless and yuv444p keeps full colour resolution, so no coding blur
        // disturbs the motion. The pixel format and size are given because the raw file cannot
        // tell them.
        const bool ok = MediaFixtures::ffmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "640x360", "-r", "30", "-i",
                                               raw, "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p", out});
        // The result is already in ok, so the large raw file is removed whether or not the
        // encoding worked.
        QFile::remove(raw);
        return ok;
    });
}

// The smooth texture from a camera that stands still while the light changes:
// dark to bright and back, with the grain a sensor adds.
QString lightChangeClip(MediaFixtures& fixtures)
{
    return fixtures.make(QStringLiteral("stabilization_still_light_change_640_v1.mp4"), [](const QString& out) {
        const QImage scene = textureScene(QSize(kWidth, kHeight)).convertToFormat(QImage::Format_RGB888);
        const QString raw = out + QStringLiteral(".rgb");
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        std::mt19937 random(3);
        std::uniform_int_distribution<int> grain(-6, 6);
        QByteArray row(kWidth * 3, Qt::Uninitialized);
        for (int n = 0; n < kFrames; ++n) {
            // Half a sine wave: the factor is 0.45 at the first and last frame and close to 1.35
            // in the middle, so a value of 100 runs 45, 135, 45. Values above about 188 are cut
            // off at 255 at the brightest point.
            const double light = 0.45 + 0.9 * std::sin(3.14159265 * n / (kFrames - 1));
            for (int y = 0; y < kHeight; ++y) {
                const uchar* in = scene.constScanLine(y);
                // The grain is drawn anew for each channel of each pixel and added after the
                // scaling, so it stays as strong in dark frames as in bright ones; the clamp keeps
                // the sum within a byte.
                for (int i = 0; i < kWidth * 3; ++i)
                    row[i] = char(std::clamp(int(std::lround(in[i] * light)) + grain(random), 0, 255));
                file.write(row);
            }
        }
        file.close();
        const bool ok = MediaFixtures::ffmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "640x360", "-r", "30", "-i",
                                               raw, "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p", out});
        QFile::remove(raw);
        return ok;
    });
}

// Writes the settings the way a clip stores them: enumerations by raw value and the whole-number
// window as a double. StabilizationNode::settingsOf reads such an effect back, so a setting left
// out here would not reach the drawn frames.
Effect stabilization(const StabilizationSettings& s)
{
    Effect e;
    e.id = QStringLiteral("stabilization_c");
    e.type = EffectTypeName::stabilization;
    e.parameters = {{QStringLiteral("enabled"), CodableValue(s.enabled)},
                    {QStringLiteral("mode"), CodableValue(rawValue(s.mode))},
                    {QStringLiteral("strength"), CodableValue(s.strength)},
                    {QStringLiteral("smoothingWindow"), CodableValue(double(s.smoothingWindow))},
                    {QStringLiteral("cropMode"), CodableValue(rawValue(s.cropMode))},
                    {QStringLiteral("rollingShutterCorrection"), CodableValue(s.rollingShutterCorrection)},
                    {QStringLiteral("horizonLeveling"), CodableValue(s.horizonLeveling)},
                    {QStringLiteral("horizonAngle"), CodableValue(s.horizonAngle)},
                    {QStringLiteral("zoomToFillEnabled"), CodableValue(s.zoomToFillEnabled)}};
    return e;
}

// Full strength lifts the limit on the shift, as the options test shows with a maxShift of −1, so
// the largest swings can be followed. The rolling-shutter step is off because the shaky clips are
// plain cuts with no skew between rows, and the ffmpeg filters used for comparison get no such
// option.
StabilizationSettings steadying(StabMode mode)
{
    StabilizationSettings s;
    s.enabled = true;
    s.mode = mode;
    s.strength = 1.0;
    s.rollingShutterCorrection = false;
    return s;
}

class Stabilization : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    // Each test runs on a fresh fixture object, so each gets a directory of its own, removed only
    // after TearDown has run.
    std::unique_ptr<QTemporaryDir> cache = test::makeTempDir();

    // Both places a track could come back from are reset, the folder and the memory; otherwise a
    // test could be handed a pass an earlier one had measured, and the viewer tests would find
    // nothing left to wait for.
    void SetUp() override
    {
        StabilizationPasses::shared().setCacheFolder(cache->path());
        StabilizationPasses::shared().forgetMemory();
    }
    void TearDown() override
    {
        // This comes first: a job still running could otherwise use the folder while it is being
        // taken away. Only then is the shared object turned away from the directory that is about
        // to be deleted.
        JobRegistry::media().waitForIdle();
        StabilizationPasses::shared().setCacheFolder({});
        StabilizationPasses::shared().forgetMemory();
    }

    // Replaces the contents of assets with the one asset the clip refers to, so the caller must
    // hand the same hash to the renderer. Without settings the clip carries no effect at all,
    // which gives the tests their untouched picture.
    static Timeline timelineOf(const QString& path, const std::optional<StabilizationSettings>& settings,
                               QHash<QString, MediaAsset>& assets)
    {
        MediaAsset a;
        a.id = QStringLiteral("A");
        a.filePath = path;
        a.frameRate = 30;
        a.width = kWidth;
        a.height = kHeight;
        a.durationFrames = kFrames;
        assets = {{a.id, a}};
        Clip c;
        c.id = QStringLiteral("c");
        c.assetId = a.id;
        c.type = NLEClipType::video;
        c.durationFrames = kFrames;
        c.sourceInFrame = 0;
        c.sourceOutFrame = kFrames;
        if (settings)
            c.editDetails().effects = {stabilization(*settings)};
        Timeline t;
        t.frameRate = 30;
        t.primaryStoryline = {c};
        return t;
    }

    // Leaves the renderer's last two arguments at their defaults, unlike the viewer tests, so the
    // frames are those of the export. They are drawn in order, from the first to the last.
    QList<QImage> ours(const QString& path, const StabilizationSettings& settings)
    {
        QHash<QString, MediaAsset> assets;
        TimelinePictures pictures(timelineOf(path, settings, assets), assets, QSize(kWidth, kHeight));
        QList<QImage> frames;
        for (int n = 0; n < kFrames; ++n)
            frames.append(pictures.frame(n));
        return frames;
    }

    // ffmpeg's two vidstab passes with the options our settings give. Its OpenMP
    // threads sleep while they wait (the same frames): spinning, they burnt about
    // as much CPU again as the passes themselves beside a run's other tests.
    QList<QImage> ffmpegs(const QString& path, const StabilizationSettings& settings)
    {
        const QByteArray policyBefore = qgetenv("OMP_WAIT_POLICY");
        // Asked separately because qgetenv gives an empty value both for a variable that is unset
        // and for one set to nothing, and the guard must restore the right one of the two.
        const bool policyWasSet = qEnvironmentVariableIsSet("OMP_WAIT_POLICY");
        qputenv("OMP_WAIT_POLICY", "PASSIVE");
        // A guard rather than a line at the end, since the function also returns early when the
        // first pass fails. The variable belongs to the whole process, so leaving it changed would
        // reach the tests that follow.
        const auto restorePolicy = qScopeGuard([&] {
            if (policyWasSet)
                qputenv("OMP_WAIT_POLICY", policyBefore);
            else
                qunsetenv("OMP_WAIT_POLICY");
        });
        // Taken from the same functions the renderer's settings go through, so a difference in the
        // frames comes from measuring or drawing and not from unlike options.
        const CameraMotionTuning t = StabilizationNode::tuningOf(settings);
        const CameraPathOptions o = StabilizationNode::pathOf(settings, QSize(kWidth, kHeight));
        // The link between the two passes: vidstabdetect writes the motions here and
        // vidstabtransform reads them. The name is the same for each mode, so a later call in the
        // same test overwrites the earlier motions.
        const QString trf = cache->filePath(QStringLiteral("motions.trf"));
        const QString detect = QStringLiteral("vidstabdetect=shakiness=%1:accuracy=%2:stepsize=%3:mincontrast=%4:"
                                              "tripod=%5:result=%6")
                                   .arg(t.shakiness)
                                   .arg(t.accuracy)
                                   .arg(t.stepSize)
                                   .arg(t.minContrast)
                                   .arg(t.tripod ? 1 : 0)
                                   .arg(trf);
        // The null output throws the frames away, as only the motion file matters. On failure the
        // empty list makes the caller's check of the frame count fail.
        if (!MediaFixtures::ffmpeg({QStringLiteral("-i"), path, QStringLiteral("-vf"), detect, QStringLiteral("-f"),
                                    QStringLiteral("null"), QStringLiteral("-")}))
            return {};
        // Black borders and bilinear sampling are fixed here, not derived from the settings, so
        // they describe how our own drawing has to behave to match.
        const QString transform = QStringLiteral("vidstabtransform=input=%1:smoothing=%2:relative=%3:maxshift=%4:"
                                                 "maxangle=%5:optzoom=%6:zoom=%7:zoomspeed=%8:crop=black:"
                                                 "interpol=bilinear")
                                      .arg(trf)
                                      .arg(o.smoothing)
                                      .arg(o.relative ? 1 : 0)
                                      .arg(o.maxShift)
                                      .arg(o.maxAngle)
                                      .arg(o.optimalZoom)
                                      .arg(o.zoomPercent)
                                      .arg(o.zoomSpeed);
        return test::ffmpegFrames(path, QSize(kWidth, kHeight), transform);
    }
};

// The settings' JSON: the nine keys with the defaults, the enumerations by their
// raw values; reading needs every key, of its kind, and known raw values.
TEST_F(Stabilization, SettingsJsonHasTheNineKeysAndNeedsEachOfThem)
{
    const auto text = StabilizationSettings{}.toJson();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              QByteArrayLiteral("{\"enabled\":false,\"mode\":\"Smooth\",\"strength\":0.6,\"smoothingWindow\":24,"
                                "\"cropMode\":\"Stabilize & Crop\",\"rollingShutterCorrection\":true,"
                                "\"horizonLeveling\":false,\"horizonAngle\":0,\"zoomToFillEnabled\":true}"));
    EXPECT_EQ(StabilizationSettings::fromJson(*text), StabilizationSettings{});
    // JSON has no way to write a NaN, so such settings must give no text rather than one that
    // could not be read back.
    StabilizationSettings nan;
    nan.strength = std::nan("");
    EXPECT_FALSE(nan.toJson());
    struct Case {
        const char* from;
        const char* to;
    };
    // Each case spoils one thing: a missing key, an unknown mode, a number for a flag, text for a
    // number, an unknown crop mode. The first takes its comma along, so the text remains valid
    // JSON and only the absent key can be the reason for refusal. If the default text changes, a
    // pattern that no longer matches leaves it whole, and the case fails.
    for (const Case& c :
         {Case{",\"horizonAngle\":0", ""}, Case{"\"Smooth\"", "\"Wobbly\""}, Case{"\"enabled\":false", "\"enabled\":0"},
          Case{"\"strength\":0.6", "\"strength\":\"0.6\""}, Case{"\"Stabilize & Crop\"", "\"Crop\""}}) {
        QByteArray broken = *text;
        broken.replace(c.from, c.to);
        EXPECT_FALSE(StabilizationSettings::fromJson(broken)) << broken.constData();
    }
    // Values that differ from the defaults, one of them negative and fractional, so a reader that
    // merely returned the defaults would not pass.
    StabilizationSettings locked;
    locked.mode = StabMode::locked;
    locked.cropMode = CropMode::edgePad;
    locked.horizonAngle = -2.5;
    EXPECT_EQ(StabilizationSettings::fromJson(*locked.toJson()), locked);
}

// How the settings become the stabiliser's options: mode and strength give the
// smoothing and the limits, "Locked" is the tripod, the crop modes the zoom.
TEST_F(Stabilization, ModeStrengthAndCropGiveThePathOptions)
{
    struct Case {
        StabMode mode;
        double strength;
        CropMode crop;
        bool fill;
        int smoothing;
        bool relative;
        int maxShift;
        int zoom;
    };
    // At strength 0.6 the shift limit is 16 for smooth and 8 for handheld; at 1.0 it is −1, no
    // limit, and at 0.0 one pixel still remains. Cropping gives zoom 1 with fill and 2 without it,
    // while stabilizeOnly and edgePad give 0 even though fill is set.
    for (const Case& c : {
             Case{StabMode::smooth, 0.6, CropMode::stabilizeAndCrop, true, 12, true, 16, 1},
             Case{StabMode::smooth, 1.0, CropMode::stabilizeAndCrop, false, 12, true, -1, 2},
             Case{StabMode::cinematic, 0.0, CropMode::stabilizeOnly, true, 24, true, 1, 0},
             Case{StabMode::handheld, 0.6, CropMode::edgePad, true, 6, true, 8, 0},
             Case{StabMode::locked, 1.0, CropMode::stabilizeAndCrop, true, 0, false, -1, 1},
         }) {
        StabilizationSettings s;
        s.mode = c.mode;
        s.strength = c.strength;
        s.cropMode = c.crop;
        s.zoomToFillEnabled = c.fill;
        const CameraPathOptions o = StabilizationNode::pathOf(s, QSize(320, 180));
        EXPECT_EQ(o.smoothing, c.smoothing) << rawValue(c.mode).toStdString();
        EXPECT_EQ(o.relative, c.relative);
        EXPECT_EQ(o.maxShift, c.maxShift) << rawValue(c.mode).toStdString() << " " << c.strength;
        EXPECT_EQ(o.optimalZoom, c.zoom);
        EXPECT_EQ(StabilizationNode::tuningOf(s).tripod, c.mode == StabMode::locked);
    }
    StabilizationSettings level;
    level.horizonLeveling = true;
    level.horizonAngle = 90; // out of range: at most 15°
    // The option is in radians, so 15° is about 0.2618.
    EXPECT_NEAR(StabilizationNode::pathOf(level, QSize(320, 180)).levelAngle, 15 * M_PI / 180, 1e-12);
    // A NaN passes through an ordinary clamp, because each comparison with it is false, so it
    // needs a case of its own: the expected angle is exactly 0.
    level.horizonAngle = std::nan("");
    EXPECT_EQ(StabilizationNode::pathOf(level, QSize(320, 180)).levelAngle, 0.0);
}

// Our stabiliser draws the frames ffmpeg's vidstabdetect and vidstabtransform
// make with the same options, within 35 dB. (On a scene of stripes ffmpeg's
// vertical motions go astray, where ours leave the stripes out: see below.)
TEST_F(Stabilization, FramesMatchFfmpegsVidstabWithTheSameOptions)
{
    const QString path = shakyClip(fixtures, false);
    ASSERT_FALSE(path.isEmpty());
    for (const StabMode mode : {StabMode::smooth, StabMode::locked}) {
        // Both renderers get this one set of settings. The two modes cover relative smoothing and
        // the tripod, which take different options in pathOf.
        const StabilizationSettings s = steadying(mode);
        const QList<QImage> theirs = ffmpegs(path, s);
        ASSERT_EQ(theirs.size(), kFrames);
        const QList<QImage> mine = ours(path, s);
        // The limit holds for the mean over the clip, so a single frame may fall below it; the
        // least value is kept only for the failure message.
        double sum = 0, least = 99;
        for (int n = 0; n < kFrames; ++n) {
            const double db = test::psnr(mine[n], theirs[n]);
            sum += db;
            least = std::min(least, db);
        }
        EXPECT_GE(sum / kFrames, 35.0) << rawValue(mode).toStdString() << ", worst frame " << least;
    }
}

// The stage's rolling-shutter correction and its steadying are one resampling
// that draws what the two steps draw one after the other.
TEST_F(Stabilization, OneResamplingUndoesTheSkewAndSteadiesAsTwoStepsWould)
{
    const QImage picture = textureScene(QSize(kWidth, kHeight)).convertToFormat(QImage::Format_RGB32);
    const CameraTransform correction{6.5, -3.25, 0.01, 4};
    const QPointF motion(9, -4);
    // The order matters: the skew is undone first, in the picture as the camera took it, and the
    // steadying is applied to the result. The single call below gets the same motion and factor
    // and must combine them in that order.
    const QImage twoSteps = StabilizationWarp::apply(
        RollingShutterKernel::correct(picture, motion, 0.5, RollingShutterKernel::ScanOrder::topToBottom, false),
        correction, QSize(kWidth, kHeight), StabilizationWarp::Edges::black);
    const QImage oneStep = StabilizationWarp::apply(picture, correction, QSize(kWidth, kHeight),
                                                    StabilizationWarp::Edges::black, motion, 0.5);
    // The outer 40 pixels are left out, because the first of two steps can lose content past the
    // edge that one resampling can still reach. Two steps also interpolate twice, so the
    // comparison asks for closeness, not equality.
    const QRect inside(40, 40, kWidth - 80, kHeight - 80);
    EXPECT_GE(test::psnr(oneStep.copy(inside), twoSteps.copy(inside)), 35.0);
    // Nothing to correct must give back the picture unchanged, without even the slight blur of a
    // resampling.
    EXPECT_EQ(StabilizationWarp::apply(picture, {}, QSize(kWidth, kHeight), StabilizationWarp::Edges::black), picture);
    // A NaN in the correction also gives back the untouched picture, and the skew is then left in
    // as well, though a motion is passed.
    EXPECT_EQ(StabilizationWarp::apply(picture, {std::nan(""), 0, 0, 0}, QSize(kWidth, kHeight),
                                       StabilizationWarp::Edges::black, motion, 0.5),
              picture);
}

// A locked camera holds the picture still on testsrc2, whose bars say nothing of
// vertical motion: what is left of the 8 px walk is at most half a pixel RMS; smoothing leaves a fraction of the
// frame-to-frame shake. The content of frame n lies −(walk[n] − walk[0]) from frame 0's and its correction moves it
// back by its shift.
TEST_F(Stabilization, AShakyClipIsSteadied)
{
    const QString path = shakyClip(fixtures);
    ASSERT_FALSE(path.isEmpty());
    const auto steadied = [&](StabMode mode) {
        const StabilizationSettings s = steadying(mode);
        StabilizationPasses& passes = StabilizationPasses::shared();
        const auto track = passes.measureHere({path, 0, double(kFrames) / 30.0, StabilizationNode::tuningOf(s)});
        // Not an ASSERT, since the lambda returns a list and an ASSERT needs a function that
        // returns nothing; hence the separate test that leaves with an empty list.
        EXPECT_TRUE(track);
        QList<QPointF> out;
        if (!track)
            return out;
        const auto corrections = passes.corrections(*track, StabilizationNode::pathOf(s, (*track)->size));
        EXPECT_EQ(corrections->size(), kFrames);
        // The check above does not stop the lambda, so the smaller count keeps at() within the
        // list if there are fewer corrections than frames.
        for (int n = 0; n < std::min<int>(kFrames, int(corrections->size())); ++n) {
            // With walk[0] = (2, 1) and walk[n] = (7, −1) the content has moved by (−5, 2); a
            // perfect correction of (5, −2) brings the sum to (0, 0), so what is appended is the
            // shake that remains.
            const QPointF content(walk()[0] - walk()[n]);
            out.append(content + QPointF(corrections->at(n).x, corrections->at(n).y));
        }
        return out;
    };
    // The same content positions with no correction added, as the measure for the smoothed path.
    QList<QPointF> before;
    for (const QPoint& p : walk())
        before.append(QPointF(walk()[0] - p));
    const QList<QPointF> locked = steadied(StabMode::locked);
    ASSERT_EQ(locked.size(), kFrames);
    // Measured from the first frame's position, not from zero, so a constant offset over the whole
    // clip does not count as movement.
    double sq = 0;
    for (const QPointF& p : locked)
        sq += QPointF::dotProduct(p - locked[0], p - locked[0]);
    EXPECT_LE(std::sqrt(sq / kFrames), 0.5);

    // The RMS length of the steps between neighbouring frames, so it needs at least two points.
    // Positions 0, 3, 3 along one axis have steps 3 and 0 and give √(9 / 2), about 2.1. A slow
    // drift counts for little, which is what smoothing is allowed to leave.
    const auto shake = [](const QList<QPointF>& p) {
        double s = 0;
        for (int n = 1; n < p.size(); ++n)
            s += QPointF::dotProduct(p[n] - p[n - 1], p[n] - p[n - 1]);
        return std::sqrt(s / double(p.size() - 1));
    };
    const QList<QPointF> smoothed = steadied(StabMode::smooth);
    EXPECT_LE(shake(smoothed), 0.35 * shake(before)) << shake(smoothed) << " of " << shake(before);

    // The drawn frames hold still too: each locked frame's middle matches the first's.
    const QList<QImage> frames = ours(path, steadying(StabMode::locked));
    // The central part only, well away from the borders that the corrections move in and out of
    // the frame.
    const QRect middle(160, 100, 320, 160);
    double worst = 99;
    for (const QImage& f : frames)
        worst = std::min(worst, test::psnr(f.copy(middle), frames[0].copy(middle)));
    EXPECT_GE(worst, 20.0);
}

// The viewer never waits for a pass: until it ends the clip is drawn as it is
// with a badge in its corner; once it has ended (and said so), steadied as the
// export draws it.
TEST_F(Stabilization, TheViewerDrawsTheClipAsItIsWithABadgeUntilThePassEnds)
{
    const QString path = shakyClip(fixtures, false);
    ASSERT_FALSE(path.isEmpty());
    QHash<QString, MediaAsset> assets;
    const StabilizationSettings s = steadying(StabMode::smooth);
    const Timeline t = timelineOf(path, s, assets);
    const QSize size(kWidth, kHeight);
    const QImage plain = TimelinePictures(timelineOf(path, std::nullopt, assets), assets, size).frame(40);
    // Set up before the first viewer frame is drawn, because that drawing starts the pass and an
    // earlier signal would go unrecorded.
    QSignalSpy finished(&StabilizationPasses::shared(), &StabilizationPasses::passFinished);
    const QImage waiting = TimelinePictures(t, assets, size, false, true).frame(40);
    waiting.save(test::buildDir() + QStringLiteral("/ui-gallery/viewer-stabilizing-badge.png"));
    // The badge is looked for only in this corner. The comparison of the rest starts at row 60, so
    // the strip between them and the area to the right of the corner are judged by neither check.
    const QRect corner(0, 0, 120, 40);
    const QRect rest(0, 60, kWidth, kHeight - 60);
    EXPECT_EQ(waiting.copy(rest), plain.copy(rest)) << "drawn as it is";
    EXPECT_LT(test::psnr(waiting.copy(corner), plain.copy(corner)), 30) << "with its badge";
    // Up to ten minutes, but the wait returns as soon as the signal arrives, so the limit matters
    // only on a very slow machine.
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_EQ(finished.front().front().toString(), path);
    const QImage steadied = TimelinePictures(t, assets, size, false, true).frame(40);
    EXPECT_EQ(steadied, TimelinePictures(t, assets, size).frame(40)) << "the viewer draws what the export does";
    // Shows that the pass took effect: the equality above would also hold if both pictures had
    // been left unsteadied.
    EXPECT_LT(test::psnr(steadied, plain), 30);
}

// The strip's Stop on a pass the viewer started: the clip is drawn as it is, with
// no badge, and the stopped pass is neither a failure nor started again by the
// next frame drawn.
TEST_F(Stabilization, AStoppedViewerPassLeavesTheClipAsItIsWithoutItsBadge)
{
    const QString path = shakyClip(fixtures, false);
    ASSERT_FALSE(path.isEmpty());
    QHash<QString, MediaAsset> assets;
    const Timeline t = timelineOf(path, steadying(StabMode::smooth), assets);
    const QSize size(kWidth, kHeight);
    const QImage plain = TimelinePictures(timelineOf(path, std::nullopt, assets), assets, size).frame(40);
    StabilizationPasses& passes = StabilizationPasses::shared();
    // It starts with no permits, so the gate holds the pass at its first frame and it cannot
    // finish before the test has stopped it.
    QSemaphore frames;
    passes.setFrameGate([&frames] { frames.acquire(); });
    // Runs on each way out, also after a failed ASSERT. The gate is removed first, the permits
    // then free a pass that is already waiting, and the wait makes sure no job still uses the
    // semaphore, which the gate holds by reference. Declared after the semaphore, the guard runs
    // before that is destroyed.
    const auto release = qScopeGuard([&] {
        passes.setFrameGate({});
        frames.release(1 << 20);
        JobRegistry::media().waitForIdle();
    });
    QSignalSpy started(&passes, &StabilizationPasses::requestStarted);
    QSignalSpy ended(&passes, &StabilizationPasses::requestEnded);
    const QImage waiting = TimelinePictures(t, assets, size, false, true).frame(40);
    EXPECT_NE(waiting, plain) << "badged while the pass runs";
    ASSERT_TRUE(started.wait(600'000));
    // The source is taken from the signal, not put together here, so the cancel names exactly the
    // pass the viewer asked for.
    const auto source = started.front().front().value<StabilizationPassSource>();
    // Cancelled while still held at the gate and released only afterwards; the other way round,
    // the pass could run through its frames before the request to stop reached it. The 1 << 20
    // permits are far more than the 90 frames need.
    passes.cancel(source);
    frames.release(1 << 20);
    ASSERT_TRUE(ended.wait(600'000));
    const QImage stopped = TimelinePictures(t, assets, size, false, true).frame(40);
    EXPECT_EQ(stopped, plain);
    EXPECT_FALSE(passes.failure(source));
    EXPECT_FALSE(passes.progress(source)) << "drawing the next frame did not start it again";
}

// Files that give no pictures end the pass with the message and no track, and a
// clip of one frame is measured as one still frame; none hangs or crashes.
TEST_F(Stabilization, OddFilesEndThePassWithAMessageOrASanePicture)
{
    const QString unreadable = QStringLiteral("Could not read this clip's pictures.");
    const QString shaky = shakyClip(fixtures, false);
    struct Case {
        const char* name;
        QString path;
        double seconds;
    };
    // All seven cases expect the same message, whether the file is missing, has no pictures, is
    // damaged, or is a good file with an empty or NaN range.
    for (const Case& c : {Case{"missing", QStringLiteral("/nonexistent/clip.mov"), 1.0},
                          Case{"audio only", fixtures.sineWav(48000), 1.0},
                          Case{"zero bytes", fixtures.zeroByteFile(QStringLiteral("mp4")), 1.0},
                          Case{"65000 pixels a side", fixtures.hugeDimensionsAvi(), 1.0},
                          Case{"truncated", fixtures.truncatedCopy(shaky, 2000), 1.0}, Case{"no range", shaky, 0.0},
                          Case{"NaN range", shaky, std::nan("")}}) {
        const auto measured = StabilizationPasses::measure({c.path, 0, c.seconds, {}}, {}, {});
        ASSERT_FALSE(measured) << c.name;
        EXPECT_EQ(measured.error(), unreadable) << c.name;
    }
    // A thirtieth of a second holds one frame. With no earlier frame to compare, its motion is the
    // identity, and the curve must be 80 zeros, though it has no peak to be scaled by.
    const auto one = StabilizationPasses::measure({shaky, 1.0, 1.0 / 30.0, {}}, {}, {});
    ASSERT_TRUE(one);
    ASSERT_EQ(one->motions.size(), 1);
    EXPECT_EQ(one->motions.front(), CameraTransform{});
    EXPECT_EQ(StabilizationStore::motionCurve(*one, false), QList<float>(80, 0.0f));
    // A pass stops when asked to.
    int asked = 0;
    // The callback says stop on its sixth call. That exactly six calls were counted shows that the
    // pass ends at the first yes and does not ask again.
    const auto stopped = StabilizationPasses::measure({shaky, 0, 3.0, {}}, [&] { return ++asked > 5; }, {});
    EXPECT_FALSE(stopped);
    EXPECT_EQ(asked, 6);
    // Settings that are not numbers draw as the defaults, never as NaN.
    Effect e = stabilization(steadying(StabMode::smooth));
    e.parameters[QStringLiteral("strength")] = CodableValue(std::nan(""));
    e.parameters[QStringLiteral("horizonAngle")] = CodableValue(std::numeric_limits<double>::infinity());
    // The window is a valid number but out of range, so unlike the other two it is raised to the
    // lowest value allowed, 4, and not replaced by the default.
    e.parameters[QStringLiteral("smoothingWindow")] = CodableValue(-5.0);
    const StabilizationSettings read = StabilizationNode::settingsOf(EffectNodeRegistry::shared().sample(e, 0));
    EXPECT_TRUE(std::isfinite(read.strength));
    EXPECT_TRUE(std::isfinite(read.horizonAngle));
    EXPECT_EQ(read.smoothingWindow, 4);
    QHash<QString, MediaAsset> assets;
    Timeline t = timelineOf(shaky, std::nullopt, assets);
    // Drawing a frame takes the odd values through the whole renderer, beyond the reading of the
    // settings checked above.
    t.primaryStoryline.front().editDetails().effects = {e};
    const QImage frame = TimelinePictures(t, assets, QSize(kWidth, kHeight)).frame(10);
    EXPECT_FALSE(frame.isNull());
}

// The panel's curve is the camera's movement between its 80 sample positions:
// it follows the walk (correlation at least 0.9), starts at 0 and peaks at 1.
TEST_F(Stabilization, TheMotionCurveFollowsTheCamerasWalk)
{
    const QString path = shakyClip(fixtures);
    ASSERT_FALSE(path.isEmpty());
    StabilizationPassSource source{path, 0, double(kFrames) / 30.0, {}};
    const auto track = StabilizationPasses::measure(source, {}, {});
    ASSERT_TRUE(track) << track.error().toStdString();
    ASSERT_EQ(track->motions.size(), kFrames);
    const QList<float> curve = StabilizationStore::motionCurve(*track, false);
    ASSERT_EQ(curve.size(), StabilizationStore::kSampleCount);
    EXPECT_EQ(curve[0], 0.0f);
    EXPECT_EQ(*std::max_element(curve.begin(), curve.end()), 1.0f);
    // The true curve, built from the walk at the same sample positions. The first entry is 0
    // because there is no earlier sample to have moved from.
    QList<double> truth{0};
    int previous = 0;
    for (int i = 1; i < StabilizationStore::kSampleCount; ++i) {
        // Spreads 80 samples over frames 0 to 89: sample 1 falls on 1.13 and takes frame 1, sample
        // 3 takes frame 3, sample 4 at 4.51 takes frame 5, sample 79 takes frame 89. Some steps
        // thus span two frames, so each distance is taken from the previous sample's frame, not
        // from the frame before.
        const int at = int(std::llround(double(i) * (kFrames - 1) / (StabilizationStore::kSampleCount - 1)));
        const QPoint d = walk()[at] - walk()[previous];
        truth.append(std::hypot(d.x(), d.y()));
        previous = at;
    }
    // The Pearson correlation subtracts the means and divides by the spreads, so a curve scaled to
    // a peak of 1 can be held against distances in pixels. The curve is known to contain both 0
    // and 1 here, so its spread is not zero.
    double ma = 0, mb = 0;
    for (int i = 0; i < curve.size(); ++i) {
        ma += curve[i];
        mb += truth[i];
    }
    ma /= curve.size();
    mb /= curve.size();
    double ab = 0, aa = 0, bb = 0;
    for (int i = 0; i < curve.size(); ++i) {
        ab += (curve[i] - ma) * (truth[i] - mb);
        aa += (curve[i] - ma) * (curve[i] - ma);
        bb += (truth[i] - mb) * (truth[i] - mb);
    }
    EXPECT_GE(ab / std::sqrt(aa * bb), 0.9);

    // Each motion is the camera's step (the content moves the other way), which
    // the rolling-shutter correction takes as the picture's motion per frame.
    const auto textured =
        StabilizationPasses::measure({shakyClip(fixtures, false), 0, double(kFrames) / 30.0, {}}, {}, {});
    ASSERT_TRUE(textured);
    double off = 0;
    // Starts at 1, since the first frame has no step before it. The mean error over the other 89
    // steps must stay under half a pixel, so one poor frame does not fail the test.
    for (int n = 1; n < kFrames; ++n) {
        const QPointF step(walk()[n] - walk()[n - 1]);
        off += std::hypot(textured->motions[n].x - step.x(), textured->motions[n].y - step.y());
    }
    EXPECT_LT(off / (kFrames - 1), 0.5);
}

// A camera standing still while the light changes has no motion: its curve stays
// flat, however the measured jitter of a few hundredths of a pixel is scaled.
TEST_F(Stabilization, ALightChangeOnAStillCameraIsNoMotion)
{
    const QString path = lightChangeClip(fixtures);
    ASSERT_FALSE(path.isEmpty());
    const auto track = StabilizationPasses::measure({path, 0, double(kFrames) / 30.0, {}}, {}, {});
    ASSERT_TRUE(track) << track.error().toStdString();
    // The largest motion of any frame, not the mean, so a single jump caused by the changing light
    // is enough to fail.
    double largest = 0;
    for (const auto& m : track->motions)
        largest = std::max(largest, std::hypot(m.x, m.y));
    EXPECT_LT(largest, 0.5) << "libvidstab sees no camera motion in a change of light";
    const QList<float> curve = StabilizationStore::motionCurve(*track, false);
    ASSERT_EQ(curve.size(), StabilizationStore::kSampleCount);
    // The curve of a moving camera peaks at 1. Were it scaled by its own peak here too, even tiny
    // jitter would reach 1, so a maximum under 0.1 shows that small motions are not blown up to
    // full height.
    EXPECT_LT(*std::max_element(curve.begin(), curve.end()), 0.1f) << "no shake to show";
}

} // namespace
} // namespace oryn
