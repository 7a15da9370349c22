/*
 * Compares the blend formulas with independent references: ffmpeg's blend filter for the separable
 * modes, the W3C helpers in double precision for the component modes, and a plain pixel-by-pixel
 * compositing rule for every mode with alpha and opacity. Further tests cover the stored mode
 * names, clips drawn through a timeline, extreme opacities, and which pictures may share pixels.
 * Some comparisons go through ours(), which returns the 8-bit output; the stricter ones look at
 * the 16-bit working pixels, where smaller errors show.
 */
#include "Core/Engine/Picture/BlendFormulas.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/FfmpegFilterFrame.h"
#include "support/ImageCompare.h"
#include "support/TimelinePictures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn {
namespace {

// Two busy opaque pictures that cover the whole range of every channel.
QImage backdrop(QSize size = {160, 90})
{
    QImage image(size, QImage::Format_RGB32);
    // Red rises from left to right and green from top to bottom. Dividing by the size less one
    // makes the last column and row reach exactly 255, so both sides must be longer than one
    // pixel.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), (x * 7 + y * 13) % 256));
    return image;
}

QImage layer(QSize size = {160, 90})
{
    QImage image(size, QImage::Format_RGB32);
    // Green falls from left to right while the backdrop's red rises, so the two pictures meet in
    // many different combinations. The width must be more than one pixel because of the division.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((y * 11 + x * 3) % 256, 255 - x * 255 / (size.width() - 1), (x * y) % 256));
    return image;
}

QImage ours(BlendFormula formula, const QImage& under, const QImage& over, double opacity = 1.0)
{
    // The result is converted to the output format, so a comparison made with it includes the
    // rounding to 8 bits.
    return WorkingFrame::toOutput(BlendFormulas::composite(under, over, formula, opacity));
}

// The modes whose formula ffmpeg's blend filter shares. Its first input is the top
// layer (A), the second the bottom (B); its "overlay" decides by the top and its
// "hardlight" by the bottom, the other way round from the W3C names, and its
// "subtract" takes the bottom from the top.
struct SameFormula {
    BlendFormula formula;
    const char* ffmpegMode;
    // Set for subtract alone: the filter takes its second input from its first, so the backdrop
    // has to go in first. A backdrop of 200 under a layer of 50 then gives 150.
    bool backdropFirst;
};

// Dodge and burn at the two points where the W3C text settles what a division by
// zero gives and ffmpeg settles it the other way (a white layer dodging black
// stays black there; a black layer burning white stays white): those channels
// take the W3C value, every other one is ffmpeg's own.
QImage cornersAsW3C(QImage reference, BlendFormula formula, const QImage& under, const QImage& over)
{
    if (formula != BlendFormula::colorDodge && formula != BlendFormula::colorBurn)
        return reference;
    const bool dodge = formula == BlendFormula::colorDodge;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb b = under.pixel(x, y), s = over.pixel(x, y), r = reference.pixel(x, y);
            int out[3] = {qRed(r), qGreen(r), qBlue(r)};
            const int bs[3] = {qRed(b), qGreen(b), qBlue(b)}, ss[3] = {qRed(s), qGreen(s), qBlue(s)};
            // Each channel is decided by itself, as a pixel can have one channel at such a point
            // and the others elsewhere.
            for (int i = 0; i < 3; ++i) {
                if (dodge && bs[i] == 0 && ss[i] == 255)
                    out[i] = 0;
                if (!dodge && bs[i] == 255 && ss[i] == 0)
                    out[i] = 255;
            }
            reference.setPixel(x, y, qRgb(out[0], out[1], out[2]));
        }
    }
    return reference;
}

TEST(BlendModes, SeparableModesMatchFfmpegBlend)
{
    // The add and linearDodge formulas are both held to the filter's addition. The component modes
    // are not in this table; they have their own test against the W3C formulas.
    const SameFormula cases[] = {
        {BlendFormula::normal, "normal", false},         {BlendFormula::add, "addition", false},
        {BlendFormula::linearDodge, "addition", false},  {BlendFormula::subtract, "subtract", true},
        {BlendFormula::multiply, "multiply", false},     {BlendFormula::screen, "screen", false},
        {BlendFormula::overlay, "hardlight", false},     {BlendFormula::hardLight, "overlay", false},
        {BlendFormula::difference, "difference", false}, {BlendFormula::exclusion, "exclusion", false},
        {BlendFormula::darken, "darken", false},         {BlendFormula::lighten, "lighten", false},
        {BlendFormula::colorDodge, "dodge", false},      {BlendFormula::colorBurn, "burn", false},
    };
    // Two frames of ffmpeg's test source, as a camera's pictures would be: the
    // second turned round, so every part lies over another.
    const QImage under = test::ffmpegSourceFrame(QStringLiteral("testsrc2=size=320x180"), {320, 180});
    const QImage over = test::ffmpegSourceFrame(
        QStringLiteral("testsrc2=size=320x180:rate=30,trim=start_frame=17,hflip,vflip,hue=h=90"), {320, 180});
    ASSERT_FALSE(under.isNull());
    ASSERT_FALSE(over.isNull());
    for (const SameFormula& c : cases) {
        const QString graph =
            QStringLiteral("[0:v][1:v]blend=all_mode=%1,format=rgb24").arg(QLatin1String(c.ffmpegMode));
        const QImage reference =
            test::ffmpegFilterFrame(c.backdropFirst ? QList<QImage>{under, over} : QList<QImage>{over, under}, graph);
        ASSERT_FALSE(reference.isNull()) << c.ffmpegMode;
        // With the usual peak of 255, 45 dB is a root mean square error of about 1.4 code values,
        // which leaves room for rounding differences between the two implementations.
        EXPECT_GE(test::psnr(ours(c.formula, under, over), cornersAsW3C(reference, c.formula, under, over)), 45.0)
            << BlendFormulas::nameOf(c.formula).toStdString();
    }
}

// The W3C non-separable helpers, written out again in double precision.
using Colour = std::array<double, 3>;
double lum(const Colour& c)
{
    // The weights add up to 1, so adding the same amount to all three channels changes the result
    // by just that amount. setLum relies on this.
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}
Colour clipColour(Colour c)
{
    // The three values are taken once, before the loop changes the channels; computing them again
    // for each channel would scale the channels by different amounts. A channel outside 0 to 1 is
    // cured by pulling all three towards l, which keeps the luminosity.
    const double l = lum(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}
Colour setLum(Colour c, double l)
{
    // Pure red (1, 0, 0) has luminosity 0.3. Set to 0.5 it first becomes (1.2, 0.2, 0.2), and
    // clipping then gives about (1, 0.286, 0.286), whose luminosity is still 0.5.
    const double d = l - lum(c);
    return clipColour({c[0] + d, c[1] + d, c[2] + d});
}
double sat(const Colour& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}
Colour setSat(const Colour& c, double s)
{
    // The smallest channel goes to 0, the largest to s, and the middle one keeps its relative
    // place: (0.2, 0.5, 0.8) with s = 0.3 becomes (0, 0.15, 0.3). A grey has no spread to scale
    // and becomes black, which also avoids dividing by zero.
    const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    Colour out{};
    for (size_t i = 0; i < 3; ++i)
        out[i] = mx > mn ? (c[i] - mn) * s / (mx - mn) : 0.0;
    return out;
}

TEST(BlendModes, ComponentModesFollowTheW3CFormulas)
{
    // Each pair is backdrop, then layer. Grey, white and black backdrops reach the cases without
    // saturation and at the ends of luminosity, and the pair of equal colours must come back
    // unchanged in all four modes.
    const std::array<std::pair<QRgb, QRgb>, 6> pairs{{{qRgb(200, 40, 30), qRgb(20, 180, 220)},
                                                      {qRgb(128, 128, 128), qRgb(250, 10, 10)},
                                                      {qRgb(10, 10, 10), qRgb(240, 240, 20)},
                                                      {qRgb(255, 255, 255), qRgb(0, 90, 200)},
                                                      {qRgb(60, 200, 90), qRgb(60, 200, 90)},
                                                      {qRgb(0, 0, 0), qRgb(255, 128, 0)}}};
    const struct {
        BlendFormula formula;
        Colour (*expected)(const Colour& b, const Colour& s);
    } modes[] = {
        {BlendFormula::hue, [](const Colour& b, const Colour& s) { return setLum(setSat(s, sat(b)), lum(b)); }},
        {BlendFormula::saturation, [](const Colour& b, const Colour& s) { return setLum(setSat(b, sat(s)), lum(b)); }},
        {BlendFormula::color, [](const Colour& b, const Colour& s) { return setLum(s, lum(b)); }},
        {BlendFormula::luminosity, [](const Colour& b, const Colour& s) { return setLum(b, lum(s)); }},
    };
    const auto colour = [](QRgb p) { return Colour{qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0}; };
    for (const auto& mode : modes) {
        for (const auto& [b, s] : pairs) {
            QImage under(1, 1, QImage::Format_RGB32), over(1, 1, QImage::Format_RGB32);
            under.fill(b);
            over.fill(s);
            const QRgb got = ours(mode.formula, under, over).pixel(0, 0);
            const Colour want = mode.expected(colour(b), colour(s));
            const int gotChannels[3] = {qRed(got), qGreen(got), qBlue(got)};
            // One code value of tolerance allows for rounding on the way through the working
            // format to 8 bits.
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(gotChannels[i], std::clamp(want[i], 0.0, 1.0) * 255.0, 1.0)
                    << BlendFormulas::nameOf(mode.formula).toStdString() << " channel " << i;
        }
    }
}

TEST(BlendModes, BothSpellingsReadAndOthersDoNot)
{
    const struct {
        const char* text;
        std::optional<BlendFormula> formula;
    } cases[] = {{"Hard Light", BlendFormula::hardLight},
                 {"hardLight", BlendFormula::hardLight},
                 {"hard_light", BlendFormula::hardLight},
                 {"normal", BlendFormula::normal},
                 {"Normal", BlendFormula::normal},
                 {"Linear Dodge", BlendFormula::linearDodge},
                 {"colorBurn", BlendFormula::colorBurn},
                 {"luminosity", BlendFormula::luminosity},
                 {"sparkle", std::nullopt},
                 {"", std::nullopt}};
    // Unknown and empty texts give no formula here, not the normal one. Treating them as normal is
    // a matter for the drawing, which the "Glitter" case further down checks.
    for (const auto& c : cases)
        EXPECT_EQ(BlendFormulas::fromStored(QString::fromLatin1(c.text)), c.formula) << c.text;
    // A text of 100,000 characters is simply one more unknown name.
    EXPECT_FALSE(BlendFormulas::fromStored(QString(100000, QLatin1Char('a'))));
}

// A storyline solid under a connected solid: what the frame shows is the stored
// mode of the upper clip, at its opacity.
Clip solidClip(const QString& id, double r, double g, double b, qint64 lane)
{
    Clip c;
    c.id = id;
    c.type = NLEClipType::generated;
    c.durationFrames = 30;
    c.sourceOutFrame = 30;
    c.layerIndex = lane;
    Effect e;
    e.type = EffectTypeName::solidColor;
    // The colour parameters run from 0 to 1, not to 255: 0.8 is drawn as 204.
    e.parameters = {{QStringLiteral("r"), CodableValue(r)},
                    {QStringLiteral("g"), CodableValue(g)},
                    {QStringLiteral("b"), CodableValue(b)}};
    c.editDetails().effects.append(e);
    return c;
}

QRgb drawnOver(const QString& mode, double opacity)
{
    Timeline t;
    t.frameRate = 30;
    t.primaryStoryline.append(solidClip(QStringLiteral("under"), 0.8, 0.4, 0.2, 0));
    Clip top = solidClip(QStringLiteral("over"), 0.5, 0.5, 1.0, 1);
    top.editDetails().transform.blendMode = mode;
    top.editDetails().transform.opacity = opacity;
    t.connectedClips.append(top);
    // Both clips last 30 frames, so frame 5 is well inside them, and since they are solid colours
    // the middle pixel speaks for the whole picture.
    test::TimelinePictures pictures(t, {}, {64, 36});
    return pictures.frame(5).pixel(32, 18);
}

TEST(BlendModes, ConnectedClipsDrawTheirStoredMode)
{
    const auto near = [](QRgb got, int r, int g, int b) {
        return std::abs(qRed(got) - r) <= 1 && std::abs(qGreen(got) - g) <= 1 && std::abs(qBlue(got) - b) <= 1;
    };
    // 0.8·0.5, 0.4·0.5, 0.2·1 of 255.
    EXPECT_TRUE(near(drawnOver(QStringLiteral("Multiply"), 1.0), 102, 51, 51));
    // The lower-case spelling in a stored clip must draw the same as the capitalised one.
    EXPECT_TRUE(near(drawnOver(QStringLiteral("multiply"), 1.0), 102, 51, 51));
    // At 60 %: 0.4 of the backdrop and 0.6 of the product.
    EXPECT_TRUE(near(drawnOver(QStringLiteral("Multiply"), 0.6), 143, 71, 51));
    // The differences are 0.3, 0.1 and 0.8 of 255, that is 76.5, 25.5 and 204.
    EXPECT_TRUE(near(drawnOver(QStringLiteral("Difference"), 1.0), 77, 26, 204));
    EXPECT_TRUE(near(drawnOver(QStringLiteral("Normal"), 1.0), 128, 128, 255));
    // An unknown mode draws as normal.
    EXPECT_TRUE(near(drawnOver(QStringLiteral("Glitter"), 1.0), 128, 128, 255));
}

TEST(BlendModes, HostileParametersGiveASanePicture)
{
    const QImage under = backdrop({32, 18}), over = layer({32, 18});
    for (const double opacity : {std::nan(""), -5.0, 1e308, std::numeric_limits<double>::infinity()}) {
        // Casting the counter works because the formulas are numbered from 0 up to kCount without
        // gaps.
        for (int f = 0; f < BlendFormulas::kCount; ++f) {
            const QImage out = ours(BlendFormula(f), under, over, opacity);
            ASSERT_EQ(out.size(), under.size());
        }
    }
    // An opacity that is not a number counts as none, so the backdrop comes back as it was.
    EXPECT_EQ(ours(BlendFormula::multiply, under, over, std::nan("")), under.convertToFormat(QImage::Format_RGB32));
}

// The compositing rule written out pixel by pixel in double precision over the
// mode's own B(): what every mode's fast loop must give, whatever the alphas.
QImage byTheRule(const QImage& under, const QImage& over, BlendFormula formula, double opacity)
{
    const QImage b = WorkingFrame::fromPicture(under), s = WorkingFrame::fromPicture(over);
    // The copy starts as the backdrop and is overwritten pixel by pixel; each backdrop pixel is
    // read before its result is stored in the same place.
    QImage out = b.copy();
    for (int y = 0; y < out.height(); ++y) {
        auto* dst = reinterpret_cast<QRgba64*>(out.scanLine(y));
        const auto* src = reinterpret_cast<const QRgba64*>(s.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double sa = src[x].alpha() / 65535.0, as = sa * opacity, ab = dst[x].alpha() / 65535.0;
            // Where the layer covers nothing the backdrop stays as it is. This also keeps the
            // division by `as` below away from zero.
            if (as <= 0)
                continue;
            // Working pixels are premultiplied, so the opacity scales the colour together with the
            // alpha.
            const double csPre[3] = {src[x].red() / 65535.0 * opacity, src[x].green() / 65535.0 * opacity,
                                     src[x].blue() / 65535.0 * opacity};
            const double cbPre[3] = {dst[x].red() / 65535.0, dst[x].green() / 65535.0, dst[x].blue() / 65535.0};
            std::array<float, 3> cs{}, cb{};
            for (size_t i = 0; i < 3; ++i) {
                // The blend function takes straight colours, so the alpha is divided out first.
                // The clamp catches colours that lie above their alpha.
                cs[i] = float(std::clamp(csPre[i] / as, 0.0, 1.0));
                cb[i] = ab > 0 ? float(std::clamp(cbPre[i] / ab, 0.0, 1.0)) : 0.0f;
            }
            // Over a fully transparent backdrop there is nothing to blend with, and the mixed
            // colour has weight as * ab = 0 in the sum anyway.
            const std::array<float, 3> mixed = ab > 0 ? BlendFormulas::blend(formula, cb, cs) : cs;
            const double ao = std::min(1.0, as + ab * (1 - as));
            quint16 c[3];
            // The three terms are the layer where it lies alone, the blend where both cover, and
            // the backdrop where it shows. For multiply at opacity 0.6 with an opaque 0.5 over an
            // opaque 0.8 this is 0 + 0.6 * 0.4 + 0.8 * 0.4 = 0.56. The upper limit `ao` keeps the
            // result a valid premultiplied colour.
            for (size_t i = 0; i < 3; ++i)
                c[i] = quint16(std::lround(
                    std::clamp(csPre[i] * (1 - ab) + as * ab * mixed[i] + cbPre[i] * (1 - as), 0.0, ao) * 65535.0));
            dst[x] = qRgba64(c[0], c[1], c[2], quint16(std::lround(ao * 65535.0)));
        }
    }
    return out;
}

// A picture whose alpha runs through transparent, partly covered and opaque.
QImage seeThrough(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Of every four columns the first is opaque, the second transparent, and the other two
            // vary over the whole range.
            const int alpha = x % 4 == 0 ? 255 : x % 4 == 1 ? 0 : (y * 37 + x * 11) % 256;
            const QRgb p = out.pixel(x, y);
            out.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), alpha));
        }
    // The alpha is set on straight colours above; premultiplying comes last so that it uses the
    // final alpha.
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const quint16*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const quint16*>(b.constScanLine(y));
        // Four 16-bit values per pixel, alpha included. Both pictures must have the same size and
        // a 64-bit format, as the rows are read raw.
        for (int i = 0; i < a.width() * 4; ++i)
            most = std::max(most, std::abs(int(pa[i]) - int(pb[i])));
    }
    return most;
}

// The largest difference of a red, green or blue value of two 32-bit pictures.
int largestOutputDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

TEST(BlendModes, EveryModeCompositesByTheRuleWithinOneCodeValue)
{
    // The last layer is mirrored so that its alpha columns do not line up with the backdrop's.
    // Unmirrored, opaque would only meet opaque and transparent only transparent, and the mixed
    // cases would go untested.
    const struct {
        const char* name;
        QImage under, over;
    } pictures[] = {{"opaque", backdrop(), layer()},
                    {"see-through layer", backdrop(), seeThrough(layer())},
                    {"see-through both", seeThrough(backdrop()), seeThrough(layer().mirrored(true, false))}};
    for (const auto& p : pictures) {
        for (const double opacity : {1.0, 0.6, 0.25}) {
            for (int f = 0; f < BlendFormulas::kCount; ++f) {
                const BlendFormula formula = BlendFormula(f);
                const QImage want = byTheRule(p.under, p.over, formula, opacity);
                const QImage got = BlendFormulas::composite(p.under, p.over, formula, opacity);
                // Has to hold before the comparison below, which reads the rows as 16-bit values.
                ASSERT_EQ(got.format(), WorkingFrame::kFormat);
                const std::string what =
                    BlendFormulas::nameOf(formula).toStdString() + ", " + p.name + " at " + std::to_string(opacity);
                // At most a rounding apart in 16 bits, and one code value in the 8-bit output.
                EXPECT_LE(largestDifference(got, want), 2) << what;
                EXPECT_LE(largestOutputDifference(WorkingFrame::toOutput(got), WorkingFrame::toOutput(want)), 1)
                    << what;
            }
        }
    }
}

TEST(BlendModes, ADecodedPictureBlendsAsItsWorkingFrameDoesAndTheBackdropIsNotChanged)
{
    const QImage under = WorkingFrame::fromPicture(backdrop());
    // A deep copy, so a write into pixels that `under` shares with `onto` would show up as a
    // difference.
    const QImage before = under.copy();
    for (const QImage& over : {layer(), seeThrough(layer())}) {
        for (const BlendFormula formula : {BlendFormula::multiply, BlendFormula::normal, BlendFormula::hue}) {
            QImage onto = under; // shares the backdrop's pixels until written
            BlendFormulas::compositeOnto(onto, over, formula, 0.6);
            // The layer goes in as a 32-bit picture on one side and already converted on the
            // other. The results must be identical, with no tolerance for rounding.
            EXPECT_EQ(onto, BlendFormulas::composite(under, WorkingFrame::fromPicture(over), formula, 0.6))
                << BlendFormulas::nameOf(formula).toStdString();
            EXPECT_EQ(under, before);
        }
    }
}

// A layer laid with the normal rule over nothing is what the frame starts as; the
// shortcut gives exactly the composite, off-rule premultiplied pixels included,
// and never writes into a picture it shares.
TEST(BlendModes, ALayerOverNothingIsItsCompositeOntoATransparentFrame)
{
    // Working pixels the rule holds: colours above their alpha, colour under zero
    // alpha, and rows whose width is not a multiple of four.
    QImage offRule = WorkingFrame::fromPicture(seeThrough(layer({13, 7}))).copy();
    for (int y = 0; y < offRule.height(); ++y) {
        auto* row = reinterpret_cast<QRgba64*>(offRule.scanLine(y));
        // The three kinds of pixel are a colour far above its alpha, colour under zero alpha, and
        // full colour with an alpha one step short of opaque. In these 7 rows of 13 pixels their
        // places never coincide, so none overwrites another.
        row[y % 13] = qRgba64(60000, 200, 30000, 20000);
        row[(y * 5 + 3) % 13] = qRgba64(5, 6, 7, 0);
        row[12] = qRgba64(65535, 65535, 65535, 65534);
    }
    const struct {
        const char* what;
        QImage picture;
    } cases[] = {{"opaque 32-bit", layer()},
                 {"opaque working frame", WorkingFrame::fromPicture(layer({161, 91}))},
                 {"see-through 32-bit", seeThrough(layer())},
                 {"see-through working frame", WorkingFrame::fromPicture(seeThrough(layer({93, 5})))},
                 {"off-rule working frame", offRule}};
    for (const auto& c : cases) {
        const QImage before = c.picture.copy();
        const QImage got = BlendFormulas::overTransparent(c.picture);
        // The reference takes the general way: the normal formula at full opacity onto a
        // transparent frame.
        QImage want = WorkingFrame::transparent(c.picture.size());
        BlendFormulas::compositeOnto(want, c.picture, BlendFormula::normal, 1.0);
        ASSERT_EQ(got.format(), WorkingFrame::kFormat) << c.what;
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(c.picture, before) << c.what << ": the layer itself is not changed";
        // A picture already in the working format must come back as the very same buffer, not as
        // an equal copy. The 32-bit pictures need converting and are left out, as is offRule,
        // whose pixels have to change; it is recognised by its address because the table entry
        // shares its data.
        if (c.picture.format() == WorkingFrame::kFormat && c.picture.constBits() != offRule.constBits()) {
            EXPECT_EQ(got.constBits(), c.picture.constBits()) << c.what << ": nothing to change, nothing copied";
        }
    }
}

} // namespace
} // namespace oryn
