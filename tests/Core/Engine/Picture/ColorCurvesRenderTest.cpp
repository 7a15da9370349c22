// The tone curves and the hue/sat curves as the picture draws them.
#include "Core/Engine/Picture/ColorCurveTables.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/HueSatCurveTables.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/LutTransform.h"
#include "support/ImageCompare.h"
#include "support/LutFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace fx = test::LutFixtures;

// Draws tone curves and hue/sat curves through their effect kernels and compares the pixels with
// independent ways of getting the same result. Point lists become a colour grade or curve panel
// effect, which draw() samples at 0 and runs on one picture. The same curve objects also build
// lookup tables, and these drive the references: a cube file read by ffmpeg and by LutTransform,
// or a loop that takes one pixel at a time. Neutral curves must leave the picture bit-identical,
// and damaged ones must still give usable values.
CodableValue points(std::initializer_list<std::pair<double, double>> xy)
{
    CodableValue::Array out;
    for (const auto& [x, y] : xy)
        out.append(CodableValue(CodableValue::Object{{u"x"_s, CodableValue(x)}, {u"y"_s, CodableValue(y)}}));
    return CodableValue(out);
}

// `key` picks the family inside the one colour grade effect: `curves` holds the tone curves and
// `hsl_curves` the hue/sat ones. Each entry of `curves` maps a curve's name to its points.
Effect gradeWith(const QString& key, const CodableValue::Object& curves)
{
    Effect e;
    e.id = u"color_grade_1"_s;
    e.type = EffectTypeName::colorGrade;
    e.parameters = {{key, CodableValue(curves)}};
    return e;
}

QImage draw(const Effect& effect, const QImage& picture)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(effect.type);
    EXPECT_TRUE(node && node->kernel);
    // The failed expectation above does not end the function, so this return avoids a call through
    // a missing node or kernel and hands back a null image.
    if (!node || !node->kernel)
        return {};
    return node->kernel({picture}, registry.sample(effect, 0), NodeContext{picture.size(), QSizeF(picture.size())});
}

// The Luma curve is the identity on purpose: a 1D cube maps each channel on its own and cannot
// express a shift that depends on all three. Tests that need an active Luma copy this object and
// replace the entry.
const CodableValue::Object& toneCurves()
{
    static const CodableValue::Object curves{{u"R"_s, points({{0, 0.05}, {0.3, 0.4}, {0.7, 0.8}, {1, 0.95}})},
                                             {u"G"_s, points({{0, 0}, {0.5, 0.6}, {1, 1}})},
                                             {u"B"_s, points({{0, 0.1}, {0.25, 0.2}, {0.6, 0.55}, {1, 0.9}})},
                                             {u"Luma"_s, points({{0, 0}, {1, 1}})}};
    return curves;
}

// The three channel tables as a 1D cube file. Test programs run in parallel, so each
// table is its own file, named by its content and made under the fixtures' lock.
QString cubeOf(const ColorCurveTables& tables)
{
    // The text is a 1D cube: a size line, then one line per entry with the red, green and blue
    // outputs for the input i / (kSize - 1).
    QByteArray text = "LUT_1D_SIZE " + QByteArray::number(ColorCurveTables::kSize) + '\n';
    for (int i = 0; i < ColorCurveTables::kSize; ++i) {
        for (int c = 0; c < 3; ++c) {
            // An empty table stands for an unchanged channel, so the input itself is written,
            // running from 0 at the first entry to 1 at the last.
            const float v = tables.tables[c].empty() ? float(i) / (ColorCurveTables::kSize - 1) : tables.tables[c][i];
            text += QByteArray::number(v, 'f', 7) + (c < 2 ? ' ' : '\n');
        }
    }
    // The hash of the text is the name, so equal tables share a file and a changed table gets a
    // new one instead of meeting an older file's content.
    const QString name = u"curves_"_s
        + QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex()) + u".cube"_s;
    test::MediaFixtures fixtures(test::fixtureCacheDir() + u"/curves_cube_v1"_s);
    // A short write returns false, so it counts as a failure rather than as a finished cube. The
    // QFile closes when the lambda returns, which puts the text on disk before the path is handed
    // on.
    const QString path = fixtures.make(name, [&text](const QString& out) {
        QFile file(out);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    });
    EXPECT_FALSE(path.isEmpty());
    return path;
}

class ColorCurvesRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One frame per process, shared by the fixture's tests; writing to `picture` would detach
        // that test's copy.
        static const QImage frame = fx::testsrc2(320, 180);
        picture = frame;
        ASSERT_FALSE(picture.isNull());
    }
    QImage picture;
};

// Covers the forms a neutral curve can take: two corner points, an extra point on the diagonal,
// and an empty list. The panel effect stores its curves directly under `curve_` names and leaves
// two of them out, which must be neutral too.
TEST_F(ColorCurvesRender, NeutralCurvesLeaveThePictureBitIdentical)
{
    const CodableValue identity = points({{0, 0}, {1, 1}});
    const CodableValue::Object neutral{{u"Luma"_s, identity},
                                       {u"R"_s, identity},
                                       {u"G"_s, points({{0, 0}, {0.5, 0.5}, {1, 1}})},
                                       {u"B"_s, points({})}};
    EXPECT_EQ(draw(gradeWith(u"curves"_s, neutral), picture), picture);
    Effect panel;
    panel.type = EffectTypeName::colorCurves;
    panel.parameters = {{u"curve_Luma"_s, identity}, {u"curve_R"_s, identity}};
    EXPECT_EQ(draw(panel, picture), picture);
}

TEST_F(ColorCurvesRender, ChannelCurvesMatchFfmpegsLut1dAndOpenColorIOOnTheSameTable)
{
    const ColorCurveTables tables = ColorCurveTables::fromObject(CodableValue(toneCurves()));
    // An empty red table would make cubeOf() write an identity for red, and the comparison would
    // no longer test that curve.
    ASSERT_FALSE(tables.tables[0].empty());
    const QString cube = cubeOf(tables);
    const QImage ours = draw(gradeWith(u"curves"_s, toneCurves()), picture);
    const QString size = QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    // Raw rgb24 has no header, so ffmpeg is told the size and pixel format of what it reads from
    // standard input. Its linear interpolation joins neighbouring table entries with straight
    // lines.
    const QImage ffmpeg = fx::fromRgb24(
        fx::ffmpegOutput({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-i", "-", "-vf",
                          "lut1d=file=" + cube + ":interp=linear", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"},
                         fx::toRgb24(picture)),
        picture.width(), picture.height());
    ASSERT_FALSE(ffmpeg.isNull());
    // 50 dB means a root mean square error of about 255 / 316 = 0.8 codes, so rounding differences
    // pass while a wrong curve does not.
    EXPECT_GE(test::psnr(ours, ffmpeg), 50.0);
    const auto lut = LutTransform::open(cube);
    ASSERT_TRUE(lut.has_value());
    // LutTransform changes the image in place, so it gets its own one and `picture` stays the
    // common input.
    QImage ocio = picture.convertToFormat(QImage::Format_RGB32);
    lut->apply(ocio);
    EXPECT_GE(test::psnr(ours, ocio), 50.0);
    // The curve panel's effect draws the same channels.
    Effect panel;
    panel.type = EffectTypeName::colorCurves;
    // The panel gets no Luma curve while the grade has an identity one. The drawings must be
    // equal, so a missing Luma and a straight one mean the same.
    for (const QString& c : {u"R"_s, u"G"_s, u"B"_s})
        panel.parameters.insert(u"curve_"_s + c, toneCurves().value(c));
    EXPECT_EQ(draw(panel, picture), ours);
}

// The luma curve adds one and the same shift to red, green and blue, which keeps the differences
// between them. At the first two points the shift is 0.2, or 51 codes; the brightest channel, 140,
// has room for that, so clipping does not disturb the comparison.
TEST_F(ColorCurvesRender, TheLumaCurveMovesLumaAndKeepsChroma)
{
    const CodableValue::Object lumaOnly{{u"Luma"_s, points({{0, 0.2}, {0.5, 0.7}, {1, 1}})}};
    QImage patch(4, 1, QImage::Format_RGB32);
    patch.setPixel(0, 0, qRgb(120, 80, 60));
    patch.setPixel(1, 0, qRgb(40, 90, 140));
    patch.setPixel(2, 0, qRgb(100, 100, 100));
    patch.setPixel(3, 0, qRgb(10, 20, 30));
    const QImage drawn = draw(gradeWith(u"curves"_s, lumaOnly), patch);
    for (int x = 0; x < 4; ++x) {
        const QRgb in = patch.pixel(x, 0), out = drawn.pixel(x, 0);
        const int shift = qGreen(out) - qGreen(in);
        // Without this a drawing that changed nothing would pass the two checks below, since all
        // shifts would be 0.
        EXPECT_GT(shift, 5) << x;
        // Each channel is rounded on its own, so two equal shifts can end one code apart.
        EXPECT_NEAR(qRed(out) - qRed(in), shift, 1) << x;
        EXPECT_NEAR(qBlue(out) - qBlue(in), shift, 1) << x;
    }
}

TEST_F(ColorCurvesRender, DamagedCurvesDrawASanePicture)
{
    // Unsorted points draw as the sorted curve.
    const CodableValue::Object sorted{{u"R"_s, points({{0, 0.1}, {0.4, 0.6}, {1, 0.9}})}};
    const CodableValue::Object unsorted{{u"R"_s, points({{1, 0.9}, {0, 0.1}, {0.4, 0.6}})}};
    // Stored points need not be in order of x; the drawing must come out the same as for the
    // sorted list, bit for bit.
    EXPECT_EQ(draw(gradeWith(u"curves"_s, unsorted), picture), draw(gradeWith(u"curves"_s, sorted), picture));
    // Ten thousand points, NaN and values off the square still give a picture.
    CodableValue::Array many;
    // These points trace a square root, all inside the unit square and in order, so the load is
    // their number. The two appended after them bring the bad values: an x that is NaN and a y of
    // 1e9.
    for (int i = 0; i < 10000; ++i)
        many.append(CodableValue(CodableValue::Object{{u"x"_s, CodableValue(i / 9999.0)},
                                                      {u"y"_s, CodableValue(std::pow(i / 9999.0, 0.5))}}));
    many.append(CodableValue(CodableValue::Object{{u"x"_s, CodableValue(std::nan(""))}, {u"y"_s, CodableValue(3.0)}}));
    many.append(CodableValue(CodableValue::Object{{u"x"_s, CodableValue(0.5)}, {u"y"_s, CodableValue(1e9)}}));
    const QImage drawn = draw(gradeWith(u"curves"_s, {{u"G"_s, CodableValue(many)}}), picture);
    ASSERT_EQ(drawn.size(), picture.size());
    const ColorCurveTables tables =
        ColorCurveTables::fromObject(CodableValue(CodableValue::Object{{u"G"_s, CodableValue(many)}}));
    ASSERT_EQ(tables.tables[1].size(), size_t(ColorCurveTables::kSize));
    // Table 1 is green. Its entries are checked directly because an 8-bit picture would hide a NaN
    // or an overshoot behind its conversion to bytes.
    for (float v : tables.tables[1])
        EXPECT_TRUE(std::isfinite(v) && v >= 0 && v <= 1);
}

// In row 0 the column number is the hue in degrees, at saturation 200 and value 220. Row 1 has
// greys from 0 to 255, so curves can be tried on pixels without a hue.
QImage hueStrip()
{
    QImage image(360, 2, QImage::Format_RGB32);
    for (int h = 0; h < 360; ++h) {
        image.setPixelColor(h, 0, QColor::fromHsv(h, 200, 220));
        image.setPixelColor(h, 1, QColor::fromHsv(h, 0, h * 255 / 359));
    }
    return image;
}

TEST(HueSatCurvesRender, NeutralCurvesLeaveThePictureBitIdentical)
{
    const QImage picture = fx::testsrc2(160, 90);
    // Hue/sat curves are offsets around 0.5, so neutral is a flat line at half height and not the
    // diagonal of the tone curves.
    const CodableValue flat = points({{0, 0.5}, {1, 0.5}});
    CodableValue::Object neutral;
    for (const QString& n : {u"H vs H"_s, u"H vs S"_s, u"H vs L"_s, u"L vs S"_s, u"S vs S"_s, u"O vs S"_s})
        neutral.insert(n, flat);
    // Replaces the flat S vs S curve with one that strays 0.003 from the middle. So small a
    // deviation still has to count as neutral and leave the picture untouched.
    neutral.insert(u"S vs S"_s, points({{0, 0.503}, {0.5, 0.497}, {1, 0.5}}));
    EXPECT_EQ(draw(gradeWith(u"hsl_curves"_s, neutral), picture), picture);
}

// Each case draws the strip with a single flat curve at an extreme, so the outcome does not depend
// on where along the curve an input falls, just on which pixels the curve acts on.
TEST(HueSatCurvesRender, EachCurveActsOnItsInput)
{
    const QImage strip = hueStrip();
    const auto saturationOf = [](QRgb p) { return QColor(p).hsvSaturation(); };
    const auto hueOf = [](QRgb p) { return QColor(p).hsvHue(); };
    struct Case {
        const char* curve;
        CodableValue points;
        std::function<void(const QImage&)> check;
    };
    const std::vector<Case> cases{
        {"H vs S", points({{0, 0}, {1, 0}}),
         [&](const QImage& out) {
             for (int h : {0, 90, 200, 330})
                 EXPECT_LE(saturationOf(out.pixel(h, 0)), 3) << h;
         }},
        {"H vs H", points({{0, 1}, {1, 1}}),
         [&](const QImage& out) {
             // Half a turn: red becomes cyan-ish.
             EXPECT_NEAR(hueOf(out.pixel(0, 0)), 180, 12);
         }},
        {"O vs S", points({{0, 0}, {1, 0}}),
         [&](const QImage& out) {
             // Hue 30 is orange and must lose most of its saturation of 200, while the blue at hue
             // 220 has to come back bit-identical: this curve is confined to hues around orange.
             EXPECT_LT(saturationOf(out.pixel(30, 0)), 40);
             EXPECT_EQ(out.pixel(220, 0), strip.pixel(220, 0));
         }},
        {"L vs S", points({{0, 1}, {1, 1}}),
         [&](const QImage& out) { EXPECT_GT(saturationOf(out.pixel(200, 0)), saturationOf(strip.pixel(200, 0))); }},
        {"H vs L", points({{0, 1}, {1, 1}}),
         [&](const QImage& out) {
             // Column 10 of the grey row is 10 × 255 / 359 = 7, so the curve must take it above 67
             // although a grey has no hue to look up.
             EXPECT_GT(qGreen(out.pixel(10, 1)), qGreen(strip.pixel(10, 1)) + 60);
             // Greys keep being grey.
             EXPECT_EQ(qRed(out.pixel(10, 1)), qBlue(out.pixel(10, 1)));
         }},
    };
    for (const Case& c : cases) {
        const QImage out = draw(gradeWith(u"hsl_curves"_s, {{QString::fromLatin1(c.curve), c.points}}), strip);
        // The checks print at most a column, so the trace adds the curve's name to a failure.
        SCOPED_TRACE(c.curve);
        c.check(out);
    }
}

TEST(HueSatCurvesRender, DamagedCurvesNeverDrawNaN)
{
    CodableValue::Array wild;
    // The x values jump about between -0.1 and 1.2, unsorted and partly outside the curve, and y
    // swings between plus and minus a million. Together they strain sorting, clamping and the
    // slope between neighbours.
    for (int i = 0; i < 500; ++i)
        wild.append(CodableValue(CodableValue::Object{{u"x"_s, CodableValue(std::fmod(i * 0.37, 1.3) - 0.1)},
                                                      {u"y"_s, CodableValue(i % 2 ? 1e6 : -1e6)}}));
    HueSatCurveTables tables = HueSatCurveTables::fromObject(
        CodableValue(CodableValue::Object{{u"H vs H"_s, CodableValue(wild)}, {u"S vs S"_s, CodableValue(wild)}}));
    // Black and white have no saturation and no hue, where a division by the colour range could
    // give NaN; the third colour is strongly saturated.
    for (const auto& rgb : {std::array<float, 3>{0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.3f}}) {
        const auto out = tables.applyPixel(rgb);
        for (float v : out)
            EXPECT_TRUE(std::isfinite(v));
    }
}

// Many colours, on rows whose width is no multiple of what the kernels work on at once.
QImage manyColours()
{
    QImage image(263, 255, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y, (x * 7 + y * 13) & 0xff));
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// NaN is turned into 0 first, because clamp passes it through and its conversion to int is
// undefined. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
int byteOf(float v)
{
    return int(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Whole pictures are drawn as each pixel through the tables one at a time gives it.
TEST_F(ColorCurvesRender, ThePictureIsEachPixelThroughTheTables)
{
    const QImage colours = manyColours();
    CodableValue::Object curves = toneCurves();
    // Replaces the identity Luma, so the channel curves and the luma shift are both at work in
    // this drawing.
    curves.insert(u"Luma"_s, points({{0, 0.05}, {0.4, 0.5}, {0.8, 0.85}, {1, 0.97}}));
    const ColorCurveTables tables = ColorCurveTables::fromObject(CodableValue(curves));
    QImage expected = colours;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            // The pixel is read before it is overwritten, so `expected` can serve as input and
            // output at once.
            const QRgb p = expected.pixel(x, y);
            float c[3] = {ColorCurveTables::lookup(tables.tables[0], float(qRed(p)) / 255.0f),
                          ColorCurveTables::lookup(tables.tables[1], float(qGreen(p)) / 255.0f),
                          ColorCurveTables::lookup(tables.tables[2], float(qBlue(p)) / 255.0f)};
            // Luma is taken after the channel curves, not from the source pixel, and the values
            // stay floats until byteOf(). Rounding in between would add an error of its own to the
            // reference.
            const float luma = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
            const float shift = ColorCurveTables::lookup(tables.tables[3], luma) - luma;
            expected.setPixel(x, y, qRgb(byteOf(c[0] + shift), byteOf(c[1] + shift), byteOf(c[2] + shift)));
        }
    const QImage drawn = draw(gradeWith(u"curves"_s, curves), colours);
    EXPECT_LE(largestDifference(drawn, expected), 1);
    // Drawn again (its tables kept from the first time), the same picture.
    EXPECT_EQ(draw(gradeWith(u"curves"_s, curves), colours), drawn);
}

TEST(HueSatCurvesRender, ThePictureIsEachPixelThroughTheCurves)
{
    const QImage picture = manyColours();
    // The curves stay near 0.5, so few colours end up clipped, where differences would be hidden.
    // Those over hue start and end at the same height, as hue 0 and hue 360 are the same red.
    const CodableValue::Object curves{{u"H vs H"_s, points({{0, 0.45}, {0.3, 0.6}, {1, 0.45}})},
                                      {u"H vs S"_s, points({{0, 0.6}, {0.5, 0.4}, {1, 0.6}})},
                                      {u"H vs L"_s, points({{0, 0.5}, {0.6, 0.58}, {1, 0.5}})},
                                      {u"L vs S"_s, points({{0, 0.4}, {1, 0.6}})},
                                      {u"S vs S"_s, points({{0, 0.55}, {1, 0.45}})},
                                      {u"O vs S"_s, points({{0, 0.3}, {1, 0.7}})}};
    const HueSatCurveTables tables = HueSatCurveTables::fromObject(CodableValue(curves));
    QImage expected = picture;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb p = expected.pixel(x, y);
            const auto c =
                tables.applyPixel({float(qRed(p)) / 255.0f, float(qGreen(p)) / 255.0f, float(qBlue(p)) / 255.0f});
            expected.setPixel(x, y, qRgb(byteOf(c[0]), byteOf(c[1]), byteOf(c[2])));
        }
    const QImage drawn = draw(gradeWith(u"hsl_curves"_s, curves), picture);
    EXPECT_LE(largestDifference(drawn, expected), 1);
    // Each curve alone too, so no stage hides behind another.
    for (auto it = curves.cbegin(); it != curves.cend(); ++it) {
        const CodableValue::Object one{{it.key(), it.value()}};
        const HueSatCurveTables alone = HueSatCurveTables::fromObject(CodableValue(one));
        QImage reference = picture;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) {
                const QRgb p = reference.pixel(x, y);
                const auto c =
                    alone.applyPixel({float(qRed(p)) / 255.0f, float(qGreen(p)) / 255.0f, float(qBlue(p)) / 255.0f});
                reference.setPixel(x, y, qRgb(byteOf(c[0]), byteOf(c[1]), byteOf(c[2])));
            }
        EXPECT_LE(largestDifference(draw(gradeWith(u"hsl_curves"_s, one), picture), reference), 1)
            << it.key().toStdString();
    }
}

} // namespace
} // namespace oryn
