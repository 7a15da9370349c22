// The film look: its settings value, stock presets and the "film_grain" stage.
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FilmLookNode.h"
#include "Core/Models/Color/FilmLookSettings.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using Base = FilmLookSettings::FilmBase;

// Round-trips the settings through their JSON text, then breaks that text one flaw at a time. A
// flawed text must give no settings at all, rather than settings patched up with defaults.
TEST(FilmLook, SettingsReadBackAsWrittenAndAFlawFailsTheRead)
{
    const FilmLookSettings defaults;
    const auto text = defaults.toJson();
    ASSERT_TRUE(text);
    const QJsonObject object = QJsonDocument::fromJson(*text).object();
    // Pins the number of keys written, so a field added to the JSON has to be added here too.
    EXPECT_EQ(object.size(), 14);
    EXPECT_EQ(object.value(u"filmBase"_s).toString(), u"None"_s);
    EXPECT_EQ(object.value(u"halationColor"_s).toString(), u"red"_s);
    EXPECT_EQ(FilmLookSettings::fromJson(*text), defaults);
    FilmLookSettings kodak;
    kodak.filmBase = Base::kodak5207;
    kodak.enabled = true;
    EXPECT_EQ(FilmLookSettings::fromJson(*kodak.toJson()), kodak);
    EXPECT_TRUE(kodak.toJson()->contains("\"Kodak 5207\""));
    QByteArray missing = *text, caseName = *text, wrongKind = *text;
    // These edits match the exact compact text of the defaults. If a default or the spacing
    // changes, the replacement finds nothing, the text stays valid and the loop below fails.
    missing.replace(R"("vignetteSoftness":0.5,)", "");
    caseName.replace(R"("None")", R"("none")");
    // A number in place of a bool counts as a flaw; 0 is not read as false.
    wrongKind.replace(R"("enabled":false)", R"("enabled":0)");
    for (const QByteArray& bad : {missing, caseName, wrongKind, QByteArray("[]"), QByteArray("{")})
        EXPECT_FALSE(FilmLookSettings::fromJson(bad)) << bad.toStdString();
    FilmLookSettings nan;
    // JSON has no NaN, so the write itself has to fail instead of storing something that reads
    // back differently.
    nan.grainAmount = std::nan("");
    EXPECT_FALSE(nan.toJson());
}

TEST(FilmLook, StockPresetsWriteTheirFieldsAndLeaveTheRest)
{
    // One row per stock with the values expected after the preset. A halation of 0.5 marks the
    // stocks that leave halation alone, since 0.5 is what the loop sets beforehand.
    struct Case {
        Base stock;
        double grain, size, halation, contrast, saturation;
    };
    for (const Case& c :
         {Case{Base::kodak5207, 0.12, 1.2, 0.15, 0.2, 0.1}, Case{Base::fuji500d, 0.1, 1.0, 0.08, 0.1, 0.2},
          Case{Base::kodak250d, 0.08, 0.8, 0.5, 0.15, 0.05}, Case{Base::ektachrome, 0.06, 0.7, 0.5, 0.25, 0.35},
          Case{Base::blackAndWhite, 0.2, 1.8, 0.5, 0.3, -1.0}}) {
        FilmLookSettings s;
        s.halationAmount = 0.5;
        s.vignetteAmount = 0.4;
        s.bleachBypassAmount = 0.3;
        s.halationRadius = 90;
        s.halationColor = u"white"_s;
        s.grainColorEnabled = true;
        // Copied before the preset runs, so vignette, bleach bypass, radius, colour and the colour
        // grain switch are expected to keep the values just set.
        FilmLookSettings expected = s;
        s.applyPreset(c.stock);
        expected.grainAmount = c.grain;
        expected.grainSize = c.size;
        expected.halationAmount = c.halation;
        expected.contrastBoost = c.contrast;
        expected.saturationShift = c.saturation;
        EXPECT_EQ(s, expected) << rawValue(c.stock).toStdString();
    }
    FilmLookSettings s;
    s.applyPreset(Base::kodak5207);
    s.applyPreset(Base::kodak250d);
    // Presets stack: the first one writes a halation of 0.15, the second has none of its own, so
    // 0.15 stays. The result therefore depends on the order in which stocks are chosen.
    EXPECT_DOUBLE_EQ(s.halationAmount, 0.15);
    const FilmLookSettings before = s;
    // The empty stock is not a reset; it leaves the numbers of the last preset in place.
    s.applyPreset(Base::none);
    EXPECT_EQ(s, before);
}

QImage grey(int w, int h, int v)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(qRgb(v, v, v));
    return picture;
}

// Builds a context whose two sizes agree, so the look is drawn at scale 1. Frame and clip both
// decide the grain pattern, which is why the tests can vary them.
NodeContext contextAt(QSize size, qint64 frame, const QString& clip = u"clip-1"_s)
{
    NodeContext c{size, QSizeF(size)};
    c.clipFrame = frame;
    c.clipID = clip;
    return c;
}

struct Stats {
    double mean = 0, deviation = 0;
};

// Measures the green channel, which is enough for the grey pictures used here. The deviation is
// the root of the mean square less the squared mean, and the picture must not be empty because the
// sums are divided by its pixel count.
Stats statsOf(const QImage& picture)
{
    double sum = 0, squares = 0;
    const double n = double(picture.width()) * picture.height();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int v = qGreen(picture.pixel(x, y));
            sum += v;
            squares += double(v) * v;
        }
    const double mean = sum / n;
    // On a flat picture rounding can push the difference slightly below zero, and the root would
    // then be NaN; the clamp keeps it at 0.
    return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

// Correlation of the grain with itself moved by `lag` pixels to the right (or, with
// `other`, of two pictures at the same place).
double correlation(const QImage& a, const QImage& b, int lag)
{
    // Both pictures need the same size, since the loops take their bounds from the first, and both
    // need some variation, since a flat one has a deviation of 0 and the division below would
    // fail.
    const Stats sa = statsOf(a), sb = statsOf(b);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x + lag < a.width(); ++x, ++n)
            sum += (qGreen(a.pixel(x, y)) - sa.mean) * (qGreen(b.pixel(x + lag, y)) - sb.mean);
    // Divides by the pairs actually visited: a lag of 2 on a 256 pixel row gives 254 pairs, not
    // 256.
    return sum / n / (sa.deviation * sb.deviation);
}

TEST(FilmLook, NeutralSettingsLeaveThePictureBitForBit)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    FilmLookSettings off; // grain 0.15, but switched off
    EXPECT_EQ(FilmLookNode::draw(picture, off, contextAt(picture.size(), 0)), picture);
    FilmLookSettings neutral;
    neutral.enabled = true;
    // Grain is on by default, so switching the look on is neutral only once the amount is cleared.
    neutral.grainAmount = 0;
    EXPECT_EQ(FilmLookNode::draw(picture, neutral, contextAt(picture.size(), 0)), picture);
}

TEST(FilmLook, GrainDeviationFollowsTheAmountAndKeepsTheMean)
{
    const QImage mid = grey(256, 256, 128);
    for (const double amount : {0.1, 0.25, 0.5}) {
        FilmLookSettings s;
        s.enabled = true;
        s.grainAmount = amount;
        s.grainSize = 1.0;
        const Stats st = statsOf(FilmLookNode::draw(mid, s, contextAt(mid.size(), 7)));
        EXPECT_NEAR(st.mean, 128, 0.5) << amount;
        // 4·L·(1 − L) at L = 128/255 is 0.99998.
        EXPECT_NEAR(st.deviation, amount * FilmLookNode::kGrainDeviation * 255, 0.08 * amount * 30.6 + 0.3) << amount;
    }
}

TEST(FilmLook, GrainSizeSetsItsCorrelationLengthAndEveryFrameDiffers)
{
    const QImage mid = grey(256, 256, 128);
    FilmLookSettings s;
    s.enabled = true;
    s.grainAmount = 0.5;
    // No correlation is below -1, so the first size passes and each later one has to beat the size
    // before it.
    double previous = -1;
    for (const double size : {0.5, 2.0, 5.0}) {
        s.grainSize = size;
        // Same frame twice, so the grain is compared with itself two pixels along. Coarser grain
        // makes such neighbours more alike.
        const double c = correlation(FilmLookNode::draw(mid, s, contextAt(mid.size(), 3)),
                                     FilmLookNode::draw(mid, s, contextAt(mid.size(), 3)), 2);
        EXPECT_GT(c, previous) << size;
        previous = c;
    }
    // Even the coarsest grain must still vary over two pixels and not smear into a flat patch.
    EXPECT_LT(previous, 0.95);
    s.grainSize = 1.5;
    const QImage a = FilmLookNode::draw(mid, s, contextAt(mid.size(), 10));
    const QImage b = FilmLookNode::draw(mid, s, contextAt(mid.size(), 11));
    // Independent noise never correlates at exactly 0 over a finite picture, hence a small bound.
    EXPECT_LT(std::abs(correlation(a, b, 0)), 0.03);
    // The same clip and frame draw the same grain (viewer and export agree).
    EXPECT_EQ(a, FilmLookNode::draw(mid, s, contextAt(mid.size(), 10)));
    // The clip takes part in the pattern too, so two clips at the same frame do not share their
    // grain.
    EXPECT_NE(a, FilmLookNode::draw(mid, s, contextAt(mid.size(), 10, u"clip-2"_s)));
}

TEST(FilmLook, GrainIsStrongestInTheMidtones)
{
    FilmLookSettings s;
    s.enabled = true;
    s.grainAmount = 0.5;
    // The grain weight is 4·L·(1 − L): about 1 at 128, about 0.42 at both 30 and 225, and 0 at
    // black and white, where the picture must stay perfectly flat.
    const auto deviationAt = [&](int v) {
        return statsOf(FilmLookNode::draw(grey(128, 128, v), s, contextAt(QSize(128, 128), 1))).deviation;
    };
    EXPECT_GT(deviationAt(128), deviationAt(30));
    EXPECT_GT(deviationAt(128), deviationAt(225));
    EXPECT_EQ(deviationAt(0), 0);
    EXPECT_EQ(deviationAt(255), 0);
}

TEST(FilmLook, VignetteDarkensMonotonicallyTowardTheCorners)
{
    FilmLookSettings s;
    s.enabled = true;
    s.grainAmount = 0;
    s.vignetteAmount = 0.8;
    const QImage out = FilmLookNode::draw(grey(200, 100, 200), s, contextAt(QSize(200, 100), 0));
    // Above any 8-bit value, so the first pixel always passes.
    int previous = 256;
    for (int i = 0; i <= 50; ++i) {
        // Walks the diagonal from the centre (100, 50) to the corner (199, 99). Multiplying before
        // dividing keeps the integer steps even: i = 25 lands on (149, 74).
        const int v = qGreen(out.pixel(100 + i * 99 / 50, 50 + i * 49 / 50));
        // Neighbouring steps may round to the same level, so equal values are allowed.
        EXPECT_LE(v, previous) << i;
        previous = v;
    }
    EXPECT_EQ(qGreen(out.pixel(100, 50)), 200);
    // After the loop this holds the corner pixel, which must have fallen below 80.
    EXPECT_LT(previous, 200 * 0.4);
}

TEST(FilmLook, HalationTintsAroundHighlightsAndToneMovesAsItSays)
{
    QImage picture = grey(120, 120, 40);
    for (int y = 50; y < 70; ++y)
        for (int x = 50; x < 70; ++x)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    FilmLookSettings s;
    s.enabled = true;
    s.grainAmount = 0;
    s.halationAmount = 1;
    s.halationRadius = 20;
    const QImage red = FilmLookNode::draw(picture, s, contextAt(picture.size(), 0));
    // Five pixels left of the white square and well inside the radius of 20, so the glow has to
    // reach it.
    const QRgb near = red.pixel(45, 60);
    EXPECT_GT(qRed(near), 60);
    // Compares what was added over the background of 40: red must gain more than twice what blue
    // does.
    EXPECT_GT(qRed(near) - 40, 2 * (qBlue(near) - 40));
    EXPECT_EQ(red.pixel(2, 2), picture.pixel(2, 2)); // far from any highlight
    // Starts again from the defaults so that the halation does not leak into the tone checks.
    s = FilmLookSettings{};
    s.enabled = true;
    s.grainAmount = 0;
    s.saturationShift = -1;
    QImage colour(8, 8, QImage::Format_RGB32);
    colour.fill(qRgb(200, 60, 30));
    const QRgb bw = FilmLookNode::draw(colour, s, contextAt(colour.size(), 0)).pixel(1, 1);
    EXPECT_NEAR(qRed(bw), qBlue(bw), 1);
    s.saturationShift = 0;
    s.contrastBoost = 1;
    const QRgb contrasty = FilmLookNode::draw(colour, s, contextAt(colour.size(), 0)).pixel(1, 1);
    // Contrast pushes values away from the middle: the bright red channel rises above 200 and the
    // dark blue one drops below 30.
    EXPECT_GT(qRed(contrasty), 200);
    EXPECT_LT(qBlue(contrasty), 30);
}

// Opaque 8-bit pictures take a path of their own, row band by row band without a
// float copy of the picture; pictures with alpha keep the float path. Both must
// draw the same look, for every stage and at the preview's scale too.
TEST(FilmLook, OpaquePicturesGetTheSameLookAsTheFloatPath)
{
    // Odd sizes, so the bands, the halation's cells and the vignette's centre fall
    // between pixels; highlights for the halation, shadows and midtones for the grain.
    QImage picture(203, 117, QImage::Format_RGB32);
    // Bright 20 pixel blocks lie in diagonal stripes over a ramp; red runs from 0 at x = 0 to 255
    // at x = 202.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             (x / 20 + y / 20) % 3 == 0 ? qRgb(250, 245, 235)
                                                        : qRgb(x * 255 / 202, y * 2, (x * 3 + y * 5) % 256));
    struct Case {
        const char* name;
        // Applied over the defaults with the look switched on, so a case that is not about grain
        // has to clear the grain amount itself.
        std::function<void(FilmLookSettings&)> set;
        double scale;
    };
    const std::vector<Case> cases = {
        {"mono grain", [](FilmLookSettings& s) { s.grainAmount = 0.6; }, 1.0},
        {"colour grain at half size",
         [](FilmLookSettings& s) {
             s.grainAmount = 0.4;
             s.grainSize = 3;
             s.grainColorEnabled = true;
         },
         0.5},
        {"grain finer than a pixel",
         [](FilmLookSettings& s) {
             s.grainAmount = 0.5;
             s.grainSize = 0.5;
         },
         1.0},
        {"coarse grain", [](FilmLookSettings& s) { s.grainSize = 5; }, 1.0},
        {"red halation",
         [](FilmLookSettings& s) {
             s.grainAmount = 0;
             s.halationAmount = 0.8;
             s.halationRadius = 30;
         },
         1.0},
        {"orange halation at half size",
         [](FilmLookSettings& s) {
             s.grainAmount = 0;
             s.halationAmount = 1;
             s.halationRadius = 200;
             s.halationColor = u"orange"_s;
         },
         0.5},
        {"vignette",
         [](FilmLookSettings& s) {
             s.grainAmount = 0;
             s.vignetteAmount = 0.9;
             s.vignetteRadius = 0.4;
             s.vignetteSoftness = 0.8;
         },
         1.0},
        {"tone",
         [](FilmLookSettings& s) {
             s.grainAmount = 0;
             s.bleachBypassAmount = 0.7;
             s.contrastBoost = 0.4;
             s.saturationShift = -0.3;
         },
         1.0},
        {"everything",
         [](FilmLookSettings& s) {
             // The preset comes first because it overwrites several amounts; the lines after it
             // add what it leaves alone.
             s.applyPreset(Base::kodak5207);
             s.grainColorEnabled = true;
             s.halationColor = u"white"_s;
             s.vignetteAmount = 0.5;
             s.bleachBypassAmount = 0.2;
         },
         0.5},
    };
    // Same colours with full alpha, so only the format decides which path is taken.
    const QImage withAlpha = picture.convertToFormat(QImage::Format_ARGB32);
    for (const Case& c : cases) {
        FilmLookSettings s;
        s.enabled = true;
        c.set(s);
        // The second size is the full one: at scale 0.5 the 203 by 117 picture stands for a frame
        // of 406 by 234.
        NodeContext context{picture.size(), QSizeF(picture.size()) / c.scale};
        context.clipFrame = 12;
        context.clipID = u"clip-1"_s;
        const QImage opaque = FilmLookNode::draw(picture, s, context);
        const QImage floats = FilmLookNode::draw(withAlpha, s, context);
        ASSERT_EQ(opaque.format(), QImage::Format_RGB32) << c.name;
        ASSERT_EQ(floats.size(), opaque.size()) << c.name;
        int worst = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb a = opaque.pixel(x, y), b = floats.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        // The two paths round differently, so one level of difference in a channel is accepted.
        EXPECT_LE(worst, 1) << c.name;
        // Without this, two paths that both did nothing would agree and pass.
        EXPECT_NE(opaque, picture) << c.name;
    }
}

// The stored effect: the panel's JSON keys are the node's parameters, read
// through the keyframe sampler, and absurd stored numbers draw a sane picture.
TEST(FilmLook, TheStoredEffectDrawsThroughTheRegistry)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(u"film_grain"_s);
    // Asserted rather than expected, because the kernel is called further down.
    ASSERT_TRUE(node && node->kernel && node->onDecodedPicture);
    Effect e;
    e.id = u"fg"_s;
    e.type = EffectTypeName::filmGrain;
    e.parameters = {{u"enabled"_s, CodableValue(true)},
                    {u"grainAmount"_s, CodableValue(std::numeric_limits<double>::quiet_NaN())},
                    {u"vignetteAmount"_s, CodableValue(1e300)},
                    {u"halationColor"_s, CodableValue(u"purple"_s)},
                    {u"filmBase"_s, CodableValue(u"Kodak 5207"_s)}};
    const EffectValues values = registry.sample(e, 0);
    const FilmLookSettings s = FilmLookNode::settingsOf(*node, values);
    EXPECT_TRUE(s.enabled);
    // NaN falls back to the default. It is also not the 0.12 of the stored stock: naming a film
    // base does not apply its preset.
    EXPECT_DOUBLE_EQ(s.grainAmount, 0.15);
    // A finite but absurd number is clamped to the top of the range instead of being replaced by
    // the default.
    EXPECT_DOUBLE_EQ(s.vignetteAmount, 1);
    // An unknown colour name falls back to red, whereas the strict JSON read refuses a text with
    // an unknown film base.
    EXPECT_EQ(s.halationColor, u"red"_s);
    EXPECT_EQ(s.filmBase, Base::kodak5207);
    const QImage out = node->kernel({grey(32, 32, 128)}, values, contextAt(QSize(32, 32), 0));
    EXPECT_EQ(out.size(), QSize(32, 32));
    // In a single pixel the centre and the corner coincide and there are no neighbours to blur,
    // yet a picture of the same size must come back.
    const QImage one = node->kernel({grey(1, 1, 128)}, values, contextAt(QSize(1, 1), 0));
    EXPECT_EQ(one.size(), QSize(1, 1));
}

} // namespace
} // namespace oryn
