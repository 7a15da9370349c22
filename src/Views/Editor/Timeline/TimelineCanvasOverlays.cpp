/*
 * Draws what lies above the clips on the timeline canvas: marks on cuts and clip ends, the
 * cursors, and feedback for what the pointer is doing. paintOverlays runs the steps in a fixed
 * order, so a later one covers an earlier one. They share one read-only CanvasPaintInputs, where
 * an unset optional switches its step off, and turn a frame into x by multiplying it by in.ppf.
 * Geometry boxes name clips by list and index, so in.geometry has to be built from the timeline in
 * in.timeline. paintAIOutline stands apart and works in a single clip's own coordinates.
 */
#include "Views/Editor/Timeline/TimelineCanvasDrawing.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "TimelineCanvas/CanvasGestures.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/CanvasMotion.h"
#include "TimelineCanvas/ClipGeometry.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn::TimelineCanvasPainter {

namespace {

using TimelineCanvasDrawing::alpha;

// Follows the same rule as TimelineCanvasDrawing::uiFont, rounding to whole pixels and stopping at
// 1. Change both together, or overlay text stops matching the text on the clips.
QFont font(double size, QFont::Weight weight, bool mono = false)
{
    QFont f = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(weight);
    return f;
}

// The box grows from the measured text: 40 wide with padX 8 gives a box 56 wide, centred on
// `centre`. The pen, brush and font stay changed afterwards.
void tag(QPainter& p, const QString& text, QPointF centre, const QFont& f, const QColor& fg, const QColor& bg,
         double padX, double padY)
{
    const QFontMetricsF fm(f);
    const QSizeF s(fm.horizontalAdvance(text) + 2 * padX, fm.height() + 2 * padY);
    const QRectF r(centre.x() - s.width() / 2, centre.y() - s.height() / 2, s.width(), s.height());
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, 4, 4);
    p.setFont(f);
    p.setPen(fg);
    p.drawText(r, Qt::AlignCenter, text);
}

/// The transition wedges at the clip ends near the exposed range, with their length.
void paintTransitionMarks(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const Timeline& t = *in.timeline;
    const QColor text = ZODColor::textPrimary();
    // A wedge reaches half the transition past its clip's end, so the search goes 200 further on
    // both sides to catch clips whose box lies just outside the exposed range.
    for (qsizetype e : in.geometry->entriesInXRange(exposed.left() - 200, exposed.right() + 200)) {
        const ClipBox& box = in.geometry->entries()[e];
        const Clip& c = box.primary ? t.primaryStoryline[box.listIndex] : t.connectedClips[box.listIndex];
        if (!c.details().transitionOut || c.details().transitionOut->durationFrames <= 0)
            continue;
        const qint64 d = c.details().transitionOut->durationFrames;
        const double xe = in.ppf * double(c.timelineStartFrame + c.durationFrames);
        // Half the length in whole frames, so 25 frames give 12 on each side of the cut, and a
        // one-frame transition folds its wedges onto the cut.
        const double u = in.ppf * double(d / 2);
        const double y = L.laneY(c), h = L.laneH(c);
        // A wedge has its full height at the outer end and half of it at the cut. In a lane 44
        // high, top is y + 2, bottom is y + 42 and k is 10, so the side at the cut runs from y +
        // 12 to y + 32.
        const double top = y + 2, bottom = y + h - 2, k = (bottom - top) * 0.25;
        for (const double side : {-1.0, 1.0}) {
            QPainterPath wedge;
            wedge.moveTo(xe + side * u, top);
            wedge.lineTo(xe, top + k);
            wedge.lineTo(xe, bottom - k);
            wedge.lineTo(xe + side * u, bottom);
            wedge.closeSubpath();
            p.setPen(QPen(alpha(text, 0.32), 0.5));
            p.setBrush(alpha(text, 0.14));
            p.drawPath(wedge);
        }
        p.setPen(QPen(alpha(text, 0.5), 1));
        p.drawLine(QPointF(xe, top), QPointF(xe, bottom));
        if (u > 14) {
            const double seconds = double(d) / t.frameRate;
            // Under a second the label counts frames, otherwise seconds: at 24 frames per second,
            // 12 frames read "12f" and 36 read "1.5s".
            const QString label =
                t.frameRate >= 1 && seconds < 1 ? QStringLiteral("%1f").arg(d) : QString::asprintf("%.1fs", seconds);
            p.setFont(font(7.5, QFont::DemiBold, true));
            p.setPen(alpha(text, 0.72));
            p.drawText(QRectF(xe - 40, y + h * 0.5 - 8, 80, 16), Qt::AlignCenter, label);
        }
    }
}

/// Gap warnings and through edits on the primary storyline.
void paintGapsAndThroughEdits(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const Timeline& t = *in.timeline;
    const QColor text = ZODColor::textPrimary();
    const double P0 = L.layerTop(0), H0 = L.layerHeight(0);
    const ClipBox* previous = nullptr;
    const Clip* prevClip = nullptr;
    for (qsizetype e : in.geometry->entriesInXRange(exposed.left() - 1, exposed.right() + 1)) {
        const ClipBox& box = in.geometry->entries()[e];
        // Gap boxes are passed over without becoming the previous clip, so a stretch filled by a
        // gap clip is measured between the real clips on its two sides.
        if (!box.primary || box.isGap)
            continue;
        const Clip& c = t.primaryStoryline[box.listIndex];
        if (previous && prevClip && c.timelineStartFrame >= prevClip->timelineStartFrame) {
            const qint64 end = prevClip->timelineStartFrame + prevClip->durationFrames;
            const double x0 = in.ppf * double(end), x1 = in.ppf * double(c.timelineStartFrame);
            // Up to two frames pass as touching: after a clip that ends at 100, one that starts at
            // 102 draws nothing and one at 103 gets the band.
            if (c.timelineStartFrame - end > 2 && x0 < x1) {
                p.fillRect(QRectF(x0, P0 + 2, x1 - x0, H0 - 4), alpha(ZODColor::orange(), 0.12));
                if (x1 - x0 > 12) {
                    const double m = (x0 + x1) / 2, ty = P0 + H0 / 2;
                    p.setPen(QPen(alpha(ZODColor::orange(), 0.65), 1.5));
                    p.drawPolyline(QPolygonF({{m - 6, ty - 6}, {m, ty}, {m - 6, ty + 6}}));
                    p.drawPolyline(QPolygonF({{m, ty - 6}, {m + 6, ty}, {m, ty + 6}}));
                }
            }
            // Both ids have to be set, since two clips without an asset would otherwise compare
            // equal and be marked as cuts of the same source.
            if (prevClip->assetId && c.assetId && prevClip->assetId == c.assetId) {
                const double x = x0;
                p.setPen(QPen(alpha(ZODColor::bgDeep(), 0.35), 0.5));
                p.setBrush(alpha(text, 0.75));
                p.drawPolygon(QPolygonF({{x - 4, P0}, {x + 4, P0}, {x, P0 + 7}}));
                p.drawPolygon(QPolygonF({{x - 4, P0 + H0}, {x + 4, P0 + H0}, {x, P0 + H0 - 7}}));
            }
        }
        previous = &box;
        prevClip = &c;
    }
}

/// The duration label over a clip while its edge is trimmed.
void paintTrimLabel(QPainter& p, const CanvasPaintInputs& in)
{
    if (!in.trimDrag)
        return;
    const Timeline& t = *in.timeline;
    const QColor text = ZODColor::textPrimary();
    const auto& [id, edge, frame] = *in.trimDrag;
    for (const ClipBox& box : in.geometry->entries()) {
        if (box.clipID != id)
            continue;
        const Clip& c = box.primary ? t.primaryStoryline[box.listIndex] : t.connectedClips[box.listIndex];
        tag(p, CanvasGestures::trimDurationLabel(c, edge, frame, t.frameRate), box.rect.center(),
            font(10, QFont::DemiBold, true), text, alpha(ZODColor::bgDeep(), 0.85), 8, 4);
        break;
    }
}

/// The blade tool's cut line and the frame it would cut at.
void paintBladeCursor(QPainter& p, const CanvasPaintInputs& in)
{
    if (in.tool != EditorTool::blade || !in.bladeCursorX)
        return;
    const TLCanvasLayout& L = *in.layout;
    const Timeline& t = *in.timeline;
    const double R = L.lanesTop();
    const QColor text = ZODColor::textPrimary();
    // Goes from the pointer to a frame and back to x, so the line stands on the frame that the
    // label names: at ppf 10, frame 42 is drawn at 420.
    const qint64 f = CanvasLayout::frameAtX(*in.bladeCursorX, in.ppf);
    const double x = in.ppf * double(f);
    p.fillRect(QRectF(x - 0.75, R, 1.5, L.totalHeight - R), alpha(ZODColor::red(), 0.85));
    tag(p, CanvasLayout::frameLabel(f, t.frameRate), {x, R + 8}, font(8, QFont::Bold, true), text,
        alpha(ZODColor::red(), 0.85), 4, 2);
}

/// The playhead, its colour eased between stopped and playing, glowing while it plays.
void paintPlayhead(QPainter& p, const CanvasPaintInputs& in)
{
    const TLCanvasLayout& L = *in.layout;
    const double R = L.lanesTop();
    const double x = double(in.playhead) * in.ppf;
    // Playing turns the playhead orange; the change eases over a quarter second.
    const QColor playing = ZODColor::literal(0.98, 0.38, 0.2);
    // playheadTint is the progress of the latest change, and `from` is the colour of the other
    // state. At 0.25 a playing head is a quarter of the way to orange, and a stopped one a quarter
    // of the way back to playheadColor.
    const QColor from = in.isPlaying ? in.playheadColor : playing;
    const QColor to = in.isPlaying ? playing : in.playheadColor;
    const double k = std::clamp(in.playheadTint, 0.0, 1.0);
    const QColor c = QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * k),
                                      float(from.greenF() + (to.greenF() - from.greenF()) * k),
                                      float(from.blueF() + (to.blueF() - from.blueF()) * k),
                                      float(from.alphaF() + (to.alphaF() - from.alphaF()) * k));
    if (in.isPlaying) {
        // The glow: 8 points of light softened over 3 points on either side.
        const double h = L.totalHeight - R;
        QLinearGradient g(x - 7, 0, x + 7, 0);
        QColor glow = ZODColor::textPrimary();
        glow.setAlphaF(float(std::clamp(in.glowOpacity, 0.0, 1.0)));
        QColor clear = glow;
        clear.setAlphaF(0);
        g.setColorAt(0, clear);
        g.setColorAt(3.0 / 14, glow);
        g.setColorAt(11.0 / 14, glow);
        g.setColorAt(1, clear);
        p.fillRect(QRectF(x - 7, R, 14, h), g);
    }
    // Comes after the glow, which would otherwise wash over the line.
    p.fillRect(QRectF(x - 1, R, 2, L.totalHeight - R), c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({{x - 5, R}, {x + 5, R}, {x, R + 8}}));
}

/// The skimmer line with the skimmed clip's frame, the timecode and the clip's name.
void paintSkimmer(QPainter& p, const CanvasPaintInputs& in)
{
    if (!in.skimmer)
        return;
    const TLCanvasLayout& L = *in.layout;
    const Timeline& t = *in.timeline;
    const double R = L.lanesTop();
    const QColor text = ZODColor::textPrimary();
    const double x = double(*in.skimmer) * in.ppf;
    p.fillRect(QRectF(x - 0.5, R, 1, L.totalHeight - R), alpha(ZODColor::yellow(), 0.55));
    // The clip under the skimmer, storyline first: its frame above the timecode, its name below.
    const Clip* under = nullptr;
    // The index finds boxes by position; the frame test then takes a clip as half open, so at a
    // cut on frame 100 the clip that starts there is chosen and not the one that ends there.
    for (qsizetype e : in.geometry->entriesInXRange(x, x)) {
        const ClipBox& box = in.geometry->entries()[e];
        if (box.isGap || *in.skimmer < box.startFrame || *in.skimmer >= box.endFrame)
            continue;
        under = box.primary ? &t.primaryStoryline[box.listIndex] : &t.connectedClips[box.listIndex];
        break;
    }
    double y = L.topOffset + 2 + 7;
    if (under && in.frames) {
        if (const QList<QImage>* frames = in.frames(*under); frames && !frames->isEmpty()) {
            // The frame of the clip's own source range at the skimmed point.
            const SourceSpan span = in.span(*under);
            const double along =
                double(*in.skimmer - under->timelineStartFrame) / double(std::max<qint64>(under->durationFrames, 1));
            const qsizetype n = frames->size();
            // The span's ends are fractions of the whole source. With 10 frames and a span from
            // 0.25 to 0.75, half way along the clip gives 0.5 and so index 5. The clamp catches a
            // position of 1, which would index one past the end.
            const qsizetype i =
                std::clamp<qsizetype>(qsizetype((span.begin + (span.end - span.begin) * along) * double(n)), 0, n - 1);
            const QImage& img = (*frames)[i];
            const QRectF box(x - 40, L.topOffset + 2 - 45 - 4, 80, 45);
            // The larger ratio makes the image cover the 80 by 45 box: a 160 by 120 image gives
            // 0.5 against 0.375, so 160 by 90 is cut from its middle.
            const double s = std::max(80.0 / img.width(), 45.0 / img.height());
            const QSizeF src(80 / s, 45 / s);
            QPainterPath clipPath;
            clipPath.addRoundedRect(box, 4, 4);
            // The saved state drops the rounded clip again before the border and the tags are
            // drawn, which it would cut off.
            p.save();
            p.setClipPath(clipPath, Qt::IntersectClip);
            p.drawImage(
                box, img,
                QRectF((img.width() - src.width()) / 2, (img.height() - src.height()) / 2, src.width(), src.height()));
            p.restore();
            p.setPen(QPen(alpha(text, 0.15), 0.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 4, 4);
        }
    }
    tag(p, skimmerTimecode(*in.skimmer, t.frameRate), {x, y}, font(9, QFont::DemiBold, true), text,
        alpha(ZODColor::bgDeep(), 0.82), 4, 2);
    if (under && !under->name.isEmpty())
        tag(p, ShownText::escaped(under->name), {x, y + 17}, font(9, QFont::Medium), alpha(text, 0.8),
            alpha(ZODColor::bgDeep(), 0.65), 4, 2);
}

/// The selection rectangle being dragged.
void paintRubberBand(QPainter& p, const CanvasPaintInputs& in)
{
    if (!in.rubberBand)
        return;
    p.setPen(QPen(alpha(ZODColor::accent(), 0.9), 1));
    p.setBrush(alpha(ZODColor::accent(), 0.07));
    // Half the pen width inwards on each side, so the stroke stays within the dragged rectangle.
    p.drawRect(in.rubberBand->adjusted(0.5, 0.5, -0.5, -0.5));
}

/// The timecode under the pointer on the ruler.
void paintRulerTooltip(QPainter& p, const CanvasPaintInputs& in)
{
    if (!in.rulerHoverX)
        return;
    const TLCanvasLayout& L = *in.layout;
    const Timeline& t = *in.timeline;
    const QColor text = ZODColor::textPrimary();
    const qint64 f = CanvasLayout::frameAtX(*in.rulerHoverX, in.ppf);
    // The tag is centred on the pointer itself, not on the frame, so it follows the pointer
    // smoothly while its text changes from frame to frame.
    tag(p, tooltipTimecode(f, t.frameRate), {*in.rulerHoverX, L.topOffset + 42}, font(9, QFont::DemiBold, true), text,
        alpha(ZODColor::bgDeep(), 0.82), 4, 4);
}

} // namespace

// Uses the readout's default layout, while tooltipTimecode passes its own pattern.
QString skimmerTimecode(qint64 frame, double frameRate)
{
    return Timecode::readout(frame, frameRate);
}

QString tooltipTimecode(qint64 frame, double frameRate)
{
    return Timecode::readout(frame, frameRate, u"[h:]mm:ss:ff");
}

// Each step sets the pen, brush and font it needs, so steps don't depend on what the one before
// left behind; a new step has to do the same. The painter comes back with the last step's
// settings.
void paintOverlays(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    // In this order: what marks the clips, then the cursors over them, then what
    // the pointer is doing.
    paintTransitionMarks(p, in, exposed);
    paintGapsAndThroughEdits(p, in, exposed);
    paintTrimLabel(p, in);
    paintBladeCursor(p, in);
    paintPlayhead(p, in);
    paintSkimmer(p, in);
    paintRubberBand(p, in);
    paintRulerTooltip(p, in);
}

// The origin has to be at the clip's top left already. Inset, stroke width and corner radius equal
// those of the selection outline in paintClip, so the two lie on each other; 0.75 is half the
// stroke, which keeps it inside the clip's box.
void paintAIOutline(QPainter& p, QSizeF size, double shimmerPhase)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(ZODColor::aiGold(), CanvasMotion::aiOutlineOpacity(shimmerPhase)), 1.5));
    p.drawRoundedRect(QRectF(0.75, 0.75, size.width() - 1.5, size.height() - 1.5), 4, 4);
    p.restore();
}

} // namespace oryn::TimelineCanvasPainter
