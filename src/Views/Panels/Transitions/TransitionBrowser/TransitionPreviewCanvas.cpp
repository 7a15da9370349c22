/*
 * Draws one moment of a transition with flat shapes in two colours. paint() clamps the progress,
 * lays down a base of A with B over its right half, and hands a CanvasFrame to the family function
 * that knows the style's kind, which draws on top. The family functions rely on the clip, the
 * absent pen and the antialiasing that paint() sets. The widget merely stores a style and a phase
 * and calls paint(), which is static so that others can draw the same picture with their own
 * painter.
 */
#include "Views/Panels/Transitions/TransitionBrowser/TransitionPreviewCanvas.h"

#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

using Kind = TransitionEntry::PreviewStyle::Kind;
using Edge = TransitionEntry::PreviewStyle::Edge;

// Multiplies the colour's own alpha instead of replacing it: alpha 0.75 with k 0.5 gives 0.375.
// The clamp lets callers pass factors outside 0 to 1.
QColor faded(QColor c, double k)
{
    c.setAlphaF(float(std::clamp(c.alphaF() * k, 0.0, 1.0)));
    return c;
}

// Draws no outline only because paint() has set Qt::NoPen; the brush stays changed afterwards.
void circle(QPainter& p, QSizeF size, double r, const QColor& colour)
{
    p.setBrush(colour);
    p.drawEllipse(QPointF(size.width() / 2, size.height() / 2), r, r);
}

// Scaling by s (and turning by `radians`) about the centre.
QTransform aboutCentre(QSizeF size, double s, double radians)
{
    // Points go through these steps in reverse: centre to origin, scale, turn, back. In an 80 by
    // 50 frame with s 1.5 and no turn, the corner (0, 0) goes to (-40, -25), (-60, -37.5) and
    // finally (-20, -12.5).
    QTransform t;
    t.translate(size.width() / 2, size.height() / 2);
    t.rotateRadians(radians);
    t.scale(s, s);
    t.translate(-size.width() / 2, -size.height() / 2);
    return t;
}

// Moves both colours toward the given edge, with B exactly one frame behind A so that they touch
// without a gap. For Edge::top, h 50 and k 0.2, A sits at y -10 and B at y 40.
void pushed(QPainter& p, QSizeF size, double k, Edge edge, const QColor& a, const QColor& b)
{
    const double w = size.width(), h = size.height();
    QPointF at, bt;
    switch (edge) {
    case Edge::top:
        at = {0, -h * k};
        bt = {0, h * (1 - k)};
        break;
    case Edge::leading:
        at = {-w * k, 0};
        bt = {w * (1 - k), 0};
        break;
    case Edge::bottom:
        at = {0, h * k};
        bt = {0, -h * (1 - k)};
        break;
    case Edge::trailing:
        at = {w * k, 0};
        bt = {-w * (1 - k), 0};
        break;
    }
    p.fillRect(QRectF(at, size), a);
    p.fillRect(QRectF(bt, size), b);
}

/// What every family of pictures draws from: the canvas, the progress and the two colours.
struct CanvasFrame {
    // The family functions unpack these members by position, so their order must match the
    // bindings there. Swapping w, h or k would still compile and distort the pictures.
    const TransitionEntry::PreviewStyle& style;
    QSizeF size;
    double w, h, k;
    QColor a, b;
    QRectF all;
};

/// Wipes, pushes and reveals: B takes the frame over by moving into it.
void paintMotion(QPainter& p, const CanvasFrame& frame)
{
    const auto& [style, size, w, h, k, a, b, all] = frame;
    switch (style.kind) {
    case Kind::wipe: {
        // The edge moves toward the wipe's angle.
        p.setBrush(b);
        p.drawPolygon(TransitionKernels::wipeRegion(style.angle, k, size));
        break;
    }
    case Kind::push: pushed(p, size, k, style.direction, a, b); break;
    case Kind::swap: pushed(p, size, k, Edge::trailing, a, b); break;
    case Kind::iris: {
        // The factor makes the circle reach past the corners: in an 80 by 50 frame the radius is
        // 56 and the half diagonal about 47.2.
        const double r = 1.4 * std::max(w / 2, h / 2);
        if (style.expanding) {
            circle(p, size, k * r, b);
        } else {
            p.fillRect(all, b);
            circle(p, size, (1 - k) * r, a);
        }
        break;
    }
    case Kind::bandWipe:
        // Even bands enter from the right and odd ones from the left. With w 80 and k 0.25 the
        // offset is 60, so each band shows 20.
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(i % 2 == 0 ? w * (1 - k) : -w * (1 - k), i * h / 4, w, h / 4), b);
        break;
    case Kind::checkerWipe:
    case Kind::puzzle: {
        const double cw = w / 4, ch = h / 3;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                // Starts the cells one after another along the diagonals, each taking a seventh of
                // the progress. The first cell runs from k 0 to 1/7; the last, with r + c = 5,
                // from 5/7 to 6/7. Before its turn f is negative, which would give a negative
                // width.
                const double f = (k - (r + c) / 7.0) * 7;
                if (style.kind == Kind::checkerWipe) {
                    if (f > 0)
                        p.fillRect(QRectF(c * cw, r * ch, cw * std::min(1.0, f), ch), b);
                } else {
                    const double g = std::clamp(f, 0.0, 1.0);
                    p.fillRect(QRectF(c * cw + 0.5 * cw * g, r * ch, cw, ch), faded(b, g));
                }
            }
        break;
    }
    case Kind::clockWipe: {
        QPainterPath path(QPointF(w / 2, h / 2));
        // The radius exceeds the half diagonal, so the sector covers the corners and the clip
        // trims the rest.
        const double r = std::max(w, h);
        // Starts at twelve o'clock; the negative sweep runs clockwise, so k 0.25 covers the upper
        // right quarter.
        path.arcTo(QRectF(w / 2 - r, h / 2 - r, 2 * r, 2 * r), 90, -360 * k);
        path.closeSubpath();
        p.fillPath(path, b);
        break;
    }
    case Kind::centerWipe: p.fillRect(QRectF((w - w * k) / 2, (h - h * k) / 2, w * k, h * k), b); break;
    case Kind::reveal:
        p.fillRect(all, b);
        p.fillRect(QRectF(w * k, 0, w * (1 - k), h), a);
        break;
    default: break;
    }
}

/// Dissolves, dips and light: B fades in over A, or a colour passes between them.
void paintDissolve(QPainter& p, const CanvasFrame& frame)
{
    const auto& [style, size, w, h, k, a, b, all] = frame;
    switch (style.kind) {
    case Kind::crossDissolve: p.fillRect(all, faded(b, k)); break;
    case Kind::dipBlack:
    case Kind::dipWhite:
    case Kind::dipColor: {
        // Rises from 0 to 1 at the middle and falls back: k 0.25 and 0.75 both give 0.5.
        const double dip = k < 0.5 ? 2 * k : 2 * (1 - k);
        const QColor c = style.kind == Kind::dipBlack ? ZODColor::bgDeep()
            : style.kind == Kind::dipWhite            ? ZODColor::textPrimary()
                                                      : ZODColor::aiPurple();
        p.fillRect(all, faded(c, dip));
        break;
    }
    // Visible only between k 0.25 and 0.75, at full strength at 0.5; k 0.4 gives 0.6.
    case Kind::flash: p.fillRect(all, faded(ZODColor::textPrimary(), std::max(0.0, 1 - 4 * std::abs(k - 0.5)))); break;
    case Kind::filmBurn:
        p.fillRect(all, faded(b, k));
        p.fillRect(all, faded(QColor::fromRgbF(0.8f, 0.4f, 0.0f), std::max(0.0, 0.6 - 2 * std::abs(k - 0.5))));
        break;
    case Kind::lightLeak:
        p.setBrush(faded(ZODColor::yellow(), 0.5));
        // With w 80 the left edge travels from -28 to 68. B is laid over it afterwards.
        p.drawEllipse(QRectF(1.2 * w * k - 0.1 * w - 20, -10, 60, h + 20));
        p.fillRect(all, faded(b, 0.8 * k));
        break;
    case Kind::glow:
        p.fillRect(all, faded(b, k));
        // The disc grows as it fades: with w 80 and k 0.5 its radius is 32 and its factor 0.2.
        circle(p, size, 0.8 * k * std::max(w, h), faded(ZODColor::textPrimary(), std::max(0.0, 0.4 - 0.4 * k)));
        break;
    default: break;
    }
}

/// Zooms, blurs and pans: the change is carried by motion across the frame.
void paintBlur(QPainter& p, const CanvasFrame& frame)
{
    const auto& [style, size, w, h, k, a, b, all] = frame;
    switch (style.kind) {
    case Kind::zoom:
        p.save();
        // The last argument combines this with the painter's current transform; replacing it would
        // lose the offset with which a tile places its picture.
        p.setTransform(aboutCentre(size, 1 + 0.5 * k, style.spin ? k * std::numbers::pi / 4 : 0), true);
        p.fillRect(all, faded(b, k));
        p.restore();
        break;
    case Kind::zoomBlur:
        for (int i = 0; i < 5; ++i) {
            // Saved on each pass, so that opacity and scale do not pile up or reach the fill of B
            // below. At k 0.5 the copies scale from 1 to 1.28 at opacity 0.125.
            p.save();
            p.setOpacity((1 - k) / 4);
            p.setTransform(aboutCentre(size, 1 + 0.14 * i * k, 0), true);
            p.fillRect(all, a);
            p.restore();
        }
        p.fillRect(all, faded(b, k));
        break;
    case Kind::blur:
    case Kind::spinBlur:
        // Eight strips, strongest at the left: at k 1 the factors go from 0.6 down to 0.075.
        for (int i = 0; i < 8; ++i)
            p.fillRect(QRectF(i * w / 8, 0, w / 8, h), faded(b, 0.6 * k * (1 - i / 8.0)));
        break;
    case Kind::whipPan:
        for (int i = 0; i < 6; ++i)
            p.fillRect(QRectF(w * k - 0.4 * i * 0.12 * w, 0, 0.12 * w, h),
                       faded(ZODColor::textPrimary(), 0.15 * (1 - i / 6.0)));
        p.fillRect(QRectF(0, 0, w * k, h), b);
        break;
    default: break;
    }
}

/// Glitch, prism, page and turning faces.
void paintStylised(QPainter& p, const CanvasFrame& frame)
{
    const auto& [style, size, w, h, k, a, b, all] = frame;
    switch (style.kind) {
    case Kind::glitch: {
        // Whole steps that wrap at 8 make the slices jump: k 0.5 shifts them by 6, k 0.75 by 1.
        const int m = int(12 * k) % 8;
        for (int i = 0; i < 6; ++i) {
            const QRectF slice(i % 2 == 0 ? m : -m, i * h / 6, w, h / 6);
            p.fillRect(slice, i == 0 || i == 3 ? faded(b, k) : faded(a, 1 - k));
        }
        break;
    }
    case Kind::prism: {
        const QColor colours[] = {PanelKit::systemRed(), PanelKit::systemOrange(), PanelKit::systemGreen(),
                                  PanelKit::systemBlue(), QColor(175, 82, 222)};
        const double offsets[] = {-6, -3, 0, 3, 6};
        // The count must match the lengths of both arrays above.
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF(0.5 * w * k + offsets[i], 0, w, h), faded(colours[i], 0.25 * k));
        p.fillRect(all, faded(b, 0.6 * k));
        break;
    }
    case Kind::pageCurl: {
        const double e = w * (1 - k);
        p.fillRect(QRectF(0, 0, e, h), a);
        p.fillRect(QRectF(e, 0, w - e, h), b);
        p.fillRect(QRectF(e - 6, 0, 8, h), faded(ZODColor::bgDeep(), 0.3));
        break;
    }
    case Kind::flip: {
        // The face narrows to nothing at k 0.5, which is where the colour changes, so the swap is
        // not seen. At k 0.25 it is about 0.71 of the width.
        const double fw = w * std::abs(std::cos(std::numbers::pi * k));
        p.fillRect(QRectF((w - fw) / 2, 0, fw, h), k <= 0.5 ? a : b);
        break;
    }
    case Kind::cube:
        if (k < 0.5) {
            p.fillRect(all, a);
            // The side face grows to half the width at k 0.25 and is gone again at 0.5; the second
            // half repeats this at the left edge, peaking at 0.75.
            const double fw = w * (0.5 - std::abs(2 * k - 0.5));
            p.fillRect(QRectF(w - fw, 0, fw, h), faded(b, 0.7));
        } else {
            p.fillRect(all, b);
            const double fw = w * (0.5 - std::abs(2 * (k - 0.5) - 0.5));
            p.fillRect(QRectF(0, 0, fw, h), faded(a, 0.7));
        }
        break;
    default: break;
    }
}

} // namespace

TransitionPreviewCanvas::TransitionPreviewCanvas(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TransitionPreviewCanvas::setPhase(double phase)
{
    // std::clamp passes NaN through, so non-finite values are turned into 0 first.
    phase = std::isfinite(phase) ? std::clamp(phase, 0.0, 1.0) : 0.0;
    if (phase == m_phase)
        return;
    m_phase = phase;
    update();
}

QColor TransitionPreviewCanvas::colourA()
{
    // Computed on the first call and kept from then on.
    static const QColor a = faded(ZODColor::accent(), 0.65);
    return a;
}

QColor TransitionPreviewCanvas::colourB()
{
    static const QColor b = faded(ZODColor::orange(), 0.75);
    return b;
}

void TransitionPreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_style, m_phase, size());
}

void TransitionPreviewCanvas::paint(QPainter& p, const Style& style, double phase, QSizeF size)
{
    const double w = size.width(), h = size.height();
    // Checked again here because callers of the static function do not pass through setPhase().
    const double k = std::isfinite(phase) ? std::clamp(phase, 0.0, 1.0) : 0.0;
    const QColor a = colourA(), b = colourB();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Intersecting keeps a clip the caller has set, such as a tile's rounded corners.
    p.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    p.fillRect(QRectF(0, 0, w, h), a);
    p.fillRect(QRectF(w / 2, 0, w / 2, h), b);
    const QRectF all(0, 0, w, h);
    const CanvasFrame frame{style, size, w, h, k, a, b, all};
    // A new kind needs a case here and one in its family's function; otherwise only the base of A
    // and B is drawn.
    switch (style.kind) {
    case Kind::wipe:
    case Kind::push:
    case Kind::swap:
    case Kind::iris:
    case Kind::bandWipe:
    case Kind::checkerWipe:
    case Kind::puzzle:
    case Kind::clockWipe:
    case Kind::centerWipe:
    case Kind::reveal: paintMotion(p, frame); break;
    case Kind::crossDissolve:
    case Kind::dipBlack:
    case Kind::dipWhite:
    case Kind::dipColor:
    case Kind::flash:
    case Kind::filmBurn:
    case Kind::lightLeak:
    case Kind::glow: paintDissolve(p, frame); break;
    case Kind::zoom:
    case Kind::zoomBlur:
    case Kind::blur:
    case Kind::spinBlur:
    case Kind::whipPan: paintBlur(p, frame); break;
    case Kind::glitch:
    case Kind::prism:
    case Kind::pageCurl:
    case Kind::flip:
    case Kind::cube: paintStylised(p, frame); break;
    }
    p.restore();
}

} // namespace oryn
