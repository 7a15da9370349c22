/*
 * Holds the secondary colour correction kernel to rules written out in the tests themselves.
 * Single colours and points are checked through the qualifier matte, the shape matte and the
 * colour change; whole pictures go through the combined matte and the in-place drawing. The
 * expected values come from distances on a ramp, from a shape painted by QPainter, or from a
 * per-pixel blend of the original and the adjusted colour. The tests share no state and can run in
 * any order; most start from one helper's correction and override the fields they are about.
 */
#include "Core/Engine/Picture/SecondaryCorrectionKernel.h"

#include "Core/Models/Color/SecondaryColorCorrection.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRgba64>

#include <cmath>
#include <functional>

namespace oryn {
namespace {

namespace K = SecondaryCorrectionKernel;

// Raises red and lifts blue, so that a pixel inside the matte visibly changes and a drawing that
// did nothing would be noticed. Width, softness and the mask fields keep the model's defaults; a
// test that depends on other values has to set them itself.
SecondaryColorCorrection warming(SecondaryQualifierMode mode, double centre = 0.3)
{
    SecondaryColorCorrection c;
    c.id = QStringLiteral("c");
    c.qualifierMode = mode;
    c.qualifierCenter = centre;
    c.gainR = 0.4;
    c.liftB = 0.1;
    return c;
}

// A ramp 512 wide of `colour(t)`, t from 0 to 1.
QImage ramp(const std::function<QColor(double)>& colour)
{
    // Dividing by 511, not 512, makes the last column reach t = 1 exactly. The four rows are
    // identical, so reading row 0 is enough.
    QImage image(512, 4, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixelColor(x, y, colour(x / 511.0));
    return image;
}

// Sweeps each qualifier over a ramp of the quantity it selects by, so the distance from the centre
// is known for every column. The matte of the colours is checked first, then the drawn picture
// against that same matte.
TEST(SecondaryCorrection, QualifierMattesAreFullInsideEmptyBeyondAndMonotoneBetween)
{
    struct Case {
        SecondaryQualifierMode mode;
        double centre;
        std::function<QColor(double)> colour;
        std::function<double(double)> value; ///< the qualified value at t
    };
    // The hue ramps stop at 0.999 because hue 1 is the same red as hue 0, and the last column
    // would otherwise repeat the first.
    const Case cases[] = {
        {SecondaryQualifierMode::hue, 0.3, [](double t) { return QColor::fromHsvF(float(t * 0.999), 1, 1); },
         [](double t) { return t * 0.999; }},
        {SecondaryQualifierMode::luma, 0.5, [](double t) { return QColor::fromRgbF(float(t), float(t), float(t)); },
         [](double t) { return t; }},
        {SecondaryQualifierMode::saturation, 0.6, [](double t) { return QColor::fromHsvF(0.6F, float(t), 1); },
         [](double t) { return t; }},
        {SecondaryQualifierMode::skin, K::kSkinHue,
         [](double t) { return QColor::fromHsvF(float(t * 0.999), 0.6F, 0.9F); }, [](double t) { return t * 0.999; }},
    };
    for (const Case& c : cases) {
        const SecondaryColorCorrection correction = warming(c.mode, c.centre);
        const QImage input = ramp(c.colour);
        double previousDistance = -1, previousMatte = 2;
        std::vector<std::pair<double, double>> byDistance;
        for (int x = 0; x < input.width(); ++x) {
            const QColor p = input.pixelColor(x, 0);
            const double m = K::qualifierMatte(correction, p.redF(), p.greenF(), p.blueF());
            // Hue is a circle, so its distance goes the shorter way round: hue 0.95 lies 0.65 from
            // a centre at 0.3 when measured directly, but 0.35 across the wrap, and 0.35 is what
            // counts.
            double d = std::abs(c.value(x / 511.0) - c.centre);
            if (c.mode == SecondaryQualifierMode::hue || c.mode == SecondaryQualifierMode::skin)
                d = std::min(d, 1 - d);
            byDistance.emplace_back(d, m);
            // Away from the exact edges (8-bit steps blur them), the rule holds.
            if (d < 0.075 - 0.01) {
                // The correction leaves width and softness at their defaults, so the limits 0.075
                // and 0.175 belong to those defaults and have to move with them. The 0.01 margin
                // is more than two 8-bit steps of about 0.004 each.
                EXPECT_DOUBLE_EQ(m, 1.0) << int(c.mode) << " x " << x;
            }
            if (d > 0.175 + 0.01) {
                EXPECT_DOUBLE_EQ(m, 0.0) << int(c.mode) << " x " << x;
            }
        }
        std::sort(byDistance.begin(), byDistance.end());
        for (const auto& [d, m] : byDistance) {
            if (d > previousDistance + 0.01) { // one 8-bit step apart at least
                EXPECT_LE(m, previousMatte + 1e-9) << int(c.mode) << " d " << d;
            }
            previousDistance = std::max(previousDistance, d);
            previousMatte = m;
        }

        // The kernel draws in place, so it gets a copy and the input stays available for
        // comparison.
        QImage drawn = input;
        K::apply(drawn, {correction});
        int changed = 0;
        for (int x = 0; x < input.width(); ++x) {
            const QColor p = input.pixelColor(x, 0);
            const double m = K::qualifierMatte(correction, p.redF(), p.greenF(), p.blueF());
            // Outside the matte the pixel must be bit for bit the old one; even a rounding
            // difference from a round trip through floating point fails here.
            if (m == 0) {
                EXPECT_EQ(drawn.pixel(x, 0), input.pixel(x, 0)) << int(c.mode) << " x " << x;
            } else {
                changed += drawn.pixel(x, 0) != input.pixel(x, 0);
            }
        }
        // Without this count a drawing that changed nothing would pass the loop above.
        EXPECT_GT(changed, 20) << int(c.mode);
    }
}

// Paints the same shape with QPainter and compares it with the matte pixel by pixel, which pins
// down centre, size, direction of rotation and the order in which they apply.
TEST(SecondaryCorrection, ShapeMatteIsTheShapeTheRowDraws)
{
    for (const auto mode : {SecondaryQualifierMode::circle, SecondaryQualifierMode::rectangle}) {
        for (const double rotation : {0.0, 30.0, -120.0}) {
            SecondaryColorCorrection c = warming(mode);
            c.maskCenterX = 0.4;
            c.maskCenterY = 0.55;
            c.maskWidth = 0.5;
            c.maskHeight = 0.3;
            c.maskRotation = rotation;
            // No feather, so both pictures are black and white up to their edge pixels and a
            // threshold at 127 tells inside from outside.
            c.maskFeather = 0;
            const QSize size(320, 180);
            QImage canvas(size, QImage::Format_Grayscale8);
            // A new QImage has undefined contents, so the canvas is cleared before the shape is
            // painted on it.
            canvas.fill(0);
            {
                // The translation comes before the rotation, so the shape turns about its own
                // centre and not about the corner of the frame. The enclosing braces end the
                // painter before the canvas is read.
                QPainter p(&canvas);
                p.translate(size.width() * c.maskCenterX, size.height() * c.maskCenterY);
                p.rotate(rotation); // clockwise on screen, as the row turns it
                // Width is a fraction of the frame's width and height one of its height: 0.5 and
                // 0.3 of 320 × 180 give a shape of 160 × 54 pixels, centred at (128, 99).
                const QRectF r(-size.width() * c.maskWidth / 2, -size.height() * c.maskHeight / 2,
                               size.width() * c.maskWidth, size.height() * c.maskHeight);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                if (mode == SecondaryQualifierMode::circle)
                    p.drawEllipse(r);
                else
                    p.drawRect(r);
            }
            const QImage matte = K::matte(QImage(size, QImage::Format_RGB32), {c}, 0);
            const auto drawnAt = [&](int x, int y) { return qGray(canvas.pixel(x, y)) > 127; };
            int inside = 0, differing = 0;
            // The outermost rows and columns are skipped so that the 3 × 3 neighbourhood read
            // below stays inside the canvas.
            for (int y = 1; y < size.height() - 1; ++y)
                for (int x = 1; x < size.width() - 1; ++x) {
                    const bool drawn = drawnAt(x, y);
                    inside += drawn;
                    // Edge pixels may round either way; everywhere else the two agree.
                    bool edge = false;
                    // A pixel counts as an edge pixel when one of its eight neighbours falls on
                    // the other side of the shape; the pixel itself is visited too, but never
                    // differs from itself.
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            edge = edge || drawnAt(x + dx, y + dy) != drawn;
                    if (!edge && drawn != (qGray(matte.pixel(x, y)) > 127))
                        ++differing;
                }
            // Guards against two empty pictures agreeing. The ellipse covers about 6,800 pixels
            // and the rectangle about 8,600, so 5,000 leaves room for both.
            EXPECT_GT(inside, 5000);
            EXPECT_EQ(differing, 0) << int(mode) << " at " << rotation;
        }
    }
}

// Samples one horizontal line through the circle. Its radius is 0.1, and a feather of 0.5 adds
// half of that again: the matte is full up to x = 0.6, gone at 0.65 and somewhere near half at
// 0.625.
TEST(SecondaryCorrection, FeatherFallsOffOutsideTheShape)
{
    SecondaryColorCorrection c = warming(SecondaryQualifierMode::circle);
    c.maskWidth = 0.2;
    c.maskHeight = 0.2;
    c.maskFeather = 0.5;
    const double aspect = 1.0;
    EXPECT_DOUBLE_EQ(K::shapeMatte(c, 0.5, 0.5, aspect), 1.0);
    EXPECT_DOUBLE_EQ(K::shapeMatte(c, 0.6, 0.5, aspect), 1.0); // on the edge
    const double half = K::shapeMatte(c, 0.625, 0.5, aspect);
    // The wide limits leave the curve of the falloff open, so a linear and a smoothed ramp both
    // pass.
    EXPECT_GT(half, 0.3);
    EXPECT_LT(half, 0.7);
    EXPECT_DOUBLE_EQ(K::shapeMatte(c, 0.65, 0.5, aspect), 0.0);
}

// Two overlapping circles give one point for each combination of inside and outside. At y 0.5 the
// left one spans x 0.2 to 0.5 and the right one 0.4 to 0.7.
TEST(SecondaryCorrection, ShapesCombineByTheirBlendAndInvertTurnsTheMatteOver)
{
    SecondaryColorCorrection left = warming(SecondaryQualifierMode::circle);
    left.maskCenterX = 0.35;
    left.maskWidth = 0.3;
    left.maskHeight = 0.3;
    left.maskFeather = 0;
    // Copied after the left circle is complete, so the two differ in nothing but their centre
    // until the cases set blend and invert.
    SecondaryColorCorrection right = left;
    right.maskCenterX = 0.55;
    // Points (x at y 0.5): only left, both, only right, neither.
    const double points[4] = {0.25, 0.45, 0.65, 0.9};
    struct Case {
        ShapeMaskBlend blend;
        bool invert;
        int expected[4];
    };
    // Inversion applies to the combined matte, not to the second shape alone. Adding with invert
    // gives {0, 0, 0, 1}, the reverse of the union; inverting the right circle first and then
    // adding would give {1, 1, 0, 1}.
    const Case cases[] = {
        {ShapeMaskBlend::add, false, {1, 1, 1, 0}},       {ShapeMaskBlend::subtract, false, {1, 0, 0, 0}},
        {ShapeMaskBlend::intersect, false, {0, 1, 0, 0}}, {ShapeMaskBlend::add, true, {0, 0, 0, 1}},
        {ShapeMaskBlend::intersect, true, {1, 0, 1, 1}},
    };
    const QImage frame(100, 100, QImage::Format_RGB32);
    for (const Case& c : cases) {
        right.maskBlend = c.blend;
        right.invertMask = c.invert;
        const QImage matte = K::matte(frame, {left, right}, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(qGray(matte.pixel(int(points[i] * 100), 50)) > 127, c.expected[i] == 1)
                << int(c.blend) << " invert " << c.invert << " point " << i;
    }
    // A lone subtracting shape takes itself out of the whole frame.
    right.maskBlend = ShapeMaskBlend::subtract;
    // The last case left the inversion switched on, so it is cleared before the shape is used
    // alone.
    right.invertMask = false;
    const QImage alone = K::matte(frame, {right}, 0);
    EXPECT_EQ(qGray(alone.pixel(55, 50)), 0);
    EXPECT_EQ(qGray(alone.pixel(5, 5)), 255);
}

// Pictures are drawn four pixels at a time; every pixel, the last ones of a row too,
// must come out as its own colour, matte and change say.
TEST(SecondaryCorrection, EveryPixelIsDrawnAsItsOwnMatteAndChangeSay)
{
    struct Case {
        const char* name;
        SecondaryQualifierMode mode;
        double centre;
        bool invert;
    };
    const Case cases[] = {
        {"hue", SecondaryQualifierMode::hue, 0.3, false},
        {"hue inverted", SecondaryQualifierMode::hue, 0.3, true},
        {"luma", SecondaryQualifierMode::luma, 0.5, false},
        {"saturation", SecondaryQualifierMode::saturation, 0.6, false},
        {"skin inverted", SecondaryQualifierMode::skin, K::kSkinHue, true},
    };
    // Seven pixels a row (a group of four and three more), colours all round the
    // hue circle at several levels, and alphas from empty to covered.
    // Rows of 19: whole runs of four and of eight pixels and a part-run at each end.
    const int width = 19, height = 5;
    // The pattern of seven alphas does not line up with groups of four or eight, so full, partial
    // and empty pixels land in different places of a group from one repeat to the next.
    const quint16 alphas[] = {65535, 32768, 0, 65535, 1000, 65535, 40000};
    QImage deep(width, height, QImage::Format_RGBA64_Premultiplied);
    QImage flat(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor colour = QColor::fromHsvF(float((x * 5 + y * 3) % 17) / 17.0F, float(0.2 + 0.15 * y),
                                                   float(0.3 + 0.1 * (x % 7)));
            flat.setPixelColor(x, y, colour);
            const quint16 a = alphas[x % 7];
            // Premultiplies and rounds to 16 bits: a channel of 0.5 under alpha 32768 is stored as
            // 16384.
            const auto cover = [a](float v) { return quint16(std::lround(v * a)); };
            reinterpret_cast<QRgba64*>(deep.scanLine(y))[x] =
                QRgba64::fromRgba64(cover(colour.redF()), cover(colour.greenF()), cover(colour.blueF()), a);
        }
    for (const Case& c : cases) {
        SecondaryColorCorrection correction = warming(c.mode, c.centre);
        correction.qualifierWidth = 0.3;
        correction.qualifierSoftness = 0.2;
        correction.invertMask = c.invert;
        // A saturation change on top of gain and lift makes the result depend on all three
        // channels together, so a mix-up between channels or neighbouring pixels shows.
        correction.saturation = -0.4;
        QImage drawnDeep = deep, drawnFlat = flat;
        K::apply(drawnDeep, {correction});
        K::apply(drawnFlat, {correction});
        int changed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgba64 in = reinterpret_cast<const QRgba64*>(deep.constScanLine(y))[x];
                const QRgba64 out = reinterpret_cast<const QRgba64*>(drawnDeep.constScanLine(y))[x];
                const QColor inFlat = flat.pixelColor(x, y);
                // The deep pixel's straight colour, and the flat one's.
                const double a = in.alpha() / 65535.0;
                for (const bool isDeep : {true, false}) {
                    // The kernel's colour functions take straight colour, so the deep pixel is
                    // divided by its alpha. An alpha of 0 makes this 0/0, which is why the matte
                    // of an empty pixel is set by hand below.
                    const double r = isDeep ? in.red() / 65535.0 / a : inFlat.redF();
                    const double g = isDeep ? in.green() / 65535.0 / a : inFlat.greenF();
                    const double b = isDeep ? in.blue() / 65535.0 / a : inFlat.blueF();
                    // An empty pixel gets matte 0 and skips the inversion as well. It then takes
                    // the exact comparison, and the NaN values computed from it are never
                    // compared.
                    double m = in.alpha() == 0 && isDeep ? 0 : K::qualifierMatte(correction, r, g, b);
                    if (c.invert && !(isDeep && in.alpha() == 0))
                        m = 1 - m;
                    double ar = r, ag = g, ab = b;
                    K::adjust(correction, ar, ag, ab);
                    // The matte blends between old and adjusted colour: 0.5 adjusted to 0.8 under
                    // a matte of 0.5 gives 0.65.
                    const double want[3] = {r + (ar - r) * m, g + (ag - g) * m, b + (ab - b) * m};
                    if (isDeep) {
                        const quint16 got[3] = {out.red(), out.green(), out.blue()};
                        const quint16 had[3] = {in.red(), in.green(), in.blue()};
                        for (int k = 0; k < 3; ++k) {
                            // Inside the matte a 16-bit channel may be off by one code; outside it
                            // must be identical.
                            if (m > 0)
                                EXPECT_NEAR(got[k], want[k] * a * 65535, 1.0)
                                    << c.name << " deep " << x << "," << y << " channel " << k;
                            else
                                EXPECT_EQ(got[k], had[k]) << c.name << " deep " << x << "," << y;
                        }
                        EXPECT_EQ(out.alpha(), in.alpha());
                        changed += out != in;
                    } else {
                        const QRgb got = drawnFlat.pixel(x, y);
                        const int codes[3] = {qRed(got), qGreen(got), qBlue(got)};
                        for (int k = 0; k < 3; ++k) {
                            // Half a code is what rounding to the nearest 8-bit value costs; the
                            // extra 0.001 allows for values that fall almost on a tie.
                            if (m > 0)
                                EXPECT_NEAR(codes[k], want[k] * 255, 0.5 + 1e-3)
                                    << c.name << " flat " << x << "," << y << " channel " << k;
                            else
                                EXPECT_EQ(got, flat.pixel(x, y)) << c.name << " flat " << x << "," << y;
                        }
                    }
                }
            }
        EXPECT_GT(changed, 3) << c.name;
    }
}

// Feeds the colour change a NaN and an out-of-range gamma, then checks the hue curve alone, and
// finally the premultiplied format at zero and at half coverage.
TEST(SecondaryCorrection, AdjustmentsAndTheHueCurveChangeOnlyInsideAndNeverMakeNaN)
{
    SecondaryColorCorrection c = warming(SecondaryQualifierMode::luma, 0.5);
    c.gainR = std::numeric_limits<double>::quiet_NaN();
    c.gammaG = -5; // far below the slider's range
    c.hueSatCurve.points = {{QStringLiteral("p0"), 0.0, 1.0}, {QStringLiteral("p1"), 1.0, 1.0}};
    double r = 0.5, g = 0.4, b = 0.6;
    K::adjust(c, r, g, b);
    for (const double v : {r, g, b}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
    }
    // The curve at 1.0 doubles saturation: the spread about luma grows.
    SecondaryColorCorrection curve;
    curve.hueSatCurve.points = {{QStringLiteral("p0"), 0.0, 1.0}, {QStringLiteral("p1"), 1.0, 1.0}};
    // A hue curve by itself must count as a change, or a correction made of nothing else could be
    // skipped as neutral.
    EXPECT_FALSE(K::isIdentity(curve));
    EXPECT_TRUE(K::isIdentity(SecondaryColorCorrection{}));
    double cr = 0.6, cg = 0.5, cb = 0.4;
    K::adjust(curve, cr, cg, cb);
    // The spread between red and blue starts at 0.2 and doubles to about 0.4; the limit of 0.35
    // leaves room for clamping and rounding.
    EXPECT_GT(cr - cb, 0.2 + 0.15);

    // The working format: transparent pixels stay empty, alpha is kept.
    QImage deep(2, 1, QImage::Format_RGBA64_Premultiplied);
    reinterpret_cast<QRgba64*>(deep.scanLine(0))[0] = QRgba64::fromRgba64(0, 0, 0, 0);
    // Straight colour 0.5 at half coverage: 16384 / 32768. Its luma sits on the qualifier's
    // centre, so the matte is full here.
    reinterpret_cast<QRgba64*>(deep.scanLine(0))[1] = QRgba64::fromRgba64(16384, 16384, 16384, 32768);
    SecondaryColorCorrection all = warming(SecondaryQualifierMode::luma, 0.5);
    all.qualifierWidth = 1;
    K::apply(deep, {all});
    // The correction lifts blue, which would tint plain black; a pixel without coverage must not
    // pick up that colour.
    EXPECT_EQ(reinterpret_cast<const QRgba64*>(deep.constScanLine(0))[0], QRgba64::fromRgba64(0, 0, 0, 0));
    const QRgba64 edge = reinterpret_cast<const QRgba64*>(deep.constScanLine(0))[1];
    EXPECT_EQ(edge.alpha(), 32768);
    EXPECT_GT(edge.red(), 16384 + 4000);
    // A premultiplied channel may not exceed its alpha, so 32768 is the ceiling however strong the
    // gain.
    EXPECT_LE(edge.red(), 32768);
}

} // namespace
} // namespace oryn
