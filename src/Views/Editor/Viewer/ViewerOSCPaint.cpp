/*
 * Paints the on-screen controls of the viewer and the badge naming their mode. paintControls()
 * picks one painter by mode and wraps it in save and restore, so the painters below change pen and
 * brush freely. Each takes its positions from the osc geometry functions, starting with the
 * project frame fitted into the canvas, and draws nothing when that frame is empty.
 * paintModeBadge() stands apart and returns the rectangles it laid out. Nothing is kept between
 * calls.
 */
#include "Views/Editor/Viewer/ViewerOSCPaint.h"

#include "Core/Style/ZODColor.h"
#include "Media/Viewer/ViewerOSCGeometry.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Viewer/ViewerPaint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn::oscpaint {
namespace {

QColor accent(ViewerOSCMode mode, double opacity = 1.0)
{
    // A mode without an accent colour gets a transparent one, so whatever is filled or stroked
    // with it does not show.
    const auto rgb = accentColor(mode);
    if (!rgb)
        return Qt::transparent;
    return ZODColor::literal(rgb->red, rgb->green, rgb->blue, opacity);
}

/// A stroke drawn inside the bounds of `r`.
QRectF inside(const QRectF& r, double width)
{
    // A pen is centred on its path, so the path moves in by half the width: a 100 pixel square
    // with an 18 pixel pen becomes 82 wide, and the stroke's outer edge is back at 100.
    return r.adjusted(width / 2, width / 2, -width / 2, -width / 2);
}

void paintTransform(QPainter& p, QSizeF canvas, const Transform& t, double pw, double ph)
{
    const QRectF frame = osc::frameRect(canvas, pw, ph);
    if (frame.isEmpty())
        return;
    const QColor a = accent(ViewerOSCMode::transform);
    const auto box = osc::TransformBox::of(frame, t, pw, ph);
    const double degrees = t.rotation;

    // Rotation ring first so the handles sit above it visually where they overlap.
    const double ring = box.ringDiameter();
    p.setPen(QPen(accent(ViewerOSCMode::transform, 0.2), 18));
    // The empty brush also serves the selection box, frame outline and centre mark below. The
    // scale handles set their own.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(inside(QRectF(box.centre.x() - ring / 2, box.centre.y() - ring / 2, ring, ring), 18));

    // Selection box, dashed.
    p.save();
    // With the origin at the box's centre, the rotation turns the box about that point. The
    // restore below ends it, so everything after is drawn in plain canvas coordinates.
    p.translate(box.centre);
    p.rotate(degrees);
    QPen dashed(accent(ViewerOSCMode::transform, 0.9), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dash lengths in pen widths, hence the division: 6 / 1.5 = 4 widths makes a 6 pixel
    // dash, followed by a 3 pixel gap.
    dashed.setDashPattern({6 / 1.5, 3 / 1.5});
    p.setPen(dashed);
    p.drawRect(inside(QRectF(-box.size.width() / 2, -box.size.height() / 2, box.size.width(), box.size.height()), 1.5));
    p.restore();

    // Frame outline.
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.15), 0.75));
    p.drawRect(inside(frame, 0.75));

    // Centre mark.
    p.setPen(QPen(a, 1.5));
    p.drawLine(box.centre + QPointF(-8, 0), box.centre + QPointF(8, 0));
    p.drawLine(box.centre + QPointF(0, -8), box.centre + QPointF(0, 8));
    p.drawEllipse(box.centre, 5, 5);

    // Scale handles.
    for (osc::DragRole role : osc::scaleRoles()) {
        // The handle's centre is taken in canvas coordinates, as the painter is no longer rotated
        // here. The edge squares therefore stay upright whatever the clip's rotation.
        const QPointF c = box.handleCentre(role);
        if (osc::isCornerRole(role)) {
            const double r = osc::kTransformHandleR;
            viewerpaint::softShadow(p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), r, QColor(0, 0, 0, 102), 2);
            p.setBrush(ZODColor::textPrimary());
            p.setPen(QPen(a, 1.5));
            p.drawEllipse(inside(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 1.5));
        } else {
            // Edge handles are squares with a side of 1.5 times the handle radius, a little
            // smaller than the corner discs, which are 2 radii across.
            const double s = 1.5 * osc::kTransformHandleR;
            const QRectF sq(c.x() - s / 2, c.y() - s / 2, s, s);
            viewerpaint::softShadow(p, sq, 2, QColor(0, 0, 0, 77), 1.5);
            p.setBrush(ZODColor::textPrimary());
            p.setPen(QPen(a, 1.5));
            p.drawRoundedRect(inside(sq, 1.5), 2, 2);
        }
    }
}

void paintCrop(QPainter& p, QSizeF canvas, const Transform& t, double pw, double ph)
{
    const QRectF frame = osc::frameRect(canvas, pw, ph);
    if (frame.isEmpty())
        return;
    const QColor a = accent(ViewerOSCMode::crop);
    const QRectF crop = osc::cropRect(frame, t);
    QPainterPath shade;
    // With the odd-even rule the area inside both rectangles counts as outside, so the crop stays
    // clear and the rest of the canvas is dimmed. The default winding rule could fill the crop as
    // well.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(QRectF(QPointF(0, 0), canvas));
    shade.addRect(crop);
    p.fillPath(shade, ZODColor::withOpacity(ZODColor::bgDeep(), 0.45));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(a, 1.5));
    p.drawRect(inside(crop, 1.5));
    QColor grid = a;
    grid.setAlphaF(0.25);
    p.setPen(QPen(grid, 0.75));
    // Lines at the thirds: a crop 300 high starting at y = 30 gets them at 130 and 230.
    for (double f : {1.0 / 3, 2.0 / 3}) {
        p.drawLine(QPointF(crop.left(), crop.top() + crop.height() * f),
                   QPointF(crop.right(), crop.top() + crop.height() * f));
        p.drawLine(QPointF(crop.left() + crop.width() * f, crop.top()),
                   QPointF(crop.left() + crop.width() * f, crop.bottom()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(a);
    for (osc::CropSide side : {osc::CropSide::top, osc::CropSide::bottom, osc::CropSide::left, osc::CropSide::right})
        p.drawRoundedRect(osc::cropEdgeHandle(crop, side), 4, 4);
}

void paintDistort(QPainter& p, QSizeF canvas, const Transform& t, double pw, double ph)
{
    const QRectF frame = osc::frameRect(canvas, pw, ph);
    if (frame.isEmpty())
        return;
    const QColor a = accent(ViewerOSCMode::distort);
    using osc::CornerID;
    const auto at = [&](CornerID c) { return osc::cornerViewerPos(c, frame, canvas, t); };
    QPainterPath quad;
    // The corners go round the outline. Taking bottom left before bottom right would cross the
    // sides of the quad.
    quad.moveTo(at(CornerID::tl));
    quad.lineTo(at(CornerID::tr));
    quad.lineTo(at(CornerID::br));
    quad.lineTo(at(CornerID::bl));
    quad.closeSubpath();
    QPen dashed(accent(ViewerOSCMode::distort, 0.8), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // In pen widths again: dashes of 8 pixels with gaps of 4.
    dashed.setDashPattern({8 / 1.5, 4 / 1.5});
    dashed.setMiterLimit(10);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawPath(quad);
    const double r = osc::kDistortHandleR;
    for (CornerID c : {CornerID::tl, CornerID::tr, CornerID::bl, CornerID::br}) {
        const QPointF pt = at(c);
        const QRectF disc(pt.x() - r, pt.y() - r, 2 * r, 2 * r);
        viewerpaint::softShadow(p, disc, r, QColor(0, 0, 0, 115), 2);
        p.setBrush(ZODColor::textPrimary());
        p.setPen(QPen(a, 2));
        p.drawEllipse(inside(disc, 2));
    }
}

} // namespace

void paintControls(QPainter& p, ViewerOSCMode mode, QSizeF canvas, const Transform& t, double pw, double ph)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (mode) {
    case ViewerOSCMode::none: break;
    case ViewerOSCMode::transform: paintTransform(p, canvas, t, pw, ph); break;
    case ViewerOSCMode::crop: paintCrop(p, canvas, t, pw, ph); break;
    case ViewerOSCMode::distort: paintDistort(p, canvas, t, pw, ph); break;
    }
    p.restore();
}

BadgeRects paintModeBadge(QPainter& p, ViewerOSCMode mode, QPointF topLeft)
{
    const QFont f = viewerpaint::font(10, 600);
    const QFontMetricsF m(f);
    const QString title = badgeTitle(mode);
    const double iconW = 12;
    const double closeW = 10;
    // From left to right: margin 8, icon, gap 4, title, gap 4, close mark, margin 8. A title 54
    // wide makes the badge 46 + 54 = 100. The steps of x below repeat these numbers, so both must
    // change together.
    const double w = 8 + iconW + 4 + m.horizontalAdvance(title) + 4 + closeW + 8;
    // The height is at least 20, and half of it as corner radius gives the round ends.
    const double h = std::max(m.height(), 12.0) + 8;
    const QRectF badge(topLeft, QSizeF(w, h));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    viewerpaint::softShadow(p, badge, h / 2, QColor(0, 0, 0, 102), 4);
    p.setPen(Qt::NoPen);
    p.setBrush(accent(mode, 0.8));
    p.drawRoundedRect(badge, h / 2, h / 2);
    double x = badge.left() + 8;
    OrynSymbols::paint(p, QRectF(x, badge.top(), iconW, h), badgeSymbol(mode), 10, ZODColor::textPrimary());
    x += iconW + 4;
    p.setFont(f);
    p.setPen(ZODColor::textPrimary());
    // The extra pixel leaves room for rounding in the text's width. It is not part of the step of
    // x that follows.
    p.drawText(QRectF(x, badge.top(), m.horizontalAdvance(title) + 1, h), Qt::AlignVCenter | Qt::AlignLeft, title);
    x += m.horizontalAdvance(title) + 4;
    // Takes the badge's full height, so the returned close area is larger than the mark painted in
    // it.
    const QRectF close(x, badge.top(), closeW, h);
    OrynSymbols::paint(p, close, QStringLiteral("xmark"), 8, ZODColor::withOpacity(ZODColor::textPrimary(), 0.7));
    p.restore();
    return {badge, close};
}

} // namespace oryn::oscpaint
