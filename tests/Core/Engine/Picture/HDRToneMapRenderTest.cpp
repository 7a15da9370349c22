/*
 * Checks how HDR clips are decoded, tone-mapped to SDR and drawn, using small PQ and HLG HEVC
 * movies from the fixture cache. Decoder tests read frames straight from VideoFrameGenerator,
 * while picture tests wrap a movie in a one-clip timeline and draw a frame of it with the viewer
 * or export path. The results are held against ffmpeg's own tone mapping, the hues of the source
 * pattern, or a second render with other settings. Tests share no open reader or timeline, but the
 * comparisons rely on one common picture size and, unless told otherwise, one common frame number.
 */
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/HDRNode.h"
#include "Core/Models/Color/HDRSettings.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Media/HDRSignal.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/HDRFixtures.h"
#include "support/ImageCompare.h"
#include "support/LutFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;
using namespace Qt::Literals::StringLiterals;

// Raw rgb24 from ffmpeg carries no dimensions and is cut into rows by this size, so it has to stay
// equal to the size of the movies and of the testsrc2 source below.
constexpr QSize kSize{320, 180};
// Counted from 0 at 25 fps, so it must stay below 25, the length of the clip. Frame 12 is
// MediaTime(12, 25), or 0.48 s, and also n = 12 in ffmpeg's select filter.
constexpr qint64 kFrame = 12;

// The timeline's clip names its asset by id, and the same id is the key in `assets`; the two have
// to travel together for the clip to find its file.
struct HDRClip {
    Timeline timeline;
    QHash<QString, MediaAsset> assets;
};

// One clip of `path` (25 fps, 1 s) with `effects`.
HDRClip clipOf(const QString& path, const QList<Effect>& effects)
{
    MediaAsset a;
    a.id = a.name = u"hdr"_s;
    a.filePath = path;
    a.frameRate = 25;
    a.durationFrames = 25;
    a.width = kSize.width();
    a.height = kSize.height();
    // Timeline and source ranges are both 0 to 25 at the same rate, so timeline frame n shows
    // source frame n. The comparisons with ffmpeg and with the decoder count on this.
    Clip clip = test::withSource(test::clipAt("v", 0, 25), 0, 25);
    clip.assetId = a.id;
    clip.editDetails().effects = effects;
    Timeline timeline = test::timelineOf({clip});
    timeline.frameRate = 25;
    return {timeline, {{a.id, a}}};
}

Effect hdrEffect(const HDRSettings& settings)
{
    return HDRNode::effectOf(settings);
}

// Draws one frame through a fresh timeline, so no state passes from one call to the next. The
// result is brought to RGB32 so that pictures can be compared with ==, by PSNR or against qRgb
// values whatever format the renderer returns.
QImage render(const QString& path, const QList<Effect>& effects, bool forViewer, qint64 frame = kFrame)
{
    const HDRClip c = clipOf(path, effects);
    test::TimelinePictures pictures(c.timeline, c.assets, kSize, false, forViewer);
    return pictures.frame(frame).convertToFormat(QImage::Format_RGB32);
}

// Frame `frame` of `path` through ffmpeg's HDR to SDR chain, with `tonemap` as the
// tone mapping step.
QImage ffmpegToneMapped(const QString& path, const QString& tonemap, qint64 frame = kFrame)
{
    // The first zscale makes the signal linear with 1.0 at 100 nits, the second moves it to BT.709
    // primaries, and only then does the tone curve run; the last step encodes the result as
    // full-range BT.709. The doubled backslash reaches ffmpeg as "\,", which keeps the comma
    // inside eq() from ending the select filter.
    return test::LutFixtures::fromRgb24(
        test::LutFixtures::ffmpegOutput({"-i", path, "-vf",
                                         u"select=eq(n\\,%1),zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=709,%2,"
                                         "zscale=t=709:m=709:r=full,format=rgb24"_s.arg(frame)
                                             .arg(tonemap),
                                         "-frames:v", "1", "-f", "rawvideo", "-"}),
        kSize.width(), kSize.height());
}

// The settings ffmpeg's chain stands for: its display-referred BT.709 output is
// encoded for a BT.1886 display, of gamma 2.4.
HDRSettings withMethod(HDRSettings::ToneMappingMethod method)
{
    // maxCLL keeps its default of 1000 nits. With ffmpeg's linear 1.0 at 100 nits that is 1000 /
    // 100 = 10, the peak=10 handed to the tonemap filter; changing one without the other makes the
    // two curves differ.
    HDRSettings s;
    s.format = HDRFormat::hdr10;
    s.toneMappingMethod = method;
    s.sdrFallbackGamma = 2.4;
    return s;
}

TEST(HDRToneMap, TheDecoderKeepsSixteenBitsAndTheTransferFunction)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    struct Case {
        QString transfer;
        HDRTransfer expected;
    };
    for (const Case& c : {Case{u"smpte2084"_s, HDRTransfer::pq}, Case{u"arib-std-b67"_s, HDRTransfer::hlg}}) {
        const QString path = test::HDRFixtures::hdrHevc(fixtures, c.transfer);
        ASSERT_FALSE(path.isEmpty());
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator);
        // Read before the signal is asked for, on the same generator, so the test also covers
        // switching an already open reader from 8-bit pictures to the 16-bit signal.
        const auto eight = (*generator)->copyImage(MediaTime(0, 25));
        ASSERT_TRUE(eight);
        EXPECT_EQ(eight->depth(), 32) << "only asked for, the signal comes at 16 bits";
        (*generator)->setKeepsHDRSignal(true);
        const auto image = (*generator)->copyImage(MediaTime(5, 25));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format(), QImage::Format_RGBX64);
        // The transfer function travels with the image itself, which is how later steps can tell
        // PQ from HLG without going back to the file.
        const auto signal = hdrSignalOf(*image);
        ASSERT_TRUE(signal) << c.transfer.toStdString();
        EXPECT_EQ(signal->transfer, c.expected);
        EXPECT_TRUE(signal->bt2020);
        // 10-bit code values survive: more than 256 distinct levels in the red channel.
        std::vector<bool> seen(65536);
        // An 8-bit picture widened to 16 bits would still have at most 256 different values, so a
        // higher count shows that the finer steps were kept. RGBX64 stores four 16-bit values per
        // pixel with red first, hence the index 4 * x, and 65536 flags cover every value a sample
        // can take.
        int levels = 0;
        for (int y = 0; y < image->height(); ++y) {
            const auto* px = reinterpret_cast<const quint16*>(image->constScanLine(y));
            for (int x = 0; x < image->width(); ++x)
                if (!seen[px[4 * x]]) {
                    seen[px[4 * x]] = true;
                    ++levels;
                }
        }
        EXPECT_GT(levels, 256) << c.transfer.toStdString();
    }
}

// Readers that take pictures of a file for themselves (thumbnails, analyses) get
// the SDR picture the viewer shows, not the signal's washed-out code values.
TEST(HDRToneMap, ReadersThatDoNotKeepTheSignalGetTheToneMappedPicture)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    for (const QString& transfer : {u"smpte2084"_s, u"arib-std-b67"_s}) {
        const QString path = test::HDRFixtures::hdrHevc(fixtures, transfer);
        ASSERT_FALSE(path.isEmpty());
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator);
        const auto picture = (*generator)->copyImage(MediaTime(kFrame, 25));
        ASSERT_TRUE(picture);
        EXPECT_FALSE(hdrSignalOf(*picture)) << "an SDR picture, shown as it is";
        // Drawn with no effects, so both sides of the comparison use the default tone mapping.
        const QImage shown = render(path, {}, false);
        EXPECT_GE(test::psnr(picture->convertToFormat(QImage::Format_RGB32), shown), 35.0) << transfer.toStdString();
        // A thumbnail-sized request is the same picture, smaller.
        (*generator)->setMaximumSize({80, 45});
        const auto small = (*generator)->copyImage(MediaTime(kFrame, 25));
        ASSERT_TRUE(small);
        // The reference is scaled to the size actually returned rather than to 80x45. The two
        // pictures are reduced by different routes, so the bound is looser than at full size.
        EXPECT_GE(test::psnr(small->convertToFormat(QImage::Format_RGB32),
                             shown.scaled(small->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  25.0)
            << transfer.toStdString();
    }
}

TEST(HDRToneMap, HableAndReinhardMatchFfmpegsChainOnAPqFile)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = test::HDRFixtures::hdrHevc(fixtures, u"smpte2084"_s);
    ASSERT_FALSE(path.isEmpty());
    struct Case {
        HDRSettings::ToneMappingMethod method;
        const char* ffmpeg;
    };
    // desat=0 turns off ffmpeg's desaturation of bright colours, leaving the bare curve to
    // compare.
    for (const Case& c : {Case{HDRSettings::ToneMappingMethod::hable, "tonemap=hable:desat=0:peak=10"},
                          Case{HDRSettings::ToneMappingMethod::reinhard, "tonemap=reinhard:desat=0:peak=10"}}) {
        const QImage ours = render(path, {hdrEffect(withMethod(c.method))}, false);
        const QImage theirs = ffmpegToneMapped(path, QString::fromLatin1(c.ffmpeg));
        ASSERT_FALSE(theirs.isNull());
        EXPECT_GE(test::psnr(ours, theirs), 35.0) << c.ffmpeg;
        if (c.method == HDRSettings::ToneMappingMethod::hable) {
            QDir().mkpath(test::buildDir() + u"/ui-gallery"_s);
            ours.save(test::buildDir() + u"/ui-gallery/hdr-tonemap-hable.png"_s);
        }
    }
    // A clip without an "hdr" effect is tone-mapped with the defaults (Reinhard, MaxCLL 1000, gamma 2.2).
    EXPECT_EQ(render(path, {}, false), render(path, {hdrEffect(HDRSettings{})}, false));
}

TEST(HDRToneMap, HlgInputMatchesFfmpegLikewise)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = test::HDRFixtures::hdrHevc(fixtures, u"arib-std-b67"_s);
    ASSERT_FALSE(path.isEmpty());
    const QImage ours = render(path, {hdrEffect(withMethod(HDRSettings::ToneMappingMethod::hable))}, false);
    const QImage theirs = ffmpegToneMapped(path, u"tonemap=hable:desat=0:peak=10"_s);
    ASSERT_FALSE(theirs.isNull());
    // zscale takes HLG to display light as we do (the system gamma of a 1000-nit
    // display on each channel), but with its fast approximations of exp and pow:
    // in saturated colours the channel that should be 0 comes out a few code
    // values apart, so the bound is 30 dB rather than 35.
    EXPECT_GE(test::psnr(ours, theirs), 30.0);
}

TEST(HDRToneMap, MaxRgbKeepsTheHueOfSaturatedPatches)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = test::HDRFixtures::hdrHevc(fixtures, u"smpte2084"_s);
    ASSERT_FALSE(path.isEmpty());
    // The test pattern as plain SDR, at the same frame number, serves as the reference for hue. It
    // is useful as long as the HDR movie shows this same pattern, pixel for pixel.
    const QImage original = test::LutFixtures::fromRgb24(
        test::LutFixtures::ffmpegOutput({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25:duration=1", "-vf",
                                         u"select=eq(n\\,%1),format=rgb24"_s.arg(kFrame), "-frames:v", "1", "-f",
                                         "rawvideo", "-"}),
        kSize.width(), kSize.height());
    ASSERT_FALSE(original.isNull());
    for (const auto method : {HDRSettings::ToneMappingMethod::hable, HDRSettings::ToneMappingMethod::aces,
                              HDRSettings::ToneMappingMethod::reinhard}) {
        const QImage ours = render(path, {hdrEffect(withMethod(method))}, false);
        std::vector<double> errors;
        // Saturated pixels inside flat patches (their neighbours alike), away from edges.
        for (int y = 2; y < kSize.height() - 2; y += 2)
            for (int x = 2; x < kSize.width() - 2; x += 2) {
                // Hue means little in near-grey or dark pixels, where a small change of one
                // channel swings it widely, so those are left out.
                const QColor in = original.pixelColor(x, y);
                if (in.hsvSaturationF() < 0.6 || in.valueF() < 0.4)
                    continue;
                // The 5x5 block around the pixel must be one colour, so that blur from chroma
                // subsampling and compression at edges does not count as a hue error. The outer
                // loops stay two pixels inside the picture to keep this block within it.
                bool flat = true;
                for (int dy = -2; dy <= 2 && flat; ++dy)
                    for (int dx = -2; dx <= 2 && flat; ++dx)
                        flat = original.pixel(x + dx, y + dy) == original.pixel(x, y);
                if (!flat)
                    continue;
                const QColor out = ours.pixelColor(x, y);
                // Hue is a circle, so the shorter way round is taken: 0.99 against 0.01 gives
                // 352.8 degrees, and the smaller of 352.8 and 7.2 is 7.2.
                double difference = std::abs(in.hsvHueF() - out.hsvHueF()) * 360;
                errors.push_back(std::min(difference, 360 - difference));
            }
        // Guards the percentile lookups below: with too few samples they would say little, and
        // with none they would index an empty vector.
        ASSERT_GT(errors.size(), 200u);
        std::sort(errors.begin(), errors.end());
        // The median, then the 90th percentile: of 1000 sorted errors these are entries 500 and
        // 900. The worst tenth is left unbounded, so stray pixels do not fail the test.
        EXPECT_LE(errors[errors.size() / 2], 2.0) << int(method);
        EXPECT_LE(errors[errors.size() * 9 / 10], 4.0) << int(method);
    }
}

TEST(HDRToneMap, TheZebraShowsInTheViewerOnly)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = test::HDRFixtures::hdrHevc(fixtures, u"smpte2084"_s);
    ASSERT_FALSE(path.isEmpty());
    HDRSettings s = withMethod(HDRSettings::ToneMappingMethod::hable);
    s.showHDRClipping = true;
    s.hdrMonitorCal = 400;
    const QImage viewer = render(path, {hdrEffect(s)}, true);
    const QImage exported = render(path, {hdrEffect(s)}, false);
    s.showHDRClipping = false;
    const QImage plainViewer = render(path, {hdrEffect(s)}, true);
    EXPECT_EQ(exported, plainViewer) << "without the zebra the viewer shows what the export encodes";
    // Counts pixels of exactly the stripe colour. The zero expected for the export shows that the
    // picture has no such pixels of its own, so those counted in the viewer come from the zebra.
    const auto striped = [](const QImage& picture) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) == qRgb(16, 16, 16);
        return n;
    };
    EXPECT_EQ(striped(exported), 0);
    // A twentieth of the picture: 320 * 180 / 20 = 2880 pixels.
    EXPECT_GT(striped(viewer), kSize.width() * kSize.height() / 20);
    // Only bright pixels are striped: a pixel differs from the export only where its
    // brightest channel is high (400 nits comes out near three quarters of white).
    int darkStriped = 0;
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            // Three quarters of white is about 191, so the limit of 150 leaves room for the curve
            // while still catching stripes over mid-tones and shadows.
            const QRgb e = exported.pixel(x, y);
            if (viewer.pixel(x, y) != e && std::max({qRed(e), qGreen(e), qBlue(e)}) < 150)
                ++darkStriped;
        }
    EXPECT_EQ(darkStriped, 0);
    QDir().mkpath(test::buildDir() + u"/ui-gallery"_s);
    viewer.scaled(kSize * 2).save(test::buildDir() + u"/ui-gallery/viewer-hdr-zebra.png"_s);
}

TEST(HDRToneMap, ABrokenTransferTagIsReadAsSdrWithOneNotice)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path =
        test::HDRFixtures::brokenTransferCopy(fixtures, test::HDRFixtures::hdrHevc(fixtures, u"smpte2084"_s));
    ASSERT_FALSE(path.isEmpty());
    // Static because a Qt message handler is a plain function pointer: the lambda can capture
    // nothing, but may use a static. It is reset on the next line since it would otherwise keep
    // its count when the test is repeated in one process.
    static int notices = 0;
    notices = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(u"unknown transfer tag"_s))
                ++notices;
        });
    // Opened after the handler is installed, so a notice given on opening is counted as well as
    // one given while reading.
    auto generator = VideoFrameGenerator::open(path);
    ASSERT_TRUE(generator);
    (*generator)->setKeepsHDRSignal(true);
    // Several frames are read so that a notice repeated per frame would push the count above one.
    // Although the signal was asked for, the pictures stay 8-bit and carry no signal.
    for (int f : {0, 5, 10}) {
        const auto image = (*generator)->copyImage(MediaTime(f, 25));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->depth(), 32);
        EXPECT_FALSE(hdrSignalOf(*image));
    }
    // Restored before the render below, which opens the file for itself and could add a notice of
    // its own to the count.
    qInstallMessageHandler(previous);
    EXPECT_EQ(notices, 1);
    // And the renderer draws it as any SDR picture.
    const QImage shown = render(path, {}, false);
    EXPECT_FALSE(shown.isNull());
}

TEST(HDRToneMap, AbsurdStoredSettingsGiveASanePicture)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* key;
        double stored;
        double drawn;
    };
    // Finite values outside the range go to the nearest limit: a maxCLL of 0 becomes 100 and 1e9
    // becomes 10000. NaN has no nearest limit, so it falls back to an ordinary value, 1000 or 1.0.
    const Case cases[] = {{"maxCLL", 0, 100},
                          {"maxCLL", 1e9, 10000},
                          {"maxCLL", nan, 1000},
                          {"sdrFallbackGamma", -5, 1.8},
                          {"sdrFallbackSaturation", nan, 1.0},
                          {"hdrMonitorCal", 1e12, 2000}};
    for (const Case& c : cases) {
        EffectValues values;
        values.insert(QString::fromLatin1(c.key), CodableValue(c.stored));
        const HDRSettings s = HDRNode::settingsOf(values);
        // Going through JSON lets the field be looked up by the same key it was stored under, so
        // one loop serves all the settings.
        const Json j = toJson(s);
        EXPECT_DOUBLE_EQ(j[c.key].get<double>(), c.drawn) << c.key << " " << c.stored;
        const HDRToSDROptions o = HDRNode::optionsOf(s, true);
        EXPECT_TRUE(std::isfinite(o.peak) && o.peak >= 1 && o.peak <= 100);
    }
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = test::HDRFixtures::hdrHevc(fixtures, u"smpte2084"_s);
    ASSERT_FALSE(path.isEmpty());
    // The values are written into the parameters after the effect is built, as a stored project
    // could hold them, so the renderer itself has to bring them into range. The picture must then
    // equal, pixel for pixel, one made with the limits 10000 and 1.8.
    Effect absurd = hdrEffect(HDRSettings{});
    absurd.parameters[u"maxCLL"_s] = CodableValue(1e9);
    absurd.parameters[u"sdrFallbackGamma"_s] = CodableValue(-5.0);
    HDRSettings fitted;
    fitted.maxCLL = 10000;
    fitted.sdrFallbackGamma = 1.8;
    EXPECT_EQ(render(path, {absurd}, false), render(path, {hdrEffect(fitted)}, false));
}

} // namespace
} // namespace oryn
