// The on-screen controls' formulas: frame fitting, the transform box, move,
// rotate, scale, crop and corner-pin drags, and what a press grabs.

#include "Media/Viewer/ViewerOSCGeometry.h"

#include "Core/Engine/Picture/ClipPlacement.h"
#include "Media/Viewer/ViewerOSCSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace osc;

// The tolerance of 0.01 lets callers write expected values rounded to two decimals, such as
// 288.89.
void expectRect(const QRectF& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x(), x, 0.01);
    EXPECT_NEAR(r.y(), y, 0.01);
    EXPECT_NEAR(r.width(), w, 0.01);
    EXPECT_NEAR(r.height(), h, 0.01);
}

TEST(ViewerOSCGeometry, FrameRectFitsTheProjectByAspect)
{
    // Width is the limit here: 1000 × 1080 / 1920 = 562.5 high, and the spare 237.5 is split into
    // 118.75 above and below.
    expectRect(frameRect({1000, 800}, 1920, 1080), 0, 118.75, 1000, 562.5);
    // Height is the limit here: 800 × 16 / 9 = 1422.22 wide, which leaves 288.89 on each side.
    expectRect(frameRect({2000, 800}, 1920, 1080), 288.89, 0, 1422.22, 800);
    expectRect(frameRect({1920, 1080}, 1920, 1080), 0, 0, 1920, 1080);
    // A zero side in the view or in the project gives an empty rectangle, which callers can test
    // for, instead of a division by zero.
    EXPECT_TRUE(frameRect({0, 800}, 1920, 1080).isEmpty());
    EXPECT_TRUE(frameRect({1000, 800}, 1920, 0).isEmpty());
}

TEST(ViewerOSCGeometry, BoxFollowsPositionScaleAndRotation)
{
    const QRectF frame(0, 0, 960, 540);
    Transform t;
    auto box = TransformBox::of(frame, t, 1920, 1080);
    EXPECT_EQ(box.centre, frame.center());
    t.scale = 0.5;
    t.positionX = 192;
    t.positionY = 108;
    box = TransformBox::of(frame, t, 1920, 1080);
    EXPECT_NEAR(box.size.width(), 480, 1e-9);
    // Positions are in project pixels: 192 of 1920 is a tenth of the width, so the centre moves by
    // 96 of the frame's 960 points.
    EXPECT_NEAR(box.centre.x(), 480 + 96, 1e-9);
    EXPECT_NEAR(box.centre.y(), 270 - 54, 1e-9); // positive Y moves up on screen
    // At 90° the right handle sits below the centre.
    t = Transform();
    t.rotation = 90;
    box = TransformBox::of(frame, t, 1920, 1080);
    const QPointF right = box.handleCentre(DragRole::scaleRight);
    // Scale is back at 1, so the box is 960 wide and its right handle lies 480 from the centre,
    // turned clockwise to point down.
    EXPECT_NEAR(right.x(), box.centre.x(), 1e-9);
    EXPECT_NEAR(right.y(), box.centre.y() + 480, 1e-9);
}

TEST(ViewerOSCGeometry, BoxSitsOnThePictureTheRendererDraws)
{
    const QRectF frame(10, 20, 960, 540);
    Transform t;
    // A 4:3 picture is fitted into the 16:9 frame: the box is as wide as the picture.
    auto box = TransformBox::of(frame, t, 1920, 1080, QSizeF(1440, 1080));
    // 1440 × 1080 fits the 960 × 540 frame at half size, which gives 720 × 540.
    EXPECT_NEAR(box.size.width(), 720, 1e-9);
    EXPECT_NEAR(box.size.height(), 540, 1e-9);
    EXPECT_NEAR(box.centre.x(), 10 + 480, 1e-9);
    // Scaled about a top-left anchor the picture keeps its top-left corner.
    t.scale = 0.5;
    t.anchorX = 0;
    t.anchorY = 0;
    box = TransformBox::of(frame, t, 1920, 1080, QSizeF(1440, 1080));
    // The fitted picture starts 120 points into the frame, (960 − 720) / 2. At half scale it is
    // 360 × 270, so its centre lies 180 right of and 135 below the corner that stays put.
    EXPECT_NEAR(box.centre.x(), 10 + 120 + 180, 1e-9);
    EXPECT_NEAR(box.centre.y(), 20 + 135, 1e-9);
    // Compares the handles with the placement's own corners, so the controls and the picture
    // cannot drift apart. The corners are relative to the frame, hence the frame's left and top
    // are added below.
    const auto drawn = ClipPlacement::of(t, QSizeF(1440, 1080), QSizeF(960, 540), QSizeF(1920, 1080)).corners();
    EXPECT_NEAR(box.handleCentre(DragRole::scaleTopLeft).x(), frame.left() + drawn[0].x(), 1e-9);
    EXPECT_NEAR(box.handleCentre(DragRole::scaleBottomRight).y(), frame.top() + drawn[3].y(), 1e-9);
}

// One drag of a scale handle: delta is the pointer's travel in view points, and dScale is the
// change expected from a starting scale of 1.
struct DragCase {
    const char* what;
    DragRole role;
    QPointF delta;
    QRectF frame;
    double dScale;
};

TEST(ViewerOSCGeometry, ScaleHandleFormulas)
{
    const QRectF f600(0, 0, 600, 337.5);
    const QRectF f540(0, 0, 960, 540);
    const QList<DragCase> cases = {
        {"bottom-right out", DragRole::scaleBottomRight, {30, 30}, f600, 0.1},
        {"bottom-right sideways", DragRole::scaleBottomRight, {30, -30}, f600, 0.0},
        {"top-left out", DragRole::scaleTopLeft, {-30, -30}, f600, 0.1},
        {"top-right out", DragRole::scaleTopRight, {30, -30}, f600, 0.1},
        {"bottom-left out", DragRole::scaleBottomLeft, {-30, 30}, f600, 0.1},
        {"right 60", DragRole::scaleRight, {60, 0}, f600, 0.1},
        {"left 60", DragRole::scaleLeft, {-60, 0}, f600, 0.1},
        {"top 54 up", DragRole::scaleTop, {0, -54}, f540, 0.1},
        {"bottom 54 down", DragRole::scaleBottom, {0, 54}, f540, 0.1},
    };
    for (const auto& c : cases) {
        Transform s;
        // Values other than the defaults, so that a drag which rebuilt the transform instead of
        // copying it would be noticed.
        s.opacity = 0.4;
        s.cornerPinEnabled = true;
        const Transform t = transformDrag(s, c.role, {300, 100}, QPointF(300, 100) + c.delta, c.frame, 1920, 1080);
        EXPECT_NEAR(t.scale, 1.0 + c.dScale, 1e-9) << c.what;
        // Putting the old scale back and comparing the whole struct covers the other fields
        // without naming them.
        Transform rest = t;
        rest.scale = s.scale;
        EXPECT_EQ(rest, s) << c.what << ": only the scale changes";
    }
    // Far inwards stops at 0.05.
    const Transform tiny = transformDrag(Transform(), DragRole::scaleRight, {0, 0}, {-5000, 0}, f600, 1920, 1080);
    // Without the lower limit, −5000 / 600 would take the scale to about −7.3 and mirror the
    // picture.
    EXPECT_DOUBLE_EQ(tiny.scale, 0.05);
}

TEST(ViewerOSCGeometry, MoveAndRotate)
{
    const QRectF frame(0, 0, 960, 540);
    const Transform right = transformDrag(Transform(), DragRole::position, {100, 100}, {110, 100}, frame, 1920, 1080);
    // 10 view points at 1920 / 960 = 2 project pixels per point.
    EXPECT_DOUBLE_EQ(right.positionX, 20);
    const Transform down = transformDrag(Transform(), DragRole::position, {100, 100}, {100, 110}, frame, 1920, 1080);
    // Screen y grows downwards while positionY grows upwards, so the sign flips.
    EXPECT_DOUBLE_EQ(down.positionY, -20);

    const QPointF c = frame.center();
    const Transform quarter =
        transformDrag(Transform(), DragRole::rotate, c + QPointF(100, 0), c + QPointF(0, 100), frame, 1920, 1080);
    // From right of the centre to below it is a clockwise quarter turn on screen, which counts as
    // positive.
    EXPECT_NEAR(quarter.rotation, 90, 1e-9);
    // Crossing the line left of the centre gives almost +360, not a small negative turn.
    const Transform wrap =
        transformDrag(Transform(), DragRole::rotate, c + QPointF(-100, -1), c + QPointF(-100, 1), frame, 1920, 1080);
    // Seen from the centre the pointer goes from about −179.4° to +179.4°, and the plain
    // difference is about 358.9.
    EXPECT_GT(wrap.rotation, 358);
}

TEST(ViewerOSCGeometry, DegenerateFramesNeverProduceNonFiniteValues)
{
    Transform s;
    s.positionX = 5;
    // With an empty frame there is nothing to divide by, so the drag returns the starting
    // transform, here with positionX still 5.
    EXPECT_EQ(transformDrag(s, DragRole::position, {0, 0}, {10, 10}, QRectF(), 1920, 1080), s);
    EXPECT_EQ(cropDrag(s, CropSide::left, {10, 0}, QRectF()), s);
    const double inf = std::numeric_limits<double>::infinity();
    // The infinite pointer position is refused as a whole; nothing non-finite may end up in the
    // stored transform.
    EXPECT_EQ(transformDrag(s, DragRole::position, {0, 0}, {inf, 0}, QRectF(0, 0, 10, 10), 1920, 1080), s);
}

TEST(ViewerOSCGeometry, HitTestOrderIsHandleThenBoxThenRing)
{
    const QRectF frame(0, 0, 600, 337.5);
    Transform t;
    t.scale = 0.5;
    const auto box = TransformBox::of(frame, t, 1920, 1080);
    EXPECT_EQ(transformHitTest(box, box.handleCentre(DragRole::scaleBottomRight)), DragRole::scaleBottomRight);
    EXPECT_EQ(transformHitTest(box, box.centre), DragRole::position);
    // The box is 300 wide, so this point is 8 outside its right edge: beyond the reach of the
    // right handle, but still taken by the ring.
    EXPECT_EQ(transformHitTest(box, box.centre + QPointF(box.size.width() / 2 + 8, 0)), DragRole::rotate);
    // A whole diameter from the centre is twice the ring's radius, so nothing is grabbed.
    EXPECT_EQ(transformHitTest(box, box.centre + QPointF(box.ringDiameter(), 0)), DragRole::none);
}

TEST(ViewerOSCGeometry, CropRectangleAndEdgeDrags)
{
    const QRectF frame(100, 0, 800, 450);
    Transform t;
    expectRect(cropRect(frame, t), 100, 0, 800, 450);
    t.cropLeft = 0.25;
    t.cropRight = 0.25;
    // A quarter of 800 goes from each side: x = 100 + 200, and 400 remains.
    expectRect(cropRect(frame, t), 300, 0, 400, 450);
    t.cropLeft = 0.6;
    t.cropRight = 0.6;
    const QRectF zero = cropRect(frame, t);
    EXPECT_NEAR(zero.x(), 100 + 0.6 * 800, 1e-9);
    // The crops add up to 1.2, which would give a width of −160. It is held at 0 while the left
    // edge stays at its own 0.6.
    EXPECT_EQ(zero.width(), 0);
    // Overlapping left and right handles: the right one, drawn last, wins.
    EXPECT_EQ(cropHitTest(zero, zero.center()), CropSide::right);

    EXPECT_NEAR(cropDrag(Transform(), CropSide::left, {80, 0}, frame).cropLeft, 0.1, 1e-9);
    // Crop values grow inwards, so the right edge needs a leftward drag: 80 / 800 = 0.1.
    EXPECT_NEAR(cropDrag(Transform(), CropSide::right, {-80, 0}, frame).cropRight, 0.1, 1e-9);
    EXPECT_GT(cropDrag(Transform(), CropSide::bottom, {0, -45}, frame).cropBottom, 0);
    // A crop is limited to 0.95, so a single edge cannot swallow the whole picture, and below to
    // 0, so it cannot reach outside the frame.
    EXPECT_DOUBLE_EQ(cropDrag(Transform(), CropSide::top, {0, 5000}, frame).cropTop, 0.95);
    EXPECT_DOUBLE_EQ(cropDrag(Transform(), CropSide::top, {0, -5000}, frame).cropTop, 0);
}

TEST(ViewerOSCGeometry, CornerPinDragsInOverlayPoints)
{
    const QSizeF canvas(2000, 800);
    const QRectF frame = frameRect(canvas, 1920, 1080);
    Transform t;
    EXPECT_EQ(cornerViewerPos(CornerID::br, frame, canvas, t), frame.bottomRight());
    const Transform moved = distortDrag(t, CornerID::tr, {100, 0});
    EXPECT_DOUBLE_EQ(moved.cornerTRX, 100);
    const QPointF before = cornerViewerPos(CornerID::tr, frame, canvas, t);
    const QPointF after = cornerViewerPos(CornerID::tr, frame, canvas, moved);
    // The offset is stored in points of the whole canvas and shown scaled by the frame's share of
    // its width: 100 × 1422.22 / 2000 = 71.11.
    EXPECT_NEAR(after.x() - before.x(), 71.11, 0.01);
    Transform rest = moved;
    // Clearing the one changed field must give back the original, so neither the other axis nor
    // another corner has moved.
    rest.cornerTRX = 0;
    EXPECT_EQ(rest, t);
}

TEST(ViewerOSCSession, OwnsOneDragAndComputesFromTheSnapshot)
{
    ViewerOSCSession session;
    const ViewerOSCSession::Inputs in{ViewerOSCMode::transform, QSizeF(960, 540), 1920, 1080};
    Transform t;
    t.anchorX = 0.2;
    ASSERT_TRUE(session.press(in, t, {480, 270}));
    EXPECT_EQ(session.transformRole(), osc::DragRole::position);
    EXPECT_FALSE(session.move({481, 270})) << "under 2 points sends nothing";
    auto first = session.move({490, 270});
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->positionX, 20);
    // The editor stores the value; the next move still starts from the snapshot.
    auto second = session.move({500, 270});
    ASSERT_TRUE(second);
    // 20 points from the press make 40. Adding the same travel to the stored 20 would have given
    // 60.
    EXPECT_DOUBLE_EQ(second->positionX, 40);
    EXPECT_DOUBLE_EQ(second->anchorX, 0.2);
    session.release();
    EXPECT_FALSE(session.move({600, 270}));
    // A press outside the ring is not taken; mode none takes nothing.
    Transform small;
    small.scale = 0.5;
    // At half scale the box and its ring stay clear of the view's corner. At full scale this very
    // point would be the top-left handle.
    EXPECT_FALSE(session.press(in, small, {0, 0}));
    EXPECT_FALSE(session.press({ViewerOSCMode::none, QSizeF(960, 540), 1920, 1080}, t, {480, 270}));
    // Crop needs only 1 point.
    ViewerOSCSession crop;
    ASSERT_TRUE(crop.press({ViewerOSCMode::crop, QSizeF(960, 540), 1920, 1080}, Transform(), {0, 270}));
    // 1.5 points is enough here, although a transform drag of that length would still send
    // nothing.
    EXPECT_TRUE(crop.move({1.5, 270}));
}

} // namespace
} // namespace oryn
