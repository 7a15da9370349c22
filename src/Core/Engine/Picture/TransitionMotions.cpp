/*
 * Moves, uncovers or folds one picture over another for the transition types that change shape and
 * not just colour. draw() picks a helper by type name and gives a null image for a name it does
 * not know, which TransitionKernels::draw() takes as its cue to try its own looks. The helpers
 * build a weight for each pixel, copy whole rows or runs, or paint through a transform. They
 * expect two pictures of equal size with four 16-bit channels per pixel, and progress strictly
 * between 0 and 1, because the caller settles both ends itself.
 */
#include "Core/Engine/Picture/TransitionMotions.h"

#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Engine/Picture/TransitionPixels.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace oryn::TransitionMotions {

namespace {

using namespace TransitionPixels;

double smoothstep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// What is left of a transition, in single precision: edges that move by whole
// pixels snap to the same pixel for the same progress everywhere.
float remaining(double p)
{
    return 1.0f - float(p);
}

// A wipe along an axis by whole pixels: the incoming picture covers the rows or
// columns up to the edge's pixel, from the side the wipe starts on.
QImage axisWipe(const QImage& a, const QImage& b, double p, double angle)
{
    const bool alongX = angle == 0 || angle == 180;
    const bool forward = angle == 0 || angle == 90;
    const int extent = alongX ? a.width() : a.height();
    // The product is truncated and the edge's own pixel counts as covered when moving forward. For
    // an extent of 100 at p = 0.5 the edge is 50: forward covers 0 to 50, backward covers 51 to
    // 99.
    const int edge = forward ? int(float(extent) * (1.0f - remaining(p))) : int(float(extent) * remaining(p));
    // The covered span of whole rows or columns, copied from the incoming picture.
    const int first = forward ? 0 : std::max(0, edge + 1);
    const int last = forward ? std::min(extent - 1, edge) : extent - 1;
    QImage out = a.copy();
    // Happens early in a backward wipe, while the edge is still on the last pixel and nothing is
    // covered.
    if (first > last)
        return out;
    // Four channels of 16 bits; the copies below are raw bytes, so both pictures must share this
    // layout.
    const qsizetype bytesPerPixel = 8;
    for (int y = 0; y < a.height(); ++y) {
        if (!alongX && (y < first || y > last))
            continue;
        const int x0 = alongX ? first : 0, x1 = alongX ? last : a.width() - 1;
        std::memcpy(out.scanLine(y) + x0 * bytesPerPixel, b.constScanLine(y) + x0 * bytesPerPixel,
                    size_t(x1 - x0 + 1) * bytesPerPixel);
    }
    return out;
}

QImage wipe(const QImage& a, const QImage& b, double p, double angle)
{
    // Exact comparison works because wipeAngle() returns these very literals; another angle, such
    // as 45, takes the soft-edged path.
    if (angle == 0 || angle == 90 || angle == 180 || angle == 270)
        return axisWipe(a, b, p, angle);
    const QSizeF size = a.size();
    return masked(a, b, [&](int y, float* weights) {
        // Sampled at pixel centres, which is what the half added to each coordinate is for.
        for (int x = 0; x < a.width(); ++x)
            weights[x] = TransitionKernels::wipeWeight(angle, p, size, x + 0.5, y + 0.5);
    });
}

// A circle about the centre with an edge as soft as the frame's half diagonal:
// opening, the incoming picture grows from the middle; closing, from the edges.
QImage iris(const QImage& a, const QImage& b, double p, bool opening)
{
    const double cx = a.width() / 2.0, cy = a.height() / 2.0;
    const double z = std::hypot(cx, cy);
    return masked(a, b, [&](int y, float* weights) {
        for (int x = 0; x < a.width(); ++x) {
            // Distance is 0 at the centre and 1 at the corners. Opening, the centre begins to
            // change at p = 1/6 and the corners are finished at 5/6; closing runs between the same
            // two moments from the corners inward.
            const double d = std::hypot(x - cx, y - cy) / z;
            weights[x] = opening ? float(1 - smoothstep(d + (0.5 - p) * 3)) : float(smoothstep(d + (p - 0.5) * 3));
        }
    });
}

// Clockwise from twelve o'clock, with one radian of soft edge.
QImage clock(const QImage& a, const QImage& b, double p)
{
    const double cx = a.width() / 2.0, cy = a.height() / 2.0;
    // The swapped atan2 arguments put angle 0 straight down and plus or minus pi straight up,
    // positive on the right. The threshold falls from 1.25 pi to -1.25 pi, so the right side is
    // covered first from the top down, then the left from the bottom up; at p = 0.5 it points
    // straight down.
    const double threshold = (0.5 - p) * 2.5 * std::numbers::pi;
    return masked(a, b, [&](int y, float* weights) {
        for (int x = 0; x < a.width(); ++x)
            weights[x] = float(smoothstep(std::atan2(x - cx, y - cy) - threshold));
    });
}

// The incoming picture where `region` (frame pixels) lies, antialiased.
QImage inRegion(const QImage& a, const QImage& b, const QPainterPath& region)
{
    QImage mask(a.size(), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(region, QColor(0, 0, 0, 255));
    // Painting must be over before the mask is read.
    painter.end();
    return maskedBy(a, b, mask);
}

QPainterPath radialPie(QSizeF size, double p)
{
    const QPointF c(size.width() / 2, size.height() / 2);
    // The whole diagonal is twice the distance to a corner, so the arc stays outside the frame and
    // only the pie's straight sides show.
    const double r = std::hypot(size.width(), size.height());
    QPainterPath path(c);
    // Qt measures arcs counterclockwise from three o'clock, so 90 starts at twelve and the
    // negative sweep turns clockwise; p = 0.25 covers the upper right quarter.
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90, -360 * p);
    path.closeSubpath();
    return path;
}

QPainterPath star(QSizeF size, double p)
{
    const QPointF c(size.width() / 2, size.height() / 2);
    // The inner corners lie at half this radius, 1.1 times the half diagonal at p = 1, so even the
    // notches between the points have left the frame by the end.
    const double outer = p * 2.2 * std::hypot(c.x(), c.y());
    QPolygonF points;
    for (int k = 0; k < 10; ++k) {
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        const double r = k % 2 == 0 ? outer : outer * 0.5;
        points << c + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QImage bands(const QImage& a, const QImage& b, double p)
{
    const double w = a.width();
    return masked(a, b, [&](int y, float* weights) {
        // Four horizontal bands. The first and third fill from the right, the others from the
        // left: at p = 0.25 and a width of 100 they cover from 75 onward and up to 25.
        const bool even = (y * 4 / std::max(1, a.height())) % 2 == 0;
        const double edge = even ? w * (1 - p) : w * p;
        for (int x = 0; x < a.width(); ++x) {
            const double c = x + 0.5;
            weights[x] = float(std::clamp(even ? c - edge + 0.5 : edge - c + 0.5, 0.0, 1.0));
        }
    });
}

QImage checker(const QImage& a, const QImage& b, double p)
{
    const double cw = a.width() / 4.0, ch = a.height() / 3.0;
    return masked(a, b, [&](int y, float* weights) {
        // The cap keeps a pixel on the far edge in the last row of tiles if the division rounds
        // up.
        const int r = std::min(2, int((y + 0.5) / ch));
        for (int x = 0; x < a.width(); ++x) {
            const int c = std::min(3, int((x + 0.5) / cw));
            // Tiles start one diagonal after another, each taking a seventh of the time. At p =
            // 0.5 the diagonals 0 to 2 are full, diagonal 3 is half covered and the rest have not
            // begun; the last finishes at 6/7.
            const double f = std::clamp((p - (r + c) / 7.0) * 7, 0.0, 1.0);
            weights[x] = float(std::clamp(c * cw + cw * f - x, 0.0, 1.0));
        }
    });
}

QImage centre(const QImage& a, const QImage& b, double p)
{
    const double w = a.width(), h = a.height();
    QPainterPath path;
    path.addRect(QRectF((w - w * p) / 2, (h - h * p) / 2, w * p, h * p));
    return inRegion(a, b, path);
}

// Both pictures move toward `(ux, uy)` by whole pixels: the outgoing one out, the
// incoming one in behind it.
QImage push(const QImage& a, const QImage& b, double p, int ux, int uy)
{
    const int w = a.width(), h = a.height();
    const int extent = ux != 0 ? w : h;
    // What remains is truncated, so the shift rounds up: an extent of 100 at p = 0.255 leaves 74
    // and moves 26.
    const int off = extent - int(remaining(p) * float(extent));
    QImage out(a.size(), a.format());
    // These conditions keep the raw copies below inside both pictures: a shift within the frame,
    // along one axis, between equal sizes.
    if (off >= 0 && off <= extent && std::abs(ux) + std::abs(uy) == 1 && b.size() == a.size()) {
        // Both pictures shifted by whole pixels: each row is one or two runs copied.
        constexpr size_t kPixel = 8;
        for (int y = 0; y < h; ++y) {
            uchar* o = out.scanLine(y);
            if (uy != 0) {
                // Going up by 30 in a height of 100, output row 80 would read row 110, which is
                // past the outgoing picture and becomes row 10 of the incoming one.
                const int sy = y - uy * off;
                const bool fromA = sy >= 0 && sy < h;
                const QImage& from = fromA ? a : b;
                std::memcpy(o, from.constScanLine(fromA ? sy : sy + uy * h), size_t(w) * kPixel);
                continue;
            }
            // Along x: the part of the row from `a` and the part from `b`.
            const int split = ux > 0 ? off : w - off;
            const uchar* ra = a.constScanLine(y);
            const uchar* rb = b.constScanLine(y);
            // With a width of 100 and a shift of 30, moving right takes columns 70 to 99 of the
            // incoming picture and then 0 to 69 of the outgoing one; moving left takes 30 to 99 of
            // the outgoing and then 0 to 29 of the incoming.
            if (ux > 0) {
                std::memcpy(o, rb + size_t(w - off) * kPixel, size_t(split) * kPixel);
                std::memcpy(o + size_t(split) * kPixel, ra, size_t(w - split) * kPixel);
            } else {
                std::memcpy(o, ra + size_t(off) * kPixel, size_t(split) * kPixel);
                std::memcpy(o + size_t(split) * kPixel, rb, size_t(w - split) * kPixel);
            }
        }
        return out;
    }
    // The same mapping pixel by pixel, for input the row copies cannot take.
    for (int y = 0; y < h; ++y) {
        auto* o = reinterpret_cast<quint16*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sx = x - ux * off, sy = y - uy * off;
            const QImage* from = &a;
            if (sx < 0 || sx >= w || sy < 0 || sy >= h) {
                sx += ux * w;
                sy += uy * h;
                from = &b;
            }
            sx = std::clamp(sx, 0, w - 1);
            sy = std::clamp(sy, 0, h - 1);
            std::copy_n(reinterpret_cast<const quint16*>(from->constScanLine(sy)) + size_t(sx) * 4, 4,
                        o + size_t(x) * 4);
        }
    }
    return out;
}

// The incoming picture slides in over the still outgoing one, toward (ux, uy).
QImage slide(const QImage& a, const QImage& b, double p, int ux, int uy)
{
    const double w = a.width(), h = a.height();
    const double e = smoothstep(p);
    // Starts one whole frame back against the direction of travel and reaches offset zero at the
    // end.
    return over(a, b, QTransform::fromTranslate(-ux * w * (1 - e), -uy * h * (1 - e)));
}

QImage zoom(const QImage& a, const QImage& b, double p, bool in, double spin)
{
    const QSize size = a.size();
    // Zooming in enlarges the outgoing picture up to twice its size while it fades; zooming out
    // shrinks the incoming one from 1.5 to its natural size while it appears.
    if (in) {
        const QImage zoomed = over(b, a, aboutCentre(size, 1 + p, spin * p));
        return mix(zoomed, b, p);
    }
    const QImage zoomedIn = over(a, b, aboutCentre(size, 1.5 - 0.5 * p));
    return mix(a, zoomedIn, p);
}

QImage spin(const QImage& a, const QImage& b, double p, bool in)
{
    const QSize size = a.size();
    const double e = smoothstep(p);
    if (in)
        return over(a, b, aboutCentre(size, std::max(0.01, e), -180 * (1 - e)));
    return over(b, a, aboutCentre(size, std::max(0.01, 1 - e), 180 * e));
}

// `picture` drawn into the quadrilateral `to` (corners clockwise from top-left).
QImage intoQuad(QImage base, const QImage& picture, const QPolygonF& to, const QRectF& from, double opacity = 1)
{
    QTransform t;
    QPolygonF source;
    source << from.topLeft() << from.topRight() << from.bottomRight() << from.bottomLeft();
    // Fails for a quadrilateral that no perspective can reach, such as a collapsed one; the base
    // then comes back unchanged.
    if (!QTransform::quadToQuad(source, to, t))
        return base;
    QImage out = std::move(base);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.setTransform(t);
    // Source and target are the same rectangle because the transform alone carries it onto the
    // quadrilateral.
    painter.drawImage(from, picture, from);
    return out;
}

QImage flip(const QImage& a, const QImage& b, double p)
{
    const double w = a.width(), h = a.height();
    // The cosine gives the visible width, half the frame at p = 1/3 and none at the middle, where
    // the picture is exchanged. The lean changes sign there too, so the taller side passes from
    // left to right.
    const double c = std::cos(std::numbers::pi * p);
    const double fw = w * std::abs(c);
    const double lean = 0.12 * h * std::sin(std::numbers::pi * p) * (c >= 0 ? 1 : -1);
    const double x0 = (w - fw) / 2, x1 = x0 + fw;
    QPolygonF quad;
    quad << QPointF(x0, -lean) << QPointF(x1, lean) << QPointF(x1, h - lean) << QPointF(x0, h + lean);
    // Seen almost edge on, the picture has no width to draw, and the quadrilateral would be
    // degenerate.
    if (fw < 0.5)
        return filled(a.size(), Qt::black);
    return intoQuad(filled(a.size(), Qt::black), p <= 0.5 ? a : b, quad, QRectF(0, 0, w, h));
}

QImage cube(const QImage& a, const QImage& b, double p)
{
    const double w = a.width(), h = a.height();
    const double e = smoothstep(p);
    const double edge = w * (1 - e);
    // The faces share an upright edge of full height that travels from right to left, while their
    // outer edges shorten with distance. Half way, each outer edge is inset by 7.5 % of the height
    // at top and bottom.
    const double da = 0.15 * h * e, db = 0.15 * h * (1 - e);
    QPolygonF faceA, faceB;
    faceA << QPointF(0, da) << QPointF(edge, 0) << QPointF(edge, h) << QPointF(0, h - da);
    faceB << QPointF(edge, 0) << QPointF(w, db) << QPointF(w, h - db) << QPointF(edge, h);
    QImage out = filled(a.size(), Qt::black);
    if (edge > 0.5)
        out = intoQuad(std::move(out), a, faceA, QRectF(0, 0, w, h));
    if (w - edge > 0.5)
        out = intoQuad(std::move(out), b, faceB, QRectF(0, 0, w, h));
    return out;
}

// The back of the page `a`, as far as `columns` from its right edge: the picture
// mirrored and mixed 55 % toward a light grey (as mix() with filled() mixes),
// only the columns the peeled flap shows.
QImage pageBack(const QImage& a, int columns)
{
    const int n = std::clamp(columns, 1, a.width());
    // One pixel made by filled() yields the grey in the channel layout the pages use.
    const QImage grey = filled(QSize(1, 1), QColor(235, 235, 235));
    const auto* g = reinterpret_cast<const quint16*>(grey.constScanLine(0));
    // The share as a 16-bit fixed-point fraction, 36045 of 65536.
    const qint64 k = qint64(std::lround(0.55f * 65536.0f));
    QImage back(QSize(n, a.height()), a.format());
    for (int y = 0; y < a.height(); ++y) {
        const auto* in = reinterpret_cast<const quint16*>(a.constScanLine(y));
        auto* o = reinterpret_cast<quint16*>(back.scanLine(y));
        for (int x = 0; x < n; ++x) {
            const quint16* from = in + size_t(a.width() - 1 - x) * 4;
            for (int c = 0; c < 4; ++c) {
                // Signed, as the grey may be darker than the page, and 64 bits wide, as the
                // product can pass the 32-bit range. Adding 32768 before the shift rounds to
                // nearest: from 0 toward 1000 gives 550.
                const qint64 d = qint64(g[c]) - qint64(from[c]);
                o[size_t(x) * 4 + size_t(c)] = quint16(qint64(from[c]) + ((d * k + 32768) >> 16));
            }
        }
    }
    return back;
}

QImage pageCurl(const QImage& a, const QImage& b, double p)
{
    const double w = a.width(), h = a.height();
    const double e = w * (1 - p);
    QImage out = b.copy();
    {
        // The block ends this painter before the picture is moved into intoQuad(), which opens its
        // own.
        QPainter painter(&out);
        painter.drawImage(QRectF(0, 0, e, h), a, QRectF(0, 0, e, h));
        // The shadow the lifted page throws on the incoming picture.
        QLinearGradient shade(QPointF(e, 0), QPointF(e + 0.04 * w, 0));
        shade.setColorAt(0, QColor(0, 0, 0, 110));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRectF(e, 0, 0.04 * w, h), shade);
    }
    // The peeled part folds back over the page: its back, mirrored, in perspective.
    const double peeled = w - e;
    if (peeled < 0.5)
        return out;
    const double lift = 0.08 * h * std::sin(std::numbers::pi * p);
    QPolygonF flap;
    // The flap's left side is the page's former right edge. With a width of 100 and p = 0.3 the
    // fold is at 70, 30 columns are peeled, and the flap reaches back to 43.
    flap << QPointF(e - 0.9 * peeled, -lift) << QPointF(e, 0) << QPointF(e, h) << QPointF(e - 0.9 * peeled, h + lift);
    // Rounded up with two columns to spare, so smoothing at the fold finds page pixels beyond the
    // rectangle, up to the page's own width.
    return intoQuad(std::move(out), pageBack(a, int(std::ceil(peeled)) + 2), flap, QRectF(0, 0, peeled, h));
}

QImage puzzle(const QImage& a, const QImage& b, double p)
{
    const double cw = a.width() / 4.0, ch = a.height() / 3.0;
    QImage out = a.copy();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Staggered by diagonal like the checker wipe, but here the value drives both opacity
            // and position: a piece comes from half a cell to the left and settles as it turns
            // opaque.
            const double f = std::clamp((p - (r + c) / 7.0) * 7, 0.0, 1.0);
            if (f <= 0)
                continue;
            const QRectF cell(c * cw, r * ch, cw, ch);
            painter.setOpacity(f);
            painter.drawImage(cell.translated(-0.5 * cw * (1 - f), 0), b, cell);
        }
    }
    return out;
}

} // namespace

QImage draw(const QString& type, const QImage& a, const QImage& b, double p)
{
    // A finite angle means a straight wipe, so those five names need no branch of their own below.
    const double angle = TransitionKernels::wipeAngle(type);
    if (std::isfinite(angle))
        return wipe(a, b, p, angle);
    if (type == u"band_wipe")
        return bands(a, b, p);
    if (type == u"checker_wipe")
        return checker(a, b, p);
    if (type == u"clock_wipe")
        return clock(a, b, p);
    if (type == u"radial_wipe")
        return inRegion(a, b, radialPie(a.size(), p));
    if (type == u"center_wipe")
        return centre(a, b, p);
    if (type == u"iris_in" || type == u"iris_out")
        return iris(a, b, p, type == u"iris_in");
    if (type == u"star_iris")
        return inRegion(a, b, star(a.size(), p));
    struct Direction {
        const char16_t* suffix;
        int ux, uy;
    };
    for (const Direction d :
         {Direction{u"left", -1, 0}, Direction{u"right", 1, 0}, Direction{u"up", 0, -1}, Direction{u"down", 0, 1}}) {
        // The suffix names the direction of travel, with y growing downward, so "up" is -1.
        if (type == QStringView(u"push_") + QStringView(d.suffix))
            return push(a, b, p, d.ux, d.uy);
        if (type == QStringView(u"slide_") + QStringView(d.suffix))
            return slide(a, b, p, d.ux, d.uy);
    }
    if (type == u"slide")
        return slide(a, b, p, -1, 0);
    if (type == u"swap")
        return push(a, b, p, 1, 0);
    // Moves by whole pixels, rounded up; the small subtraction stops a product such as 50.0000001
    // from becoming 51.
    if (type == u"reveal") // the outgoing picture moves off to the right over the incoming one
        return over(b, a, QTransform::fromTranslate(std::ceil(p * a.width() - 1e-3), 0));
    if (type == u"zoom_in" || type == u"zoom")
        return zoom(a, b, p, true, 0);
    if (type == u"zoom_out")
        return zoom(a, b, p, false, 0);
    if (type == u"spin_zoom")
        return zoom(a, b, p, true, 45);
    if (type == u"spin_in" || type == u"spin_out")
        return spin(a, b, p, type == u"spin_in");
    if (type == u"page_curl")
        return pageCurl(a, b, p);
    if (type == u"flip")
        return flip(a, b, p);
    if (type == u"cube")
        return cube(a, b, p);
    if (type == u"puzzle")
        return puzzle(a, b, p);
    return {};
}

} // namespace oryn::TransitionMotions
