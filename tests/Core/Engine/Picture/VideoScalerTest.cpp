// The video scaler drawn: fit with each padding, fill, offsets and a target box of
// another aspect, against ffmpeg's pad, scale, crop and gblur on the same media.
#include "Core/Engine/Picture/VideoScaler.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/EngineTestSupport.h"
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

// The 1920 × 1080 target that config() writes is twelve times this frame in both directions, so
// the target box fills the frame exactly unless a test changes its size.
const QSize kFrame(160, 90);

// Appends a spatial conform effect that carries the whole configuration under the one parameter
// "config". The asset id "s" has to match the entry SetUp() puts into assets, or the clip has no
// media to draw.
Clip scaledClip(CodableValue::Object config)
{
    Clip c = test::clipAt("c", 0, 10);
    c.assetId = QStringLiteral("s");
    c.sourceOutFrame = 10;
    Effect e;
    e.id = QStringLiteral("spatial");
    e.type = EffectTypeName::spatialConform;
    e.parameters.insert(QStringLiteral("config"), CodableValue(std::move(config)));
    c.editDetails().effects.append(e);
    return c;
}

CodableValue::Object config(const char* mode, const char* padding = "Black Bars",
                            std::initializer_list<std::pair<const char*, CodableValue>> more = {})
{
    // These four keys and the ones in more are all that is written. Offsets, scale and the rest
    // stay absent, so the drawing tests also rely on missing keys being filled in.
    CodableValue::Object o{{QStringLiteral("conformMode"), CodableValue(QString::fromUtf8(mode))},
                           {QStringLiteral("paddingStyle"), CodableValue(QString::fromUtf8(padding))},
                           {QStringLiteral("targetWidth"), CodableValue(1920)},
                           {QStringLiteral("targetHeight"), CodableValue(1080)}};
    for (const auto& [key, value] : more)
        o.insert(QString::fromLatin1(key), value);
    return o;
}

class VideoScalerDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FFV1 is lossless and bgr0 keeps full RGB, so the scaler and ffmpeg start from the same
        // pixels and a difference comes from the drawing, not from the media.
        source = fixtures.make(QStringLiteral("scaler_testsrc2_120x90_v1.mkv"), [](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", "testsrc2=s=120x90:r=30:d=1", "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
        });
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test draws from a
        // missing file.
        ASSERT_FALSE(source.isEmpty());
        MediaAsset asset;
        asset.id = QStringLiteral("s");
        asset.filePath = source;
        asset.frameRate = 30;
        asset.durationFrames = 30;
        asset.width = 120;
        asset.height = 90;
        assets.insert(asset.id, asset);
    }

    QImage drawn(const Clip& clip)
    {
        test::TimelinePictures pictures(test::timelineOf({clip}), assets, kFrame);
        // RGB32 pixels read back with alpha 255, which lets the tests compare pixel() directly
        // with qRgb().
        return pictures.frame(0).convertToFormat(QImage::Format_RGB32);
    }

    // value(0) gives a null image when ffmpeg returned no frames, which a caller can test for.
    QImage reference(const QString& filter) { return test::ffmpegFrames(source, kFrame, filter).value(0); }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    QString source;
    QHash<QString, MediaAsset> assets;
};

TEST_F(VideoScalerDrawing, PaddingAndFillMatchFfmpeg)
{
    // A box of radius r has variance r(r + 1) / 3, so three passes add up to r(r + 1) = 30, a
    // sigma of about 5.48.
    const double sigma = std::sqrt(5.0 * 6); // three box passes of radius 5, the blur of a 90-pixel box
    // The 120 × 90 source fits the 160 × 90 frame unscaled, with bars 20 pixels wide at each side.
    // A posX of 10 moves its left edge from 20 to 30. Fill scales by 4/3 to 160 × 120 and loses 15
    // rows at the top and 15 at the bottom.
    struct Case {
        const char* name;
        CodableValue::Object config;
        QString filter;
        // Lowest accepted PSNR in decibels: 45 where pixels are copied unscaled, less where
        // resampling or blurring may differ slightly between the two implementations.
        double minimum;
    } cases[] = {
        {"fit with black bars", config("Fit (Letterbox)"), QStringLiteral("pad=160:90:20:0:black"), 45},
        {"fit with a solid colour",
         config("Fit (Letterbox)", "Solid Color", {{"paddingColor", CodableValue(QStringLiteral("#3366cc"))}}),
         QStringLiteral("pad=160:90:20:0:color=0x3366cc"), 45},
        {"an offset moves the picture", config("Fit (Letterbox)", "Black Bars", {{"posX", CodableValue(10)}}),
         QStringLiteral("pad=160:90:30:0:black"), 45},
        {"fill crops to cover", config("Fill (Crop)"), QStringLiteral("scale=160:120,crop=160:90"), 35},
        {"fit over a blurred background", config("Fit (Letterbox)", "Blurred BG"),
         QStringLiteral("split[a][b];[a]scale=160:120,crop=160:90,gblur=sigma=%1[bg];[bg][b]overlay=20:0:format=gbrp")
             .arg(sigma),
         30},
    };
    for (const Case& c : cases) {
        const QImage expected = reference(c.filter);
        ASSERT_FALSE(expected.isNull()) << c.name;
        EXPECT_GE(test::psnr(drawn(scaledClip(c.config)), expected), c.minimum) << c.name;
    }
}

TEST_F(VideoScalerDrawing, MirroredEdgesAndATargetOfAnotherAspect)
{
    // Mirrored edges: the column left of the picture repeats its first column.
    const QImage mirrored = drawn(scaledClip(config("Fit (Letterbox)", "Mirrored Edges")));
    // The picture covers columns 20 to 139, so column 19 is the first one of padding; two grey
    // levels of difference are allowed.
    int worst = 0;
    for (int y = 0; y < 90; ++y)
        worst = std::max(worst, std::abs(qGray(mirrored.pixel(19, y)) - qGray(mirrored.pixel(20, y))));
    EXPECT_LE(worst, 2);
    // Column 5 lies well inside the left bar and would be black if the bars had not been filled.
    EXPECT_NE(qGray(mirrored.pixel(5, 45)), 0);

    // A square target is a 90 × 90 box centred in the frame: nothing is drawn
    // outside it, and the picture is fitted inside it (black bars above and below).
    CodableValue::Object square = config("Fit (Letterbox)");
    square.insert(QStringLiteral("targetWidth"), CodableValue(1080));
    square.insert(QStringLiteral("targetHeight"), CodableValue(1080));
    const QImage boxed = drawn(scaledClip(square));
    // The box spans columns 35 to 124, so columns 10 and 150 are outside it on either side.
    for (int y = 0; y < 90; y += 10) {
        EXPECT_EQ(boxed.pixel(10, y), qRgb(0, 0, 0));
        EXPECT_EQ(boxed.pixel(150, y), qRgb(0, 0, 0));
    }
    EXPECT_EQ(boxed.pixel(80, 5), qRgb(0, 0, 0)) << "letterboxed inside the box";
    // Fitted to 90 columns the picture is 67.5 rows high. The reference has to round that to 68
    // with 11 rows above, so the bound below is looser than for the unscaled cases.
    const QImage scaled =
        test::ffmpegFrames(source, kFrame, QStringLiteral("scale=90:68,pad=160:90:35:11:black")).value(0);
    EXPECT_GE(test::psnr(boxed, scaled), 25.0);
}

TEST(VideoScaler, ConfigurationsReadTolerantlyAndRefuseWhatDoesNotRead)
{
    // Reads through a clip's effect list, so the lookup of the effect and its parameter is tested
    // along with the values.
    const auto read = [](CodableValue::Object o) {
        return VideoScaler::configOf(scaledClip(std::move(o)).details().effects);
    };
    const auto partial = read(config("Custom Scale", "Solid Color", {{"scale", CodableValue(2)}}));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->conformMode, SpatialConformMode::custom);
    EXPECT_EQ(partial->paddingStyle, PaddingStyle::color);
    EXPECT_EQ(partial->scale, 2.0);
    EXPECT_EQ(partial->targetWidth, 1920);
    // An unknown mode name refuses the whole configuration instead of falling back to a default
    // mode.
    EXPECT_FALSE(read(config("fit")));
    EXPECT_FALSE(read(config("Fit (Letterbox)", "Black Bars", {{"posX", CodableValue(std::nan(""))}})));

    // The record's own JSON form is strict.
    ScalerConfig defaults;
    const auto text = encodeValue(defaults);
    ASSERT_TRUE(text);
    EXPECT_EQ(decodeValue<ScalerConfig>(*text), defaults);
    // The replacement works on a copy because it edits in place. Renaming one key leaves a
    // required one missing, which configOf() would tolerate but decoding must not.
    EXPECT_FALSE(decodeValue<ScalerConfig>(QByteArray(*text).replace("\"cropBottom\"", "\"cropBottum\"")));
}

} // namespace
} // namespace oryn
