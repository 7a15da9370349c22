// The colour board and the colour wheels as the picture draws them.
#include "Core/Engine/Picture/ColorBoardNode.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/ColorWheelsNode.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/VideoPrimaryGrade.h"
#include "support/LutFixtures.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Draws still pictures through the registered kernels of the colour board and the colour wheels
// and compares the pixels with reference arithmetic or with another drawing. Small builders turn
// puck positions or wheel values into an Effect; draw() samples that effect at 0 and runs its
// node's kernel on one picture. The formula tests start from the correction or primary values that
// the node derives from the same sample, so they check the drawing separately from the reading of
// the parameters. Neutral settings must return the input bit for bit, while the formula tests
// allow one code of difference per channel.
Effect effectOf(EffectType type, EffectValues parameters)
{
    Effect e;
    e.id = type.name() + u"_1";
    e.type = type;
    e.parameters = std::move(parameters);
    return e;
}

// Runs an effect without a project or timeline: the node is looked up by the effect's type, its
// parameters are sampled at 0, and the kernel gets the picture as its single input, with both
// sizes of the context set to the picture's own.
QImage draw(const Effect& effect, const QImage& picture)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(effect.type);
    EXPECT_TRUE(node && node->kernel) << effect.type.name().toStdString();
    // EXPECT_TRUE records a failure but does not stop, so this return keeps a null node or an
    // empty kernel from being used. The caller then goes on with a null image.
    if (!node || !node->kernel)
        return {};
    return node->kernel({picture}, registry.sample(effect, 0), NodeContext{picture.size(), QSizeF(picture.size())});
}

// x and y are taken as CodableValue rather than double so that a test can store text or NaN in a
// puck, as AbsurdPucksDrawASanePicture does.
CodableValue puck(const QString& mode, const QString& tonal, CodableValue x, CodableValue y)
{
    return CodableValue(CodableValue::Object{{u"id"_s, CodableValue(mode + u'-' + tonal)},
                                             {u"tonal"_s, CodableValue(tonal)},
                                             {u"x"_s, std::move(x)},
                                             {u"y"_s, std::move(y)},
                                             {u"isActive"_s, CodableValue(false)}});
}

// Four pucks of a mode, all at the centre but `tonal` at (x, y).
CodableValue::Array pucksOf(const QString& mode, const QString& tonal = {}, double x = 0.5, double y = 0.5)
{
    // The order is Master, Shadows, Midtones, Highlights, so the master is at index 0, which
    // AbsurdPucksDrawASanePicture relies on when it replaces list[0]. With the default empty
    // `tonal` no name matches and all four pucks stay at the centre.
    CodableValue::Array out;
    for (const QString& t : {u"Master"_s, u"Shadows"_s, u"Midtones"_s, u"Highlights"_s})
        out.append(t == tonal ? puck(mode, t, x, y) : puck(mode, t, 0.5, 0.5));
    return out;
}

Effect board(const CodableValue::Object& byMode)
{
    return effectOf(EffectTypeName::colorBoard, {{u"pucksByMode"_s, CodableValue(byMode)}});
}

// Column x holds grey x, so pixel(40, 0) of a drawn ramp is directly the output for input code 40.
QImage greyRamp()
{
    QImage image(256, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgb(x, x, x));
    return image;
}

class ColorBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static makes the frame once per process; each test gets a QImage that shares its
        // pixels until one of them is written to.
        static const QImage frame = test::LutFixtures::testsrc2(320, 180);
        picture = frame;
        // A fatal failure in SetUp keeps the test body from running, so no test compares two null
        // images and passes.
        ASSERT_FALSE(picture.isNull());
    }
    QImage picture;
};

// Three ways to say nothing: all pucks centred, no parameters, and a `pucks` list with a `mode`
// beside it. The last one's master is off centre in x alone; at y 0.5 a colour puck has a hue but
// no push.
TEST_F(ColorBoard, ANeutralBoardLeavesThePictureBitIdentical)
{
    const CodableValue::Object neutral{{u"Color"_s, CodableValue(pucksOf(u"Color"_s))},
                                       {u"Saturation"_s, CodableValue(pucksOf(u"Saturation"_s))},
                                       {u"Exposure"_s, CodableValue(pucksOf(u"Exposure"_s))}};
    for (const Effect& e : {board(neutral), effectOf(EffectTypeName::colorBoard, {}),
                            effectOf(EffectTypeName::colorBoard,
                                     {{u"pucks"_s, CodableValue(pucksOf(u"Color"_s, u"Master"_s, 0.9, 0.5))},
                                      {u"mode"_s, CodableValue(u"Color"_s)}})})
        EXPECT_EQ(draw(e, picture), picture);
}

// A puck's y runs from -1 at the bottom to +1 at the top, so y 1.0 is +1 EV, which the grade
// reaches at exposure 50. The x of 0.3 has no meaning for exposure and must not change the result.
// The two pictures have to be identical, not just close.
TEST_F(ColorBoard, MasterPlusOneEVEqualsTheGradesExposurePlusOneEV)
{
    const Effect e = board({{u"Exposure"_s, CodableValue(pucksOf(u"Exposure"_s, u"Master"_s, 0.3, 1.0))}});
    const Effect grade = effectOf(EffectTypeName::colorGrade, {{u"exposure"_s, CodableValue(50.0)}});
    EXPECT_EQ(draw(e, picture), ColorGradeProcessor::applyGrade(picture, grade));
}

TEST_F(ColorBoard, PucksReadOnTheReadoutsScales)
{
    struct Case {
        const char* mode;
        double x, y;
        ColorBoardCorrection expected;
    };
    ColorBoardCorrection colour;
    colour.hueDegrees[2] = 90;
    colour.push[2] = 0.5;
    ColorBoardCorrection saturation;
    saturation.saturation[2] = -1;
    ColorBoardCorrection exposure;
    exposure.exposure[2] = 1;
    for (const Case& c : {Case{"Color", 0.25, 0.75, colour}, Case{"Saturation", 0.9, 0.0, saturation},
                          Case{"Exposure", 0.0, 1.0, exposure}}) {
        const QString mode = QString::fromLatin1(c.mode);
        const Effect e = board({{mode, CodableValue(pucksOf(mode, u"Midtones"_s, c.x, c.y))}});
        EXPECT_EQ(ColorBoardNode::correctionOf(EffectNodeRegistry::shared().sample(e, 0)), c.expected) << c.mode;
    }
}

TEST_F(ColorBoard, TheTonalRangesSplitLumaIntoWeightsThatSumToOne)
{
    for (double y : {0.0, 0.1, 0.33, 0.5, 0.8, 1.0}) {
        // The three weights are shadows, midtones and highlights for a luma between 0 and 1.
        // Summing to one means that equal settings on all three ranges act like a single setting
        // over the whole picture.
        const auto w = ColorBoardNode::tonalWeights(y);
        EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-12) << y;
    }
    // Shadows exposure lifts dark greys and leaves the brightest alone.
    const QImage ramp = greyRamp();
    const QImage lifted =
        draw(board({{u"Exposure"_s, CodableValue(pucksOf(u"Exposure"_s, u"Shadows"_s, 0.5, 1.0))}}), ramp);
    // A full +1 EV would take code 40 to about 58: linear 0.0212 doubled is 0.0424, which encodes
    // to 0.228. Asking for more than 50 leaves room for a shadows weight below one at this grey.
    EXPECT_GT(qRed(lifted.pixel(40, 0)), 40 + 10);
    EXPECT_EQ(qRed(lifted.pixel(255, 0)), 255);
    EXPECT_LE(qRed(lifted.pixel(240, 0)), 241);
}

// x 0 is hue 0, red. y 1.0 pushes toward it with +1 and y 0.0 with -1, which lowers red and raises
// green and blue, so the same hue gives its complement.
TEST_F(ColorBoard, AColourPushMovesTowardItsHueOrItsComplement)
{
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    const QRgb toward =
        draw(board({{u"Color"_s, CodableValue(pucksOf(u"Color"_s, u"Master"_s, 0.0, 1.0))}}), grey).pixel(0, 0);
    const QRgb away =
        draw(board({{u"Color"_s, CodableValue(pucksOf(u"Color"_s, u"Master"_s, 0.0, 0.0))}}), grey).pixel(0, 0);
    EXPECT_GT(qRed(toward), qGreen(toward) + 40);
    EXPECT_LT(qRed(away), qGreen(away) - 40);
    // A push keeps luma about where it was.
    const auto luma = [](QRgb p) { return 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p); };
    // Red's own luma of 0.2126 is taken off the push, so red rises by 0.7874 parts while green and
    // blue fall by 0.2126. Weighted, 0.2126 × 0.7874 - 0.7874 × 0.2126 is zero; the tolerance of 2
    // covers rounding.
    EXPECT_NEAR(luma(toward), 128, 2);
}

TEST_F(ColorBoard, EveryModesPucksDrawTogether)
{
    const CodableValue::Object both{{u"Saturation"_s, CodableValue(pucksOf(u"Saturation"_s, u"Master"_s, 0.5, 0.0))},
                                    {u"Exposure"_s, CodableValue(pucksOf(u"Exposure"_s, u"Master"_s, 0.5, 0.75))}};
    const QImage drawn = draw(board(both), picture);
    const QImage exposedOnly = draw(board({{u"Exposure"_s, both.value(u"Exposure"_s)}}), picture);
    // Master saturation is at y 0.0, which is -1. If one mode hid the other's pucks, the drawing
    // could equal the one with exposure alone.
    EXPECT_NE(drawn, exposedOnly);
    // Saturation −100 % leaves grey.
    for (const QPoint at : {QPoint(20, 20), QPoint(160, 90), QPoint(300, 170)}) {
        const QRgb p = drawn.pixel(at);
        EXPECT_NEAR(qRed(p), qGreen(p), 1);
        EXPECT_NEAR(qGreen(p), qBlue(p), 1);
    }
}

// The sRGB decoding curve, with its straight part near black. Exposure is a factor on light, so
// codes have to be decoded before it and encoded again after it.
double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double v)
{
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// One pixel through the board as its documentation states it, in double precision.
QRgb boardPixel(QRgb p, const ColorBoardCorrection& k)
{
    const int codes[3] = {qRed(p), qGreen(p), qBlue(p)};
    // Luma rounded to a whole code in integers; the weights add up to 10000 and 5000 rounds to
    // nearest. Pure red gives (2126 × 255 + 5000) / 10000 = 54, and white gives exactly 255, so
    // the result stays within 0 to 255.
    const int lumaCode = (2126 * codes[0] + 7152 * codes[1] + 722 * codes[2] + 5000) / 10000;
    const auto w = ColorBoardNode::tonalWeights(lumaCode / 255.0);
    // Index 0 of the correction is the master and applies in full; indices 1 to 3 are the tonal
    // ranges, hence the t + 1 beside w[t].
    double ev = k.exposure[0], saturation = 1, push[3] = {0, 0, 0};
    for (int t = 0; t < 3; ++t) {
        ev += w[t] * k.exposure[t + 1];
        saturation += w[t] * k.saturation[t + 1];
    }
    // The tonal ranges add up and the master multiplies their sum: 0.8 from the ranges with a
    // master of 0.5 gives 1.2. Below zero the colours would turn into their complements, so the
    // factor stops at grey.
    saturation = std::max(0.0, saturation * (1 + k.saturation[0]));
    for (int t = 0; t < 4; ++t) {
        // fromHsvF takes a hue from 0 to 1. The fmod turns 360 degrees, which a puck at x 1.0
        // gives, back into 0.
        const QColor hue = QColor::fromHsvF(float(std::fmod(k.hueDegrees[t], 360.0) / 360.0), 1, 1);
        const double rgb[3] = {hue.redF(), hue.greenF(), hue.blueF()};
        const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
        for (int i = 0; i < 3; ++i)
            push[i] += (t == 0 ? 1.0 : w[t - 1]) * k.push[t] * ColorBoardNode::kColorPush * (rgb[i] - y);
    }
    double c[3];
    // Exposed values may pass 1 here; they are kept so until the final clamp, so saturation and
    // push work on the unclipped colour.
    for (int i = 0; i < 3; ++i)
        c[i] = linearToSrgb(srgbToLinear(codes[i] / 255.0) * std::exp2(ev));
    const double luma = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    int out[3];
    // The push is added after the saturation step, so it still tints a picture whose saturation is
    // 0.
    for (int i = 0; i < 3; ++i)
        out[i] = int(std::clamp(luma + (c[i] - luma) * saturation + push[i], 0.0, 1.0) * 255 + 0.5);
    return qRgb(out[0], out[1], out[2]);
}

// Every mode's pucks on every tonal range at once, on a picture of many colours
// whose rows are no multiple of what the kernel works on at once.
TEST_F(ColorBoard, ThePictureIsEachPixelThroughTheDocumentedFormulas)
{
    QImage colours(263, 255, QImage::Format_RGB32);
    // Red wraps at column 256 and blue mixes both coordinates, so neighbouring pixels differ in
    // all channels, which shows up pixels that are mixed up or skipped.
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgb(x & 0xff, y, (x * 7 + y * 13) & 0xff));
    CodableValue::Object byMode;
    for (const auto& [mode, shift] : {std::pair{u"Color"_s, 0.1}, {u"Saturation"_s, 0.05}, {u"Exposure"_s, -0.04}}) {
        CodableValue::Array pucks;
        const QStringList tonals{u"Master"_s, u"Shadows"_s, u"Midtones"_s, u"Highlights"_s};
        // The offsets alternate in sign and grow with t. For Color the y values are 0.4, 0.7, 0.2
        // and 0.9, all inside the board, so no puck is clamped, and the hues are 72, 144, 216 and
        // 288 degrees.
        for (int t = 0; t < 4; ++t)
            pucks.append(puck(mode, tonals[t], 0.2 + 0.2 * t, 0.5 + shift * (t % 2 ? 1 : -1) * (1 + t)));
        byMode.insert(mode, CodableValue(pucks));
    }
    const Effect e = board(byMode);
    const ColorBoardCorrection k = ColorBoardNode::correctionOf(EffectNodeRegistry::shared().sample(e, 0));
    // A neutral correction would turn the comparison below into picture against unchanged picture,
    // which proves nothing about the formulas.
    ASSERT_FALSE(k.isNeutral());
    const QImage drawn = draw(e, colours);
    // Collects the largest error and reports it once instead of failing separately for thousands
    // of pixels.
    int worst = 0;
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x) {
            const QRgb got = drawn.pixel(x, y), want = boardPixel(colours.pixel(x, y), k);
            worst = std::max({worst, std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                              std::abs(qBlue(got) - qBlue(want))});
        }
    EXPECT_LE(worst, 1);
    // Drawn again (its tables kept from the first time), the same picture.
    EXPECT_EQ(draw(e, colours), drawn);
}

TEST_F(ColorBoard, AbsurdPucksDrawASanePicture)
{
    const double nan = std::nan("");
    struct Case {
        CodableValue x, y;
        double sameAsY;
    };
    // Each case names the ordinary y it must draw like: 1e9 stops at 1.0, -1e9 at 0.0, and NaN
    // counts as the centre. Text for x goes with y 0.5, so that board must draw as a neutral one.
    for (const Case& c :
         {Case{CodableValue(0.5), CodableValue(1e9), 1.0}, Case{CodableValue(0.5), CodableValue(-1e9), 0.0},
          Case{CodableValue(0.5), CodableValue(nan), 0.5}, Case{CodableValue(u"x"_s), CodableValue(0.5), 0.5}}) {
        CodableValue::Array list = pucksOf(u"Exposure"_s);
        list[0] = puck(u"Exposure"_s, u"Master"_s, c.x, c.y);
        const QImage drawn = draw(board({{u"Exposure"_s, CodableValue(list)}}), picture);
        const QImage expected =
            draw(board({{u"Exposure"_s, CodableValue(pucksOf(u"Exposure"_s, u"Master"_s, 0.5, c.sameAsY))}}), picture);
        EXPECT_EQ(drawn, expected) << c.sameAsY;
    }
}

// The video-style primary grading formulas: lift and gain, then the gamma,
//     out = (gain × (in + lift) / (1 + lift × gain)) ^ (1 / gamma)
// with each value the channel's and the master's together (lift added, gamma and
// gain multiplied), the power keeping the sign.
double primaryFormula(const VideoPrimaryValues& v, int channel, double in)
{
    const double lift = v.lift[channel] + v.lift[3];
    const double gamma = v.gamma[channel] * v.gamma[3];
    const double gain = v.gain[channel] * v.gain[3];
    const double t = gain * (in + lift) / (1 + lift * gain);
    // pow of a negative base with a fractional exponent is NaN, so the power works on the
    // magnitude and the sign is put back.
    return std::copysign(std::pow(std::abs(t), 1 / gamma), t);
}

// Three values per range, in the order shadows, midtones, highlights: hue in degrees, saturation,
// brightness. Zero for saturation and brightness is neutral.
Effect wheels(double sh, double ss, double sb, double mh, double ms, double mb, double hh, double hs, double hb)
{
    return effectOf(EffectTypeName::colorWheels,
                    {{u"shadows_hue"_s, CodableValue(sh)},
                     {u"shadows_sat"_s, CodableValue(ss)},
                     {u"shadows_brightness"_s, CodableValue(sb)},
                     {u"midtones_hue"_s, CodableValue(mh)},
                     {u"midtones_sat"_s, CodableValue(ms)},
                     {u"midtones_brightness"_s, CodableValue(mb)},
                     {u"highlights_hue"_s, CodableValue(hh)},
                     {u"highlights_sat"_s, CodableValue(hs)},
                     {u"highlights_brightness"_s, CodableValue(hb)}});
}

// The grey row takes all channels through 0 to 255 together. The other two run them against each
// other, so a channel drawn with another channel's values gives a visible error.
QImage colourRamp()
{
    QImage image(256, 3, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        image.setPixel(x, 0, qRgb(x, x, x));
        image.setPixel(x, 1, qRgb(x, 255 - x, x / 2));
        image.setPixel(x, 2, qRgb(255 - x, x / 3, x));
    }
    return image;
}

TEST(ColorWheelsRender, NeutralWheelsLeaveThePictureBitIdentical)
{
    const QImage picture = test::LutFixtures::testsrc2(160, 90);
    EXPECT_EQ(draw(wheels(0, 0, 0, 0, 0, 0, 0, 0, 0), picture), picture);
    // A hue without saturation is the centre too.
    EXPECT_EQ(draw(wheels(200, 0, 0, 90, 0, 0, 10, 0, 0), picture), picture);
}

// The first three cases move one wheel each, so a failure names the stage, and the last moves all
// of them. The primary values come from the node itself; which wheel feeds which range is checked
// in EachWheelActsOnItsOwnRange.
TEST(ColorWheelsRender, OutputsEqualThePrimaryGradingFormulas)
{
    struct Case {
        const char* name;
        Effect effect;
    };
    const QImage ramp = colourRamp();
    for (const Case& c :
         {Case{"lift", wheels(0, 0.6, 0.2, 0, 0, 0, 0, 0, 0)}, Case{"gamma", wheels(0, 0, 0, 210, 0.8, -0.4, 0, 0, 0)},
          Case{"gain", wheels(0, 0, 0, 0, 0, 0, 45, 1.0, -0.3)},
          Case{"all", wheels(120, 0.3, -0.1, 300, 0.5, 0.3, 20, 0.7, 0.2)}}) {
        const VideoPrimaryValues v = ColorWheelsNode::primaryOf(EffectNodeRegistry::shared().sample(c.effect, 0));
        const QImage drawn = draw(c.effect, ramp);
        int worst = 0;
        for (int y = 0; y < ramp.height(); ++y)
            for (int x = 0; x < ramp.width(); ++x) {
                const QRgb in = ramp.pixel(x, y), out = drawn.pixel(x, y);
                const int ins[3] = {qRed(in), qGreen(in), qBlue(in)};
                const int outs[3] = {qRed(out), qGreen(out), qBlue(out)};
                for (int ch = 0; ch < 3; ++ch) {
                    // The formula can leave 0 to 1 while the 8-bit picture cannot, so the
                    // reference is clamped before it is rounded.
                    const double f = std::clamp(primaryFormula(v, ch, ins[ch] / 255.0), 0.0, 1.0);
                    worst = std::max(worst, std::abs(outs[ch] - int(std::lround(f * 255))));
                }
            }
        EXPECT_LE(worst, 1) << c.name;
    }
}

TEST(ColorWheelsRender, EachWheelActsOnItsOwnRange)
{
    const QImage ramp = greyRamp();
    // Shadows toward blue lift blue in the blacks; highlights toward red warm the whites.
    const QImage lifted = draw(wheels(240, 1, 0, 0, 0, 0, 0, 0, 0), ramp);
    EXPECT_GT(qBlue(lifted.pixel(10, 0)), qRed(lifted.pixel(10, 0)) + 20);
    const QImage gained = draw(wheels(0, 0, 0, 0, 0, 0, 0, 1, 0), ramp);
    EXPECT_GT(qRed(gained.pixel(200, 0)), qGreen(gained.pixel(200, 0)) + 20);
    // Gain multiplies, so near black it has almost nothing to act on; the same wheel that parts
    // red from green by over 20 at code 200 may part them by 2 at most here.
    EXPECT_LE(std::abs(qRed(gained.pixel(2, 0)) - qGreen(gained.pixel(2, 0))), 2);
    // Midtone brightness raises the middle and keeps the ends.
    const QImage brighter = draw(wheels(0, 0, 0, 0, 0, 1, 0, 0, 0), ramp);
    // Gamma is a power, and 0 and 1 stay themselves under a positive power, so the ends can be
    // compared exactly. Taking 128 above 160 needs a gamma above about 1.48.
    EXPECT_GT(qRed(brighter.pixel(128, 0)), 160);
    EXPECT_EQ(qRed(brighter.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(brighter.pixel(255, 0)), 255);
}

TEST(ColorWheelsRender, AbsurdStoredValuesDrawASanePicture)
{
    const QImage picture = test::LutFixtures::testsrc2(64, 36);
    const double nan = std::nan("");
    for (const Effect& e : {wheels(nan, 1e9, -5, 1e12, -3, nan, -720, 2, 1e300)}) {
        const QImage drawn = draw(e, picture);
        // No particular look is asked for here, just a picture of full size; a null image would
        // fail.
        ASSERT_EQ(drawn.size(), picture.size());
    }
    // Out-of-range primary values are brought into what the transform takes.
    bool adjusted = false;
    VideoPrimaryValues v;
    // Zero or a negative gamma has no usable 1 / gamma, so checked() has to return a positive one.
    // The NaN gain must come back as 1, its neutral value.
    v.gamma = {-5, 1, 1, 1};
    v.gain = {1, std::nan(""), 1, 1};
    const VideoPrimaryValues fixed = VideoPrimaryGrade::checked(v, &adjusted);
    EXPECT_TRUE(adjusted);
    EXPECT_GT(fixed.gamma[0], 0);
    EXPECT_EQ(fixed.gain[1], 1);
    QImage copy = picture;
    // apply() works in place and gets the raw `v`, not `fixed`, so it has to cope with such values
    // itself.
    VideoPrimaryGrade::apply(copy, v);
    EXPECT_FALSE(copy.isNull());
}

} // namespace
} // namespace oryn
