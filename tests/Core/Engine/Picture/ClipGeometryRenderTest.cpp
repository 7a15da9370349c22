/*
 * Draws small four-colour pictures through ClipPlacement and LayerNodes and checks which pixels
 * each one lands on. A transform becomes a placement, the placement is drawn onto a transparent
 * working canvas, and the canvas is converted to an output image. Tests then read the bounding box
 * of the non-black pixels, which gives position and size, and single probe pixels, whose colour
 * tells which quadrant landed there. Other checks question ClipPlacement directly about corners,
 * progress, effect parameters and clamped values.
 */
#include "Core/Engine/Picture/ClipPlacement.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "support/ImageCompare.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::psnr;

// Four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    // The right and bottom quadrants take the remainder, so an odd size leaves no unpainted strip:
    // a width of 5 splits into 2 and 3. The image starts uninitialised, so every pixel has to be
    // painted.
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return image;
}

// Where the picture does not reach, the transparent canvas has to come out black, because drawnBox
// counts non-black pixels as picture.
QImage render(const QImage& source, const ClipPlacement& placement, QSize frame)
{
    QImage canvas = WorkingFrame::transparent(frame);
    LayerNodes::drawPlaced(canvas, source, placement);
    return WorkingFrame::toOutput(canvas);
}

// The frame doubles as the project size, so one project pixel is one output pixel and the expected
// positions need no scaling.
QImage place(const QImage& source, const Transform& t, QSize frame, ConformMode conform = ConformMode::fit,
             std::optional<KenBurns> kb = std::nullopt, double progress = 0)
{
    return render(source,
                  ClipPlacement::of(t, QSizeF(source.size()), QSizeF(frame), QSizeF(frame), conform, kb, progress),
                  frame);
}

// The bounding box of pixels that are not black.
QRect drawnBox(const QImage& image)
{
    // The box starts null, and uniting a null rectangle with a pixel gives just that pixel; if
    // nothing was drawn it stays empty. Alpha is masked off, and black parts of a picture would be
    // missed, which is why no quadrant is black.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Forces alpha to opaque so that the result compares equal to qRgb values, which carry alpha 255.
QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000;
}

TEST(ClipGeometryRender, IdentityIsBitExact)
{
    QImage source = quadrants(QSize(64, 36));
    source.setPixel(5, 7, qRgb(1, 2, 3)); // values that rounding would move
    source.setPixel(40, 30, qRgb(254, 253, 127));
    // QImage equality covers size, format and each pixel's colour, so a single channel off by one
    // level fails.
    EXPECT_EQ(place(source, Transform{}, source.size()), source);
}

TEST(ClipGeometryRender, ConformFitsFillsOrKeepsNativeSize)
{
    const QImage source = quadrants(QSize(40, 30)); // 4:3 in a 16:9 frame
    const QSize frame(96, 54);
    // Fit takes the smaller of 96/40 = 2.4 and 54/30 = 1.8, giving 72×54 with (96 − 72) / 2 = 12
    // pixels left at each side. Fill takes 2.4, giving 96×72 with 9 rows cut off at top and
    // bottom. None only centres the 40×30 picture.
    EXPECT_EQ(drawnBox(place(source, {}, frame, ConformMode::fit)), QRect(12, 0, 72, 54));
    EXPECT_EQ(drawnBox(place(source, {}, frame, ConformMode::fill)), QRect(0, 0, 96, 54));
    EXPECT_EQ(drawnBox(place(source, {}, frame, ConformMode::none)), QRect(28, 12, 40, 30));
}

TEST(ClipGeometryRender, StepsApplyInTheirOrder)
{
    const QImage source = quadrants(QSize(80, 40));
    const QSize frame = source.size();
    struct Case {
        const char* name;
        Transform t;
        QRect box; // where the picture lands
        QPoint probe;
        QRgb colour;
    };
    Transform crop;
    crop.cropLeft = 0.25;
    Transform flip;
    flip.flipHorizontal = true;
    Transform cropThenFlip = crop;
    cropThenFlip.flipHorizontal = true;
    Transform half;
    half.scale = 0.5;
    Transform anchored = half;
    anchored.anchorX = 0;
    anchored.anchorY = 0;
    Transform up;
    up.positionY = 10;
    up.positionX = -20;
    Transform turned;
    turned.rotation = 180;
    // The cropped flip fixes the order: the kept columns 20 to 79 are mirrored among themselves,
    // so the box stays put and x = 75 shows source column 24, red. Mirroring the whole picture
    // would move the box to x = 0. In the position case the picture starts at (−20, −10), so the
    // frame cuts it to 60×30.
    const QList<Case> cases{
        {"crop keeps the rest in place", crop, QRect(20, 0, 60, 40), QPoint(30, 5), qRgb(255, 0, 0)},
        {"flip mirrors", flip, QRect(0, 0, 80, 40), QPoint(5, 5), qRgb(0, 255, 0)},
        {"flip mirrors the kept part in place", cropThenFlip, QRect(20, 0, 60, 40), QPoint(75, 5), qRgb(255, 0, 0)},
        {"scale about the centre", half, QRect(20, 10, 40, 20), QPoint(22, 12), qRgb(255, 0, 0)},
        {"scale about the top-left anchor", anchored, QRect(0, 0, 40, 20), QPoint(38, 2), qRgb(0, 255, 0)},
        {"position is in project pixels, y up", up, QRect(0, 0, 60, 30), QPoint(2, 2), qRgb(255, 0, 0)},
        {"rotation turns about the anchor", turned, QRect(0, 0, 80, 40), QPoint(5, 5), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        const QImage out = place(source, c.t, frame);
        EXPECT_EQ(drawnBox(out), c.box) << c.name;
        EXPECT_EQ(at(out, c.probe.x(), c.probe.y()), c.colour) << c.name;
    }
}

// The half turn tested above looks the same in either direction, so a quarter turn is needed.
// Turned the other way, the probes would read white and green. The square source still fills the
// frame after the turn.
TEST(ClipGeometryRender, RotationIsClockwiseOnScreen)
{
    const QImage source = quadrants(QSize(40, 40));
    Transform t;
    t.rotation = 90;
    const QImage out = place(source, t, source.size());
    EXPECT_EQ(at(out, 35, 5), qRgb(255, 0, 0)); // top-left went to the top-right
    EXPECT_EQ(at(out, 5, 5), qRgb(0, 0, 255));
}

TEST(ClipGeometryRender, CornerPinMovesThePicturesCorners)
{
    const QImage source = quadrants(QSize(80, 40));
    Transform t;
    t.cornerPinEnabled = true;
    t.cornerTLX = 40; // the top-left corner pulled to the middle of the top edge
    const QImage out = place(source, t, source.size());
    // The left edge now runs from (40, 0) to (0, 40), so (2, 2) lies outside the picture. At y =
    // 37 the edge is at x = 3, which leaves (6, 37) just inside the blue quadrant.
    EXPECT_EQ(at(out, 2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(at(out, 6, 37), qRgb(0, 0, 255));
    const auto corners = ClipPlacement::of(t, QSizeF(80, 40), QSizeF(80, 40), QSizeF(80, 40)).corners();
    EXPECT_NEAR(corners[0].x(), 40, 1e-9);
    // Corner 3 lies on the right side, so the corners do not run clockwise from the top left; that
    // order would put the bottom left, x = 0, here.
    EXPECT_NEAR(corners[3].x(), 80, 1e-9);
}

TEST(ClipGeometryRender, PreviewScaleDrawsTheSamePictureSmaller)
{
    const QImage source = quadrants(QSize(160, 90));
    Transform t;
    t.scale = 0.5;
    t.rotation = 15;
    t.positionX = 20;
    t.cropTop = 0.1;
    const QSizeF project(320, 180);
    const QImage full = render(source, ClipPlacement::of(t, QSizeF(source.size()), project, project), QSize(320, 180));
    // Only the frame size is halved; the project size stays 320×180. The position of 20 project
    // pixels must therefore become 10 preview pixels.
    const QImage preview =
        render(source, ClipPlacement::of(t, QSizeF(source.size()), QSizeF(160, 90), project), QSize(160, 90));
    // The two pictures are resampled differently along their edges, so they are compared by
    // similarity, not for equality.
    EXPECT_GT(psnr(full.scaled(160, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), preview), 24.0);
}

TEST(ClipGeometryRender, KenBurnsRampsFromTheFirstToTheLastFrame)
{
    const QImage source = quadrants(QSize(80, 40));
    // The fifth value is the horizontal pan at the end, in percent of the frame width: 25 % of 80
    // is 20 pixels. At progress 0 it has no effect.
    const KenBurns zoom{100, 200, 0, 0, 25, 0};
    EXPECT_EQ(place(source, {}, source.size(), ConformMode::fit, zoom, 0.0), source);
    const QImage last = place(source, {}, source.size(), ConformMode::fit, zoom, 1.0);
    // Zoomed 2× about the centre, then panned right by a quarter of the frame.
    EXPECT_EQ(at(last, 22, 2), qRgb(255, 0, 0));
    // The line between red and green goes from x = 40 to 60, so 62 is green. Panning before the
    // zoom would double the shift to 40 and leave this pixel red.
    EXPECT_EQ(at(last, 62, 2), qRgb(0, 255, 0));
    EXPECT_EQ(drawnBox(last), QRect(0, 0, 80, 40));
    const KenBurns pan{100, 100, 0, 0, 25, 0};
    EXPECT_EQ(drawnBox(place(source, {}, source.size(), ConformMode::fit, pan, 1.0)), QRect(20, 0, 60, 40));
    const QImage middle = place(source, {}, source.size(), ConformMode::fit, zoom, 0.5);
    EXPECT_EQ(drawnBox(middle), QRect(0, 0, 80, 40));
    EXPECT_DOUBLE_EQ(ClipPlacement::progressAt(0, 31), 0.0);
    // Progress is the frame index over the count less one, 15 / 30 here, so the last of 31 frames
    // reaches exactly 1.
    EXPECT_DOUBLE_EQ(ClipPlacement::progressAt(15, 31), 0.5);
    EXPECT_DOUBLE_EQ(ClipPlacement::progressAt(30, 31), 1.0);
}

TEST(ClipGeometryRender, ConformAndKenBurnsComeFromTheClipsEffects)
{
    Effect conform;
    conform.type = EffectTypeName::spatialConform;
    conform.parameters.insert(QStringLiteral("mode"), QStringLiteral("fill"));
    Effect kb;
    kb.type = EffectTypeName::kenBurns;
    kb.parameters.insert(QStringLiteral("startScale"), 110.0);
    // Stored as an integer while startScale is a double, so both number types have to be read. The
    // pan parameters are left out and must read as 0.
    kb.parameters.insert(QStringLiteral("endScale"), qint64(500)); // beyond the range: 200
    EXPECT_EQ(ClipPlacement::conformOf({conform, kb}), ConformMode::fill);
    conform.enabled = false;
    EXPECT_EQ(ClipPlacement::conformOf({conform}), ConformMode::fit);
    const auto read = ClipPlacement::kenBurnsOf({kb});
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (KenBurns{110, 200, 0, 0, 0, 0}));
}

TEST(ClipGeometryRender, NonFiniteAndAbsurdGeometryIsClampedAtDrawTime)
{
    const QImage source = quadrants(QSize(64, 36));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Transform t;
        // True where replacing each non-finite field by its default must give back the source bit
        // for bit. An infinite position is thus dropped, not clamped to some far limit. False
        // leaves the picture itself unchecked in the loop.
        bool drawsLikeIdentity;
    };
    Transform nanScale;
    nanScale.scale = nan;
    Transform infPosition;
    infPosition.positionX = inf;
    infPosition.rotation = nan;
    Transform nanCrop;
    nanCrop.cropLeft = nan;
    nanCrop.opacity = nan;
    nanCrop.anchorX = inf;
    Transform zero;
    zero.scale = 0;
    Transform huge;
    huge.scale = 1e9;
    huge.positionY = -1e300;
    Transform pinned;
    pinned.cornerPinEnabled = true;
    pinned.cornerTLX = nan;
    pinned.cornerBRY = inf;
    Transform cropAll;
    cropAll.cropLeft = 0.7;
    cropAll.cropRight = 0.7;
    const QList<Case> cases{{"NaN scale", nanScale, true},
                            {"infinite position", infPosition, true},
                            {"NaN crop and opacity", nanCrop, true},
                            {"scale 0", zero, false},
                            {"scale 1e9", huge, false},
                            {"non-finite corner pin", pinned, true},
                            {"crops that meet", cropAll, false}};
    for (const Case& c : cases) {
        const Transform d = ClipPlacement::drawable(c.t, QSizeF(64, 36));
        for (double v : {d.positionX, d.positionY, d.scale, d.rotation, d.anchorX, d.anchorY, d.cropLeft, d.opacity,
                         d.cornerTLX, d.cornerBRY})
            EXPECT_TRUE(std::isfinite(v)) << c.name;
        // The raw transform is drawn, not the cleaned copy, so the drawing path has to do the
        // clamping itself.
        const QImage out = place(source, c.t, source.size());
        EXPECT_EQ(out.size(), source.size()) << c.name;
        if (c.drawsLikeIdentity) {
            EXPECT_EQ(out, source) << c.name;
        }
    }
    EXPECT_DOUBLE_EQ(ClipPlacement::drawable(zero, QSizeF(64, 36)).scale, 0.001);
    EXPECT_DOUBLE_EQ(ClipPlacement::drawable(huge, QSizeF(64, 36)).scale, 100.0);
    // Crops of 0.7 from both sides add up to 1.4 of the width, so nothing is left to draw.
    EXPECT_TRUE(drawnBox(place(source, cropAll, source.size())).isEmpty());
}

} // namespace
} // namespace oryn
