/*
 * Maps clip transforms to handle positions in overlay points, and pointer movement back to new
 * transforms. The hit tests take their positions from the same functions that place the handles,
 * so both agree. The drag functions change a copy of the snapshot they are given. Nothing is kept
 * here between calls, so the caller must pass the transform from the press and the whole movement
 * since then each time.
 */
#include "Media/Viewer/ViewerOSCGeometry.h"

#include "Core/Engine/Picture/ClipPlacement.h"

#include <algorithm>
#include <cmath>

namespace oryn::osc {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

bool finite(double v)
{
    return std::isfinite(v);
}

// Covers the numbers the drags write; a single NaN or infinity among them rejects the whole
// result.
bool allFinite(const Transform& t)
{
    for (double v :
         {t.positionX, t.positionY, t.scale, t.rotation, t.cropLeft, t.cropRight, t.cropTop, t.cropBottom, t.cornerTLX,
          t.cornerTLY, t.cornerTRX, t.cornerTRY, t.cornerBLX, t.cornerBLY, t.cornerBRX, t.cornerBRY})
        if (!finite(v))
            return false;
    return true;
}

/// The result when it is finite, else the snapshot.
Transform safe(const Transform& result, const Transform& snapshot)
{
    return allFinite(result) ? result : snapshot;
}

// NaN sizes fail these comparisons too, which matters because the drags divide by width and
// height.
bool usable(const QRectF& frame)
{
    return frame.width() > 0 && frame.height() > 0;
}

} // namespace

QRectF frameRect(QSizeF overlay, double projectWidth, double projectHeight)
{
    const double W = overlay.width();
    const double H = overlay.height();
    // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes.
    if (!(W > 0) || !(H > 0) || !(projectWidth > 0) || !(projectHeight > 0))
        return {};
    const double a = projectWidth / projectHeight;
    // The project is narrower than the overlay, so it fills the height and is centred sideways. A
    // 1080 by 1920 project in a 1600 by 900 overlay has a = 0.5625, giving a frame 506.25 wide
    // that starts at x = 546.875.
    if (a < W / H)
        return QRectF((W - H * a) / 2, 0, H * a, H);
    // Otherwise the width is filled: 1920 by 1080 in a 1000 by 1000 overlay is 562.5 high and
    // starts at y = 218.75.
    return QRectF(0, (H - W / a) / 2, W, W / a);
}

TransformBox TransformBox::of(const QRectF& frame, const Transform& t, double projectWidth, double projectHeight,
                              QSizeF source)
{
    TransformBox box;
    const QSizeF project(projectWidth, projectHeight);
    if (!(projectWidth > 0 && projectHeight > 0) || !(frame.width() > 0 && frame.height() > 0)) {
        // The size stays at QSizeF's default of -1 by -1, so containsInBox() is false for every
        // point.
        box.centre = frame.center();
        return box;
    }
    // Works on a copy with crop, pin, flips and opacity neutralised. The angle is read from the
    // top-left and top-right corners below, so a flip that swapped them would turn it round.
    Transform whole = t;
    whole.cropLeft = whole.cropRight = whole.cropTop = whole.cropBottom = 0;
    whole.cornerPinEnabled = false;
    whole.flipHorizontal = whole.flipVertical = false;
    whole.opacity = 1;
    const ClipPlacement placement =
        ClipPlacement::of(whole, source.isEmpty() ? project : source, frame.size(), project);
    const auto c = placement.corners(); // top-left, top-right, bottom-left, bottom-right
    // The corners are relative to the frame, hence its top-left is added; their mean is the centre
    // at any rotation.
    box.centre = frame.topLeft() + (c[0] + c[1] + c[2] + c[3]) / 4;
    // Measured along the top and left edges, so the size is that of the box before it is turned.
    box.size = QSizeF(std::hypot(c[1].x() - c[0].x(), c[1].y() - c[0].y()),
                      std::hypot(c[2].x() - c[0].x(), c[2].y() - c[0].y()));
    box.angle = std::atan2(c[1].y() - c[0].y(), c[1].x() - c[0].x());
    return box;
}

// Roles that are not scale handles keep a zero offset and give the box's centre.
QPointF TransformBox::handleCentre(DragRole role) const
{
    const double hw = size.width() / 2;
    const double hh = size.height() / 2;
    double dx = 0;
    double dy = 0;
    switch (role) {
    case DragRole::scaleTopLeft:
        dx = -hw;
        dy = -hh;
        break;
    case DragRole::scaleTopRight:
        dx = hw;
        dy = -hh;
        break;
    case DragRole::scaleBottomLeft:
        dx = -hw;
        dy = hh;
        break;
    case DragRole::scaleBottomRight:
        dx = hw;
        dy = hh;
        break;
    case DragRole::scaleTop: dy = -hh; break;
    case DragRole::scaleBottom: dy = hh; break;
    case DragRole::scaleLeft: dx = -hw; break;
    case DragRole::scaleRight: dx = hw; break;
    default: break;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // With y downwards a positive angle turns clockwise. On a 200 by 100 box turned by 90 degrees,
    // the right handle's offset (100, 0) becomes (0, 100), straight below the centre.
    return centre + QPointF(dx * c - dy * s, dx * s + dy * c);
}

// Half of the added 24 falls on each side, so the ring passes 12 points outside the corners at any
// rotation.
double TransformBox::ringDiameter() const
{
    return std::hypot(size.width(), size.height()) + 24;
}

bool TransformBox::containsInBox(QPointF p) const
{
    // Turn the point back into the unrotated box.
    const QPointF d = p - centre;
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    const QPointF local(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
    return std::fabs(local.x()) <= size.width() / 2 && std::fabs(local.y()) <= size.height() / 2;
}

QList<DragRole> scaleRoles()
{
    return {DragRole::scaleTopLeft, DragRole::scaleTopRight, DragRole::scaleBottomLeft, DragRole::scaleBottomRight,
            DragRole::scaleTop,     DragRole::scaleBottom,   DragRole::scaleLeft,       DragRole::scaleRight};
}

bool isCornerRole(DragRole role)
{
    return role == DragRole::scaleTopLeft || role == DragRole::scaleTopRight || role == DragRole::scaleBottomLeft
        || role == DragRole::scaleBottomRight;
}

DragRole transformHitTest(const TransformBox& box, QPointF p)
{
    // Handles drawn later lie on top: test them last-first.
    const QList<DragRole> roles = scaleRoles();
    for (auto it = roles.crbegin(); it != roles.crend(); ++it) {
        const QPointF c = box.handleCentre(*it);
        if (isCornerRole(*it)) {
            if (std::hypot(p.x() - c.x(), p.y() - c.y()) <= kTransformHandleR)
                return *it;
        } else {
            // Edge handles are squares 1.5 radii wide: 9 points, so 4.5 either way from the
            // centre.
            const double half = 1.5 * kTransformHandleR / 2;
            if (std::fabs(p.x() - c.x()) <= half && std::fabs(p.y() - c.y()) <= half)
                return *it;
        }
    }
    if (box.containsInBox(p))
        return DragRole::position;
    // The whole disc counts, not just its outline, but the box was tested first, so only the area
    // around it rotates.
    if (std::hypot(p.x() - box.centre.x(), p.y() - box.centre.y()) <= box.ringDiameter() / 2)
        return DragRole::rotate;
    return DragRole::none;
}

// Converts overlay points to project pixels and flips y. With a 960 by 540 frame and a 1920 by
// 1080 project, a drag of (10, 10) adds 20 to positionX and takes 20 from positionY.
Transform moved(const Transform& s, QPointF delta, const QRectF& frame, double projectWidth, double projectHeight)
{
    if (!usable(frame))
        return s;
    Transform t = s;
    t.positionX = s.positionX + delta.x() * projectWidth / frame.width();
    t.positionY = s.positionY - delta.y() * projectHeight / frame.height();
    return safe(t, s);
}

// Adds the angle swept around the centre since the press, so grabbing the ring causes no jump.
// Going from right of the centre to straight below it adds 90 degrees.
Transform rotated(const Transform& s, QPointF start, QPointF current, QPointF centre)
{
    const double a0 = std::atan2(start.y() - centre.y(), start.x() - centre.x());
    const double a1 = std::atan2(current.y() - centre.y(), current.x() - centre.x());
    Transform t = s;
    t.rotation = s.rotation + (a1 - a0) * kDegreesPerRadian;
    return safe(t, s);
}

// Takes the outward movement of the grabbed handle as a fraction of the frame and adds it to the
// one scale. On a 1000-wide frame, dragging the bottom-right corner by (50, 50) gives d = 0.1, so
// scale 1 becomes 1.1.
Transform scaled(const Transform& s, DragRole role, QPointF delta, const QRectF& frame)
{
    if (!usable(frame))
        return s;
    const double W = frame.width();
    const double H = frame.height();
    const double dx = delta.x();
    const double dy = delta.y();
    double d = 0;
    switch (role) {
    case DragRole::scaleTopLeft: d = (-dx - dy) / W; break;
    case DragRole::scaleTopRight: d = (dx - dy) / W; break;
    case DragRole::scaleBottomLeft: d = (-dx + dy) / W; break;
    case DragRole::scaleBottomRight: d = (dx + dy) / W; break;
    case DragRole::scaleTop: d = -dy / H; break;
    case DragRole::scaleBottom: d = dy / H; break;
    case DragRole::scaleLeft: d = -dx / W; break;
    case DragRole::scaleRight: d = dx / W; break;
    default: return s;
    }
    Transform t = s;
    // The floor keeps a drag past the opposite side from reaching a zero or negative scale.
    t.scale = std::max(s.scale + d, 0.05);
    return safe(t, s);
}

// Rotation needs both points, since its angle depends on where the press was; the other roles use
// only their difference.
Transform transformDrag(const Transform& s, DragRole role, QPointF start, QPointF current, const QRectF& frame,
                        double projectWidth, double projectHeight)
{
    switch (role) {
    case DragRole::none: return s;
    case DragRole::position: return moved(s, current - start, frame, projectWidth, projectHeight);
    case DragRole::rotate: {
        // The centre does not move during a rotation, so the snapshot's centre is the current one.
        const QPointF centre = TransformBox::of(frame, s, projectWidth, projectHeight).centre;
        return rotated(s, start, current, centre);
    }
    default: return scaled(s, role, current - start, frame);
    }
}

// Insets the frame by the crop fractions. Crops that overlap, such as left 0.7 and right 0.6, give
// a width of 0 instead of a negative one.
QRectF cropRect(const QRectF& frame, const Transform& t)
{
    const double W = frame.width();
    const double H = frame.height();
    const double x = frame.left() + t.cropLeft * W;
    const double y = frame.top() + t.cropTop * H;
    const double w = std::max(0.0, (frame.right() - t.cropRight * W) - x);
    const double h = std::max(0.0, (frame.bottom() - t.cropBottom * H) - y);
    return QRectF(x, y, w, h);
}

// Each handle is 60 points along its edge and centred across it, so half its thickness lies
// outside the crop. No side gives an empty rectangle.
QRectF cropEdgeHandle(const QRectF& r, CropSide side)
{
    switch (side) {
    case CropSide::top: return QRectF(r.center().x() - 30, r.top() - kCropEdgeH / 2, 60, kCropEdgeH);
    case CropSide::bottom: return QRectF(r.center().x() - 30, r.bottom() - kCropEdgeH / 2, 60, kCropEdgeH);
    case CropSide::left: return QRectF(r.left() - kCropEdgeH / 2, r.center().y() - 30, kCropEdgeH, 60);
    case CropSide::right: return QRectF(r.right() - kCropEdgeH / 2, r.center().y() - 30, kCropEdgeH, 60);
    case CropSide::none: break;
    }
    return {};
}

// The first match is returned: on a crop shrunk to a point all four handles overlap and right
// wins.
CropSide cropHitTest(const QRectF& crop, QPointF p)
{
    for (CropSide side : {CropSide::right, CropSide::left, CropSide::bottom, CropSide::top})
        if (cropEdgeHandle(crop, side).contains(p))
            return side;
    return CropSide::none;
}

// Right and bottom crops grow against their axis, so the movement is subtracted. On a 1000-wide
// frame, moving the right edge by -100 raises cropRight from 0 to 0.1.
Transform cropDrag(const Transform& s, CropSide side, QPointF translation, const QRectF& frame)
{
    if (!usable(frame))
        return s;
    const double tx = translation.x() / frame.width();
    const double ty = translation.y() / frame.height();
    // Limits each side alone; cropRect() copes with opposite sides that add up to more than 1.
    const auto clamp = [](double v) { return std::max(0.0, std::min(v, 0.95)); };
    Transform t = s;
    switch (side) {
    case CropSide::top: t.cropTop = clamp(s.cropTop + ty); break;
    case CropSide::bottom: t.cropBottom = clamp(s.cropBottom - ty); break;
    case CropSide::left: t.cropLeft = clamp(s.cropLeft + tx); break;
    case CropSide::right: t.cropRight = clamp(s.cropRight - tx); break;
    case CropSide::none: break;
    }
    return safe(t, s);
}

// Adds the pin offset to the matching frame corner, scaled from canvas to frame size. With a
// 1000-wide canvas and an 800-wide frame, a cornerTLX of 50 puts the handle 40 points from the
// left edge.
QPointF cornerViewerPos(CornerID corner, const QRectF& frame, QSizeF canvas, const Transform& t)
{
    double fx = frame.left();
    double fy = frame.top();
    double ox = t.cornerTLX;
    double oy = t.cornerTLY;
    switch (corner) {
    case CornerID::tl: break;
    case CornerID::tr:
        fx = frame.right();
        ox = t.cornerTRX;
        oy = t.cornerTRY;
        break;
    case CornerID::bl:
        fy = frame.bottom();
        ox = t.cornerBLX;
        oy = t.cornerBLY;
        break;
    case CornerID::br:
        fx = frame.right();
        fy = frame.bottom();
        ox = t.cornerBRX;
        oy = t.cornerBRY;
        break;
    }
    // A canvas without size drops the offset instead of dividing by zero, leaving the handle on
    // the frame corner.
    const double sx = canvas.width() > 0 ? frame.width() / canvas.width() : 0;
    const double sy = canvas.height() > 0 ? frame.height() / canvas.height() : 0;
    return QPointF(fx + ox * sx, fy + oy * sy);
}

// Where pinned corners lie within reach of each other the first match wins, so br comes first and
// tl last.
std::optional<CornerID> distortHitTest(const QRectF& frame, QSizeF canvas, const Transform& t, QPointF p)
{
    for (CornerID c : {CornerID::br, CornerID::bl, CornerID::tr, CornerID::tl}) {
        const QPointF centre = cornerViewerPos(c, frame, canvas, t);
        if (std::hypot(p.x() - centre.x(), p.y() - centre.y()) <= kDistortHandleR)
            return c;
    }
    return std::nullopt;
}

// Only the named corner's two offsets change; the other six stay as in the snapshot.
Transform distortDrag(const Transform& s, CornerID corner, QPointF translation)
{
    Transform t = s;
    const double dx = translation.x();
    const double dy = translation.y();
    switch (corner) {
    case CornerID::tl:
        t.cornerTLX += dx;
        t.cornerTLY += dy;
        break;
    case CornerID::tr:
        t.cornerTRX += dx;
        t.cornerTRY += dy;
        break;
    case CornerID::bl:
        t.cornerBLX += dx;
        t.cornerBLY += dy;
        break;
    case CornerID::br:
        t.cornerBRX += dx;
        t.cornerBRY += dy;
        break;
    }
    return safe(t, s);
}

} // namespace oryn::osc
