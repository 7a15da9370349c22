/*
 * Draws the canvas under its overlays in three parts: paintBackground for the lanes and the links
 * between clips, paintRuler for the ruler, and paintClip for one clip. The first two work in
 * canvas coordinates, where x is a frame times in.ppf, and paintClip in the clip's own box with
 * the origin at its top left. The exposed range limits the work in all three, and no state is kept
 * between calls. narrowLook and clipPicture give the same look in other forms, a small value for a
 * narrow clip and a pixmap of a whole one, so a change to paintClip's look may have to reach
 * narrowLook too.
 */
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"
#include "Views/Editor/Timeline/TimelineCanvasDrawing.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "TimelineCanvas/CanvasGestures.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/ClipAppearance.h"
#include "TimelineCanvas/ClipGeometry.h"
#include "TimelineCanvas/RulerTicks.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

namespace oryn::TimelineCanvasPainter {

namespace {

using namespace TimelineCanvasDrawing;

QColor grey(double g, double opacity = 1.0)
{
    // Given for the dark scheme; the bright one turns it over.
    return ZODColor::counterpart(ZODColor::literal(g, g, g, opacity), EditorColorScheme::dark, ZODColor::scheme(),
                                 ZODColor::Use::fill);
}

/// Text on a padded rounded background, centred at `centre`.
void hatch(QPainter& p, QSizeF s, double step, const QColor& c, double width, double x0, double x1)
{
    p.setPen(QPen(c, width));
    const double H = s.height();
    // A line slants from x at the top to x + H at the bottom, so one that starts as much as H left
    // of x0 still shows. The start is therefore moved well back, but not past -H, from where a
    // line just reaches the left edge. With H 40, step 12 and x0 100 it is 96 - 40 - 40 = 16.
    double x = -H + std::floor(std::max(0.0, x0 - 0.0) / step) * step;
    x = std::max(x - H, -H);
    // The step has to be above zero, or x never reaches the end. Stopping at x1 keeps a long clip
    // from costing more than its exposed part.
    for (; x < std::min(s.width(), x1) + H; x += step)
        p.drawLine(QPointF(x, 0), QPointF(x + H, H));
}

// Visits the storyline first, then the connected clips. The callback can't stop the walk, so a
// search through it costs the whole timeline.
template <class F>
void forEachClip(const Timeline& t, F&& f)
{
    for (const Clip& c : t.primaryStoryline)
        f(c);
    for (const Clip& c : t.connectedClips)
        f(c);
}

/// A system symbol where the icon theme has it, else a text glyph of the same meaning.
void symbolAt(QPainter& p, const QRectF& rect, const QString& symbol, const QString& glyph, double size,
              const QColor& colour)
{
    if (OrynSymbols::isAvailable(symbol)) {
        OrynSymbols::paint(p, rect, symbol, size, colour);
        return;
    }
    p.setFont(uiFont(size + 1, QFont::Bold));
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, glyph);
}

/// The clip's level across its body: flat, or through its volume keyframes.
void volumeLine(QPainter& p, const Clip& clip, double w, double h)
{
    const QColor c =
        clip.details().audio.volume > 1.02 ? alpha(ZODColor::orange(), 0.75) : ZODColor::literal(1, 1, 1, 0.45);
    // Puts volumes from 0 to 2 on the height with a margin of 4, louder being higher: at h 40,
    // volume 0 lies at 36, 1 at 20, and 2 or more at 4.
    auto yOf = [&](double v) { return (h - 4) - (h - 8) * std::clamp(v, 0.0, 2.0) / 2; };
    auto xOf = [&](qint64 f) {
        // A frame past the clip's end lands on its edge, and a clip without length doesn't divide
        // by zero. At w 100, frame 50 of 200 gives 25.
        return std::clamp(w * double(f) / double(std::max<qint64>(clip.durationFrames, 1)), 0.0, w);
    };
    // Sorts a copy, since the line has to run in time order while the clip's own list stays as it
    // is. The stable sort keeps keyframes on the same frame in their list order.
    QList<VolumeKeyframe> keys = clip.details().audio.volumeKeyframes;
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    // One keyframe makes no curve: the flat line then shows the clip's own volume, while the loop
    // at the end still draws that keyframe's diamond at its own level.
    if (keys.size() < 2) {
        line(p, {4, yOf(clip.details().audio.volume)}, {w - 4, yOf(clip.details().audio.volume)}, c, 1.5);
    } else {
        QPolygonF poly;
        for (const auto& k : keys)
            if (k.frame >= 0)
                poly.append({xOf(k.frame), yOf(k.volume)});
        p.setPen(QPen(c, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    }
    for (const auto& k : keys)
        if (k.frame >= 0)
            diamond(p, {xOf(k.frame), yOf(k.volume)}, 3, c);
}

} // namespace

// Once a clip is soloed, the others count as dimmed unless they are soloed, selected or gaps.
// paintClip and narrowLook don't ask for this, so dimming has to be applied around them.
bool isDimmed(const CanvasPaintInputs& in, const Clip& clip)
{
    return in.anySolo && !clip.details().audio.solo && !in.selected->contains(clip.id) && !ClipKind::isGap(clip.type);
}

/// The lanes' bands, alternating, the primary storyline's tinted and underlined,
/// the audio lanes' shaded.
void paintLaneBands(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const double x0 = exposed.left(), w = exposed.width();
    // Covers the whole exposed area first, so the space above and below the lanes has a colour
    // too.
    fill(p, exposed, grey(0.1));
    double y = L.lanesTop();
    for (int i = 0; i < L.lanes.size(); ++i) {
        const TimelineLane& lane = L.lanes[i];
        const double H = lane.height();
        const QRectF band(x0, y, w, H);
        if (band.intersects(exposed)) {
            fill(p, band, grey(i % 2 == 0 ? 0.145 : 0.125));
            if (lane.isPrimary)
                fill(p, band, alpha(ZODColor::accent(), 0.03));
            if (lane.kind == SemanticTrackKind::audio)
                fill(p, band, ZODColor::literal(0.2, 0.15, 0.4, 0.1));
            if (lane.isPrimary)
                fill(p, QRectF(x0, y + 53.5, w, 2.5), ZODColor::literal(0.25, 0.48, 0.82, 0.55));
        }
        // Runs for lanes out of view as well, because a lane's top is the sum of the heights above
        // it.
        y += H;
    }
}

/// The lines between lanes, stronger where the storyline or the kind of lane changes.
void paintLaneDividers(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const double x0 = exposed.left(), w = exposed.width();
    double y = L.lanesTop();
    for (int i = 0; i < L.lanes.size(); ++i) {
        y += L.lanes[i].height();
        // The line lies under lane i, so it is strong below layer 0 and where the next lane is of
        // another kind. The bound on i + 1 keeps the last lane from reading past the list.
        const bool strong =
            L.lanes[i].layerIndex == 0 || (i + 1 < L.lanes.size() && L.lanes[i + 1].kind != L.lanes[i].kind);
        line(p, {x0, y}, {x0 + w, y}, grey(strong ? 0.28 : 0.18), strong ? 1.0 : 0.5);
    }
}

/// The layer of the clip that `c` is connected to, found among the clips at its
/// connection point `x`.
qint64 parentLayerOf(const CanvasPaintInputs& in, const Clip& c, double x)
{
    const Timeline& t = *in.timeline;
    // Stays 0, the storyline's layer, for a clip without a parent id or with a parent that is in
    // neither list.
    qint64 parentLayer = 0;
    if (c.parentClipId) {
        // The parent spans the connection point, so the index finds it among the
        // few clips there; a search of the whole timeline per connected clip made
        // every paint of a long timeline slow.
        bool found = false;
        for (qsizetype pe : in.geometry->entriesInXRange(x - 1, x + 1)) {
            const ClipBox& parent = in.geometry->entries()[pe];
            if (parent.clipID != *c.parentClipId)
                continue;
            parentLayer =
                (parent.primary ? t.primaryStoryline[parent.listIndex] : t.connectedClips[parent.listIndex]).layerIndex;
            found = true;
            break;
        }
        if (!found) {
            // Reached when no box near the connection point belongs to the parent, as after a
            // parent was moved or trimmed away from it.
            forEachClip(t, [&](const Clip& o) {
                if (o.id == *c.parentClipId)
                    parentLayer = o.layerIndex;
            });
        }
    }
    return parentLayer;
}

/// Connected clips' connectors, only for clips near the exposed range.
void paintConnectors(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const double x0 = exposed.left();
    const Timeline& t = *in.timeline;
    for (qsizetype e : in.geometry->entriesInXRange(x0 - 8, exposed.right() + 8)) {
        const ClipBox& box = in.geometry->entries()[e];
        if (box.primary)
            continue;
        const Clip& c = t.connectedClips[box.listIndex];
        const double x = in.ppf * double(c.connectionFrame.value_or(c.timelineStartFrame));
        // A clip's box can be in range while its connection point lies far outside, so the point
        // is tested by itself.
        if (x < x0 - 8 || x > exposed.right() + 8)
            continue;
        const qint64 parentLayer = parentLayerOf(in, c, x);
        const bool above = c.layerIndex > 0;
        // The arrow's tip touches the parent's lane at y0 and its base lies 7 towards the
        // connected clip. A parent lane from 200 to 260 gives 200 and 193 for a clip above, 260
        // and 267 for one below. The line then goes on from the base to the near edge of the
        // clip's own lane.
        const double y0 = above ? L.layerTop(parentLayer) : L.layerTop(parentLayer) + L.layerHeight(parentLayer);
        const double y1 = above ? y0 - 7 : y0 + 7;
        const QColor col = ClipAppearance::connectorColor(c);
        polygon(p, {{x, y0}, {x - 4.5, y1}, {x + 4.5, y1}}, alpha(col, 0.85));
        const double own = L.laneY(c);
        line(p, {x, y1}, {x, above ? own + L.laneH(c) : own}, alpha(col, 0.6), 1.5);
    }
}

/// Secondary storyline rails over story groups of two or more connected clips.
void paintStoryRails(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const double x0 = exposed.left();
    const Timeline& t = *in.timeline;
    // Holds pointers into connectedClips, which stay valid because the timeline is only read while
    // painting. anyStoryGroups has to be true when a clip carries a group id, or no rail is drawn.
    QHash<QString, QList<const Clip*>> groups;
    if (in.anyStoryGroups)
        for (const Clip& c : t.connectedClips)
            if (c.details().storyGroupID)
                groups[*c.details().storyGroupID].append(&c);
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        QList<const Clip*>& g = *it;
        if (g.size() < 2)
            continue;
        // The sort decides the rail: its lane and start come from the clip that begins first, its
        // end from the one that begins last.
        std::stable_sort(g.begin(), g.end(),
                         [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });
        const double railY = L.laneY(*g.first()) - 6;
        const double xs = in.ppf * double(g.first()->timelineStartFrame);
        const double xe = in.ppf * double(g.last()->timelineStartFrame + g.last()->durationFrames);
        if (railY >= 24 && xe >= x0 && xs <= exposed.right())
            pill(p, QRectF(xs, railY, std::max(xe - xs, 4.0), 5), QColor::fromHsvF(0.6f, 0.55f, 0.65f, 0.75f), 2.5);
    }
}

/// Detached audio: a dashed link from the storyline clip to its audio clip.
void paintDetachedAudioLinks(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const double x0 = exposed.left();
    const Timeline& t = *in.timeline;
    if (!in.anyDetachedAudio)
        return;
    for (const Clip& v : t.primaryStoryline) {
        if (!v.details().audioDetached.value_or(false) || !v.assetId)
            continue;
        for (const Clip& a : t.connectedClips) {
            if (!ClipKind::isAudio(a.type) || a.assetId != v.assetId)
                continue;
            // Half way between the two clips' centres: frames 0 to 100 and 40 to 140 have centres
            // 50 and 90, so at ppf 2 the link stands at 140.
            const double x = (in.ppf * double(v.timelineStartFrame + v.durationFrames / 2)
                              + in.ppf * double(a.timelineStartFrame + a.durationFrames / 2))
                * 0.5;
            const double yb = L.layerTop(0) + L.layerHeight(0);
            const double ya = L.laneY(a);
            if (ya > yb && x >= x0 - 4 && x <= exposed.right() + 4) {
                QPen pen(alpha(ZODColor::orange(), 0.65), 1.5);
                // Qt counts dash lengths in pen widths, so the division by the width of 1.5 makes
                // the dashes 4 long with spaces of 3.
                pen.setDashPattern({4 / 1.5, 3 / 1.5});
                p.setPen(pen);
                p.drawLine(QPointF(x, yb + 2), QPointF(x, ya - 2));
                diamond(p, {x, yb + 2}, 4, alpha(ZODColor::orange(), 0.75));
                diamond(p, {x, ya - 2}, 4, alpha(ZODColor::orange(), 0.75));
            }
            // Ends the search at the first audio clip of the same asset, whether or not its link
            // was in view, so a storyline clip gets at most one link.
            break;
        }
    }
}

/// The lane labels, readable at the left edge of the view.
void paintLaneLabels(QPainter& p, const CanvasPaintInputs& in)
{
    const TLCanvasLayout& L = *in.layout;
    double y = L.lanesTop();
    for (const TimelineLane& lane : L.lanes) {
        p.setFont(uiFont(8.5, QFont::Medium));
        p.setPen(grey(lane.isPrimary ? 0.46 : 0.33));
        p.drawText(QPointF(8, y + (lane.isPrimary ? 23 : 17) + 8), ShownText::escaped(lane.label));
        y += lane.height();
    }
}

// The bands have to come first, since they fill the exposed area and would cover the rest. The
// labels come last and stay on top of connectors, rails and links.
void paintBackground(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    paintLaneBands(p, in, exposed);
    paintLaneDividers(p, in, exposed);
    paintConnectors(p, in, exposed);
    paintStoryRails(p, in, exposed);
    paintDetachedAudioLinks(p, in, exposed);
    paintLaneLabels(p, in);
}

/// The ruler's strip of effect colours over the clips that carry effects.
void paintRulerEffectStatus(QPainter& p, const CanvasPaintInputs& in, double T, double x0, double x1)
{
    for (qsizetype e : in.geometry->entriesInXRange(x0, x1)) {
        const ClipBox& box = in.geometry->entries()[e];
        if (box.isGap)
            continue;
        const Clip& c =
            box.primary ? in.timeline->primaryStoryline[box.listIndex] : in.timeline->connectedClips[box.listIndex];
        if (const auto col = ClipAppearance::effectStatusColor(c)) {
            // Cut to the drawn range: a clip from 100 to 900 with 300 to 500 exposed fills 300 to
            // 500. The test below drops a clip with nothing left.
            const double a = std::max(in.ppf * double(c.timelineStartFrame), x0);
            const double b = std::min(in.ppf * double(c.timelineStartFrame + c.durationFrames), x1);
            if (a < b)
                fill(p, QRectF(a, T, b - a, 2), *col);
        }
    }
}

/// The In and Out marks with the range between them, and the loop range.
void paintRulerRanges(QPainter& p, const CanvasPaintInputs& in, double T)
{
    const QColor acc = ZODColor::accent();
    auto inFlag = [&](double x) { polygon(p, {{x, T}, {x + 8, T}, {x, T + 8}}, alpha(acc, 0.85)); };
    auto outFlag = [&](double x) { polygon(p, {{x, T}, {x - 8, T}, {x, T + 8}}, alpha(acc, 0.85)); };
    // An Out point at or before the In point fails here and falls to the next branch, which draws
    // the In flag alone.
    if (in.inPoint && in.outPoint && *in.inPoint < *in.outPoint) {
        const double xi = std::max(0.0, in.ppf * double(*in.inPoint));
        const double xo = std::min(in.ppf * double(*in.outPoint), in.contentWidth);
        if (xi < xo) {
            fill(p, QRectF(xi, T, xo - xi, 24), alpha(acc, 0.22));
            inFlag(xi);
            outFlag(xo);
            fill(p, QRectF(xi, T + 22, xo - xi, 2), alpha(acc, 0.6));
        }
    } else if (in.inPoint) {
        inFlag(std::max(0.0, in.ppf * double(*in.inPoint)));
    } else if (in.outPoint) {
        outFlag(std::max(0.0, in.ppf * double(*in.outPoint)));
    }
    if (in.loopRange) {
        const QColor yellow = ZODColor::yellow();
        const double xa = std::max(0.0, in.ppf * double(in.loopRange->lowerBound));
        const double xb = std::min(in.ppf * double(in.loopRange->upperBound), in.contentWidth);
        if (xa < xb) {
            fill(p, QRectF(xa, T, xb - xa, 24), alpha(yellow, 0.12));
            fill(p, QRectF(xa, T + 20, xb - xa, 4), alpha(yellow, 0.85));
            fill(p, QRectF(xa - 1.5, T + 2, 3, 20), alpha(yellow, 0.7));
            fill(p, QRectF(xb - 1.5, T + 2, 3, 20), alpha(yellow, 0.7));
        }
    }
}

/// The ticks and their timecodes, at a spacing that fits the zoom.
void paintRulerTicks(QPainter& p, const CanvasPaintInputs& in, double T, double x0, double x1)
{
    const double R = T + 24;
    // Both intervals have to be above zero, as they serve as divisors and one of them as the
    // loop's step.
    const RulerTickConfig cfg = RulerTicks::config(in.ppf, in.timeline->frameRate);
    // Starts one major interval early, so a label that begins left of the exposed range and runs
    // into it is still drawn, and then rounds down to a minor step. With ppf 2, x0 500, major 30
    // and minor 6, that is 250 - 30 = 220 and then 216.
    const qint64 firstFrame = std::max<qint64>(0, qint64(std::floor(x0 / in.ppf)) - cfg.majorFrames);
    qint64 f = firstFrame - firstFrame % cfg.minorFrames;
    const qint64 lastFrame = qint64(std::ceil(x1 / in.ppf)) + 1;
    const QFont tickFont = uiFont(9, QFont::Medium, true);
    p.setFont(tickFont);
    for (; f <= lastFrame; f += cfg.minorFrames) {
        const double x = in.ppf * double(f);
        if (x < 0 || x > in.contentWidth)
            continue;
        // Counted from frame 0, so ticks keep their places while scrolling. A major tick shows
        // only where a minor step lands on it, so majorFrames has to be a multiple of minorFrames
        // for none to be missed.
        const bool major = f % cfg.majorFrames == 0;
        line(p, {x, R - (major ? 10 : 4)}, {x, R}, grey(major ? 0.6 : 0.28), 1);
        if (major && x + 3 < in.contentWidth) {
            // line has just put its own pen on the painter, so the text colour is set anew for
            // each label; the font set before the loop still holds.
            p.setPen(grey(0.6));
            p.drawText(QPointF(x + 3, T + 4 + QFontMetricsF(tickFont).ascent()),
                       RulerTicks::label(f, cfg, in.timeline->frameRate));
        }
    }
}

/// The beat grid: a tick per beat, the first of each bar larger.
void paintRulerBeats(QPainter& p, const CanvasPaintInputs& in, double T, double x0, double x1)
{
    const double R = T + 24;
    if (!in.beats)
        return;
    for (qsizetype i = 0; i < in.beats->size(); ++i) {
        const double x = in.ppf * double((*in.beats)[i]);
        if (x < x0 - 8 || x > x1 + 8)
            continue;
        line(p, {x, T}, {x, T + 5}, alpha(ZODColor::orange(), 0.75), 1.5);
        // i counts from the start of the list, so beat 0 opens the first bar and beats 4 and 8 the
        // next two. Counting only the beats in view would make the large ones jump while
        // scrolling.
        const double g = i % 4 == 0 ? 6 : 4;
        diamond(p, {x, R - g}, g, i % 4 == 0 ? ZODColor::aiGold() : ZODColor::literal(0.95, 0.92, 0.6, 0.45));
    }
}

/// The widest a marker's name runs along the ruler.
constexpr double kMarkerLabelWidth = 180;

/// Markers: a glyph in the ruler and a faint guide down the lanes.
void paintRulerMarkers(QPainter& p, const CanvasPaintInputs& in, double T, double x0, double x1)
{
    const TLCanvasLayout& L = *in.layout;
    const double R = T + 24;
    for (const Marker& m : in.timeline->markers) {
        const double x = in.ppf * double(m.frame);
        if (x < x0 - 60 || x > x1 + 8)
            continue;
        const QColor c = ClipAppearance::markerColor(m.color);
        // Names come from documents: shown as data, kept as they are, and no
        // wider than a marker's label runs along the ruler.
        const QString text =
            QFontMetricsF(uiFont(8, QFont::Medium))
                .elidedText(ShownText::escaped(m.chapterTitle && !m.chapterTitle->isEmpty() ? *m.chapterTitle : m.name),
                            Qt::ElideRight, kMarkerLabelWidth);
        // The kind decides when it is set. A marker without one is a chapter if its colour reads
        // "yellow" in any letter case, and is never a to-do.
        const bool chapter = m.kind ? *m.kind == MarkerKind::chapter : m.color.toLower() == QStringLiteral("yellow");
        const bool todo = m.kind && (*m.kind == MarkerKind::todoIncomplete || *m.kind == MarkerKind::todoCompleted);
        if (chapter) {
            polygon(p, {{x - 5, T}, {x + 5, T}, {x + 5, T + 14}, {x, T + 10}, {x - 5, T + 14}}, alpha(c, 0.9));
            line(p, {x, R}, {x, L.totalHeight}, alpha(c, 0.18), 1);
            if (!text.isEmpty()) {
                p.setFont(uiFont(7.5, QFont::DemiBold));
                p.setPen(c);
                p.drawText(QPointF(x + 6, T + 2 + 8), text);
            }
        } else if (todo) {
            const bool done = *m.kind == MarkerKind::todoCompleted;
            p.setPen(done ? Qt::NoPen : QPen(c, 1.2));
            p.setBrush(done ? QBrush(c) : Qt::NoBrush);
            p.drawEllipse(QRectF(x - 4, R - 9, 8, 8));
            line(p, {x, R}, {x, L.totalHeight}, alpha(c, 0.25), 1, Qt::DashLine);
        } else {
            polygon(p, {{x, R - 1}, {x - 4.5, R - 10}, {x + 4.5, R - 10}}, c);
            line(p, {x, R}, {x, L.totalHeight}, alpha(c, 0.25), 1);
            if (!text.isEmpty()) {
                p.setFont(uiFont(8, QFont::Medium));
                p.setPen(c);
                p.drawText(QPointF(x + 6, R - 12), text);
            }
        }
    }
}

void paintRuler(QPainter& p, const CanvasPaintInputs& in, const QRectF& exposed)
{
    const TLCanvasLayout& L = *in.layout;
    const double T = L.rulerTop(), R = T + 24;
    if (exposed.top() > R || exposed.bottom() < T)
        return;
    const double x0 = exposed.left(), x1 = exposed.right();
    fill(p, QRectF(x0, T, x1 - x0, 24), grey(0.085));
    fill(p, QRectF(x0, T + 23, x1 - x0, 1), grey(0.22));
    // Later steps cover earlier ones: the range tints stay under the ticks, and the markers lie on
    // top.
    paintRulerEffectStatus(p, in, T, x0, x1);
    paintRulerRanges(p, in, T);
    paintRulerTicks(p, in, T, x0, x1);
    paintRulerBeats(p, in, T, x0, x1);
    paintRulerMarkers(p, in, T, x0, x1);
}

// paintFilmstrip returns early on this same test, so callers and painter agree. The tile width has
// to be tested here because paintFilmstrip divides by it.
bool drawsFilmstrip(const CanvasPaintInputs& in, const Clip& clip, QSizeF size)
{
    return in.showThumbnails && ClipKind::isVideo(clip.type) && size.width() > 20 && in.thumbnailTileWidth > 0;
}

// Also the test inside paintWaveform. It doesn't look for samples, so true means that a waveform
// is wanted, not that its data has arrived.
bool drawsWaveform(const CanvasPaintInputs& in, const Clip& clip, QSizeF size)
{
    return in.showWaveforms && ClipKind::isAudio(clip.type) && size.width() > 16 && size.height() > 10;
}

// Gives no value for a clip wider than 16 or a retimed one, whose hatching and tint none of the
// fields set here describe. The choices repeat those of paintClip and paintClipBackground, such as
// opacity 1.0 or 0.85 for the body, so a change there has to be made here too, or a clip changes
// its look on crossing that width.
std::optional<NarrowClipLook> narrowLook(const CanvasPaintInputs& in, const Clip& clip, QSizeF size)
{
    // The narrowest box paintClip shows anything more in (a waveform, the trim
    // handles) is wider than this; the label stripe starts at 6.
    constexpr double kNarrowest = 16;
    if (size.width() > kNarrowest || ClipAppearance::isRetimed(clip))
        return std::nullopt;
    NarrowClipLook look;
    look.width = size.width();
    look.height = size.height();
    look.scheme = ZODColor::scheme();
    // 1 is a gap, 2 an adjustment clip and 0 any other. Only 0 gets a fill from the clip's colour,
    // and a gap is never marked disabled and gets no stripe, as in paintClip.
    look.kind = ClipKind::isGap(clip.type) ? 1 : ClipKind::isAdjustment(clip.type) ? 2 : 0;
    look.selected = in.selected->contains(clip.id);
    look.missing = clip.assetId && in.missingAssets->contains(*clip.assetId);
    look.disabled = clip.disabled && look.kind != 1;
    if (look.kind == 0)
        look.fill = alpha(ClipAppearance::clipColor(clip), look.selected ? 1.0 : 0.85).rgba64();
    if (look.kind != 1 && clip.details().colorLabel && size.width() > 6)
        look.stripe = ClipAppearance::colorLabelStripeColor(*clip.details().colorLabel).rgba64();
    return look;
}

namespace {

/// How wide a clip's fades are drawn, live while one is dragged (none on a clip too
/// narrow for handles).
struct FadeWidths {
    double in = 0;
    double out = 0;
};

FadeWidths fadeWidths(const CanvasPaintInputs& in, const Clip& clip, double w)
{
    if (!(w > 20))
        return {};
    // Half the clip at most, so the two fades can't overlap: 101 frames allow 50 each, so a stored
    // fade of 70 counts as 50 and is 100 wide at ppf 2.
    const qint64 maxFade = std::max<qint64>(clip.durationFrames, 1) / 2;
    auto live = [&](bool fadeIn) {
        // The dragged length stands in for the stored one on that clip and that end alone; the
        // other fade keeps its stored length.
        if (in.fadeDrag && std::get<0>(*in.fadeDrag) == clip.id && std::get<1>(*in.fadeDrag) == fadeIn)
            return std::min(std::get<2>(*in.fadeDrag), maxFade);
        return std::min(fadeIn ? clip.details().audio.fadeInFrames : clip.details().audio.fadeOutFrames, maxFade);
    };
    return {double(live(true)) * in.ppf, double(live(false)) * in.ppf};
}

/// The clip's body: a gap's hatching, an adjustment clip's shade, or the clip's
/// colour, tinted when it is retimed.
void paintClipBackground(QPainter& p, const Clip& clip, QSizeF size, double x0, double x1, bool selected)
{
    const double w = size.width(), h = size.height();
    const bool gap = ClipKind::isGap(clip.type);
    if (gap) {
        fill(p, QRectF(0, 0, w, h), ZODColor::literal(0.12, 0.12, 0.14));
        hatch(p, size, 12, ZODColor::literal(1, 1, 1, 0.07), 1.5, x0, x1);
    } else if (ClipKind::isAdjustment(clip.type)) {
        fill(p, QRectF(0, 0, w, h), ZODColor::literal(0.28, 0.28, 0.34, selected ? 0.95 : 0.75));
        hatch(p, size, 14, alpha(ZODColor::textPrimary(), 0.12), 1, x0, x1);
        if (selected)
            fill(p, QRectF(0, 0, w, h), alpha(ZODColor::accent(), 0.12));
    } else {
        fill(p, QRectF(0, 0, w, h), alpha(ClipAppearance::clipColor(clip), selected ? 1.0 : 0.85));
        if (ClipAppearance::isRetimed(clip)) {
            // Reads the speed without a test of its own, so isRetimed may be true only for a clip
            // whose speed is set. paintSpeedBadge relies on the same rule.
            const QColor tint = ClipAppearance::retimeTint(*clip.details().speed);
            hatch(p, size, 16, alpha(tint, 0.18), 2, x0, x1);
            fill(p, QRectF(0, 0, w, h), alpha(tint, 0.06));
        }
    }
}

/// The filmstrip, only the tiles within the drawn range.
void paintFilmstrip(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size, double x0, double x1)
{
    const double w = size.width(), h = size.height();
    if (!drawsFilmstrip(in, clip, size))
        return;
    if (const QList<QImage>* frames = in.frames(clip); frames && !frames->isEmpty()) {
        const double tw = in.thumbnailTileWidth;
        // A tile that fits only in part counts: w 250 with tiles of 80 gives 4, the last from 240
        // to 320, cut at the clip's edge by the clip path from paintClip.
        const int tiles = std::max(1, int(std::ceil(w / tw)));
        // Asks for the whole width and not the exposed part, so a tile keeps its frame while
        // scrolling. The loop reads up to tiles - 1, so the list has to hold an index for each
        // tile.
        const QList<qsizetype> idx = MediaStripMath::filmstripIndices(frames->size(), in.span(clip), tiles);
        p.setOpacity(0.55);
        for (int i = std::max(0, int(x0 / tw)); i < tiles && i * tw <= x1; ++i) {
            const QImage& img = (*frames)[idx[i]];
            const QRectF target(i * tw, 0, tw, h);
            // Scale to fill, cropping the excess.
            const double s = std::max(tw / img.width(), h / img.height());
            // The part of the image that fills the tile: an 80 by 40 tile and a 160 by 120 image
            // give s 0.5, so 160 by 80 is taken, starting 20 down.
            const QSizeF src(tw / s, h / s);
            p.drawImage(
                target, img,
                QRectF((img.width() - src.width()) / 2, (img.height() - src.height()) / 2, src.width(), src.height()));
        }
        p.setOpacity(1);
    }
}

/// The waveform of the clip's shown source range.
void paintWaveform(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size, double x0, double x1)
{
    const double w = size.width(), h = size.height();
    if (!drawsWaveform(in, clip, size))
        return;
    if (const QList<float>* samples = in.samples(clip); samples && !samples->isEmpty()) {
        const int first = std::max(0, int(std::floor(x0)));
        const int last = std::min(int(w), int(std::ceil(x1)) + 1);
        // One column for each whole pixel of the full width, so a column stands for the same piece
        // of source whatever part is exposed; first and last only limit which ones are drawn.
        const int columns = std::max(1, int(w));
        const QList<float> cols = MediaStripMath::waveformColumns(*samples, in.span(clip), columns);
        const double s = MediaStripMath::waveformScale(*samples);
        const double g = std::clamp(clip.details().audio.volume, 0.0, 2.0);
        const double mid = h * 0.5, a = h * 0.42;
        QPainterPath path;
        path.moveTo(first, mid);
        // Follows the upper edge from left to right, and the next loop comes back along the lower
        // edge, so the path closes into one mirrored shape. At h 50, with gain and scale 1, a
        // level of 0.5 reaches from 14.5 to 35.5.
        for (int i = first; i < last && i < cols.size(); ++i)
            path.lineTo(i, mid - g * a * s * cols[i]);
        for (int i = std::min(last, int(cols.size())) - 1; i >= first; --i)
            path.lineTo(i, mid + g * a * s * cols[i]);
        path.closeSubpath();
        const QColor wc = ClipAppearance::waveformColor(clip);
        p.setOpacity(0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(wc, 0.38));
        p.drawPath(path);
        line(p, {double(first), mid}, {double(last), mid}, alpha(wc, 0.22), 0.5);
        p.setOpacity(1);
    }
}

/// What a clip is or has (generated, compound, notes, rating, locked, muted, poor
/// quality), each symbol on a small dark chip from `x` rightward in a header band
/// `b` high; returns where the row goes on.
double paintStatusChips(QPainter& p, const Clip& clip, double x, double b, double score)
{
    // Changes the x of the function itself: each chip drawn moves it on by 18, 14 for the chip and
    // 4 for the space, and a status that doesn't apply leaves no hole.
    auto status = [&](const QString& symbol, const QString& glyph, const QColor& colour) {
        pill(p, QRectF(x, (b - 11) / 2, 14, 11), alpha(ZODColor::bgDeep(), 0.35), 3);
        symbolAt(p, QRectF(x, (b - 11) / 2, 14, 11), symbol, glyph, 7, colour);
        x += 18;
    };
    if (clip.details().aiGenerated.value_or(false))
        status(QStringLiteral("sparkles"), QStringLiteral("\u2726"), ZODColor::literal(0.95, 0.75, 0.2));
    if (ClipKind::isCompound(clip.type))
        status(QStringLiteral("rectangle.stack.fill"), QStringLiteral("\u25A4"), ZODColor::literal(0.55, 0.85, 1.0));
    if (clip.details().notes && !clip.details().notes->isEmpty())
        status(QStringLiteral("note.text"), QStringLiteral("\u2261"), alpha(ZODColor::aiGold(), 0.9));
    // 5 shows a filled star and 4 a hollow one; lower ratings show none.
    if (clip.details().rating && *clip.details().rating >= 4)
        status(*clip.details().rating == 5 ? QStringLiteral("star.fill") : QStringLiteral("star"),
               *clip.details().rating == 5 ? QStringLiteral("\u2605") : QStringLiteral("\u2606"), ZODColor::aiGold());
    if (clip.locked || (clip.details().constraints && clip.details().constraints->protectedRegion))
        status(QStringLiteral("lock.fill"), QStringLiteral("\u25A3"), alpha(ZODColor::textPrimary(), 0.7));
    if (clip.details().audio.muted)
        status(QStringLiteral("speaker.slash.fill"), QStringLiteral("\u2298"), alpha(ZODColor::warning(), 0.9));
    // The -1 that stands for no report fails the first half, so an unmeasured clip gets no warning
    // while a score of 0 does.
    if (score >= 0 && score < 0.35)
        status(QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("!"),
               ZODColor::literal(0.95, 0.35, 0.25));
    return x;
}

/// A multicam clip's active angle and the clip's role, from `right` leftward in a
/// header band `b` high; returns where the name must end.
double paintAngleAndRoleChips(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, double w, double right,
                              double b)
{
    // The active angle of a multicam clip, rightmost.
    if (ClipKind::isMulticam(clip.type) && clip.details().multicamGroupID && w > 50) {
        for (const MulticamClipGroup& g : in.timeline->multicamGroups) {
            if (g.id != *clip.details().multicamGroupID)
                continue;
            // Without an active angle the first one counts. A group with no angles draws no chip,
            // as the loop below has nothing to go through.
            const QString active = g.activeAngleID.value_or(g.angles.isEmpty() ? QString() : g.angles[0].id);
            for (const MulticamAngle& angle : g.angles) {
                if (angle.id != active)
                    continue;
                const QColor parsed(angle.color);
                const QFont f = uiFont(7, QFont::Bold, true);
                const QString camera = ShownText::escaped(angle.cameraLabel);
                // The 8 is the padding of 4 that label adds on each side, so change both together.
                // Text 20 wide makes a chip of 28, which with right at 194 covers 166 to 194, and
                // the next one ends at 162.
                const double cw = QFontMetricsF(f).horizontalAdvance(camera) + 8;
                label(p, camera, {right - cw / 2, b / 2}, f, alpha(ZODColor::textPrimary(), 0.9),
                      parsed.isValid() ? alpha(parsed, 0.65) : alpha(ZODColor::accent(), 0.5), 4, 0, 3);
                right -= cw + 4;
                break;
            }
            break;
        }
    }
    if (clip.details().semanticRole && w > 60) {
        const QString chip = ShownText::escaped(clip.details().semanticRole->left(3).toUpper());
        const QFont f = uiFont(7, QFont::Bold);
        const double cw = QFontMetricsF(f).horizontalAdvance(chip) + 8;
        label(p, chip, {right - cw / 2, b / 2}, f, alpha(ZODColor::textPrimary(), 0.65),
              alpha(ClipAppearance::roleColor(clip), 0.45), 4, 0, 3);
        right -= cw + 4;
    }
    return right;
}

/// The header band: the status symbols, the chips and the clip's name, clear of the
/// fade handles.
void paintHeader(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size, double x0,
                 const FadeWidths& fades, double score)
{
    const double w = size.width(), h = size.height();
    if (!(w > 24 && h > 14))
        return;
    // At h 30 the band is 11.4 high; at h 60 it would be 22.8 and stops at 16. paintClip repeats
    // this sum to put the audio offset badge under the band.
    const double b = std::min(h * 0.38, 16.0);
    fill(p, QRectF(0, 0, w, b), alpha(ZODColor::bgDeep(), 0.28));
    // The row keeps clear of the fade handles.
    const double x = paintStatusChips(p, clip, std::max({4.0, x0 + 4, fades.in > 2 ? fades.in + 6 : 0.0}), b, score);
    // Without a fade the row ends 6 before the edge. On a clip 200 wide, a fade-out of 20 moves
    // that end from 194 to 174.
    const double right =
        paintAngleAndRoleChips(p, in, clip, w, fades.out > 2 ? std::min(w - 6, w - fades.out - 6) : w - 6, b);
    // The name comes last because it gets what the chips on both sides leave, and it is left out
    // when that is 12 or less.
    if (in.showClipNames && right - x > 12) {
        const QFont f = uiFont(9, QFont::DemiBold);
        p.setFont(f);
        p.setPen(alpha(ZODColor::textPrimary(), 0.92));
        const QString name = QFontMetricsF(f).elidedText(ShownText::escaped(clip.name), Qt::ElideRight, right - x);
        p.drawText(QRectF(x, 0, right - x, b), Qt::AlignLeft | Qt::AlignVCenter, name);
    }
}

/// The speed badge of a retimed clip.
void paintSpeedBadge(QPainter& p, const Clip& clip, QSizeF size)
{
    const double w = size.width(), h = size.height();
    if (!(ClipAppearance::isRetimed(clip) && w > 32))
        return;
    const QFont f = uiFont(7, QFont::Bold, true);
    const QString text = ClipAppearance::speedLabel(*clip.details().speed);
    const QColor col = ClipAppearance::retimeTint(*clip.details().speed);
    const double tw = QFontMetricsF(f).horizontalAdvance(text) + 8;
    // A dark base under the tinted badge keeps it legible over any filmstrip.
    pill(p, QRectF(4, h - 4 - 12, tw, 12), alpha(ZODColor::bgDeep(), 0.7), 2);
    label(p, text, {4 + tw / 2, h - 4 - 6}, f, col, alpha(col, 0.18), 4, 1, 2);
}

/// The fade shades, their slopes and their handles.
void paintFades(QPainter& p, QSizeF size, const FadeWidths& fades)
{
    const double w = size.width(), h = size.height();
    if (!(w > 20))
        return;
    const QColor shade = alpha(ZODColor::bgDeep(), 0.35);
    // Fades up to 2 wide are not drawn, and paintHeader uses the same limit before it makes room
    // for a handle.
    if (fades.in > 2) {
        QLinearGradient g(0, 0, fades.in, 0);
        g.setColorAt(0, shade);
        g.setColorAt(1, Qt::transparent);
        p.fillRect(QRectF(0, 0, fades.in, h), g);
        line(p, {0, h}, {fades.in, 0}, alpha(ZODColor::textPrimary(), 0.55), 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(ZODColor::textPrimary(), 0.85));
        p.drawEllipse(QPointF(fades.in, std::min(h / 2, 8.0)), 4, 4);
    }
    if (fades.out > 2) {
        QLinearGradient g(w - fades.out, 0, w, 0);
        g.setColorAt(0, Qt::transparent);
        g.setColorAt(1, shade);
        p.fillRect(QRectF(w - fades.out, 0, fades.out, h), g);
        line(p, {w - fades.out, 0}, {w, h}, alpha(ZODColor::textPrimary(), 0.55), 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(ZODColor::textPrimary(), 0.85));
        p.drawEllipse(QPointF(w - fades.out, std::min(h / 2, 8.0)), 4, 4);
    }
}

/// The trim handles at both edges, tinted by the trim tool's mode, bright on the
/// hovered edge.
void paintTrimEdges(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size)
{
    const double w = size.width(), h = size.height();
    if (!(w > 16))
        return;
    QColor tint = Qt::white;
    if (in.tool == EditorTool::trim) {
        switch (in.subMode) {
        case TrimSubMode::ripple: tint = ZODColor::textPrimary(); break;
        case TrimSubMode::roll: tint = ZODColor::teal(); break;
        case TrimSubMode::slip: tint = ZODColor::orange(); break;
        case TrimSubMode::slide: tint = ZODColor::aiPurple(); break;
        }
    }
    const bool hs = in.trimHover && in.trimHover->first == clip.id && in.trimHover->second == TimelineTrimEdge::start;
    const bool he = in.trimHover && in.trimHover->first == clip.id && in.trimHover->second == TimelineTrimEdge::end;
    const double ch = 0.55 * h;
    // Both handles are 3 wide, stand 4 in from their edge and are centred in height. On a clip 100
    // by 40 they cover 4 to 7 and 93 to 96, from 9 down to 31.
    pill(p, QRectF(4, (h - ch) / 2, 3, ch), alpha(tint, hs ? 0.95 : 0.35), 1.5);
    pill(p, QRectF(w - 7, (h - ch) / 2, 3, ch), alpha(tint, he ? 0.95 : 0.35), 1.5);
}

} // namespace

// x0 and x1 are in the clip's own coordinates. The order is from back to front: body, filmstrip
// and waveform, header and badges, fades and handles, then the marks for missing and disabled
// media over all of it. A gap skips everything between its body and the missing mark.
void paintClip(QPainter& p, const CanvasPaintInputs& in, const Clip& clip, QSizeF size, double x0, double x1)
{
    const double w = size.width(), h = size.height();
    const bool selected = in.selected->contains(clip.id);
    const bool gap = ClipKind::isGap(clip.type);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), 4, 4);
    p.save();
    // Intersecting keeps a clip region that the caller has set. The path also cuts what runs over
    // the edge, such as hatching lines and the last filmstrip tile.
    p.setClipPath(shape, Qt::IntersectClip);
    paintClipBackground(p, clip, size, x0, x1, selected);
    if (!gap) {
        // -1 when the clip has no quality report.
        const double score = in.qualityScore ? in.qualityScore(clip).value_or(-1.0) : -1.0;
        // Worked out once, so the header leaves room for the same fades that paintFades draws,
        // also during a drag.
        const FadeWidths fades = fadeWidths(in, clip, w);
        paintFilmstrip(p, in, clip, size, x0, x1);
        paintWaveform(p, in, clip, size, x0, x1);
        if (clip.details().colorLabel && w > 6)
            pill(p, QRectF(0, 0, 3.5, h), ClipAppearance::colorLabelStripeColor(*clip.details().colorLabel), 1.5);
        paintHeader(p, in, clip, size, x0, fades, score);
        paintSpeedBadge(p, clip, size);
        paintEffectBadges(p, clip, size);
        paintClipMarks(p, in, clip, size, score);
        // Volume line (hidden while the audio strip shows the level).
        if (!in.showAudioAnimation && w > 24 && h > 14
            && (ClipKind::isAudio(clip.type) || (ClipKind::isVideo(clip.type) && clip.details().audio.volume != 1.0)))
            volumeLine(p, clip, w, h);
        if (clip.details().audioDetached.value_or(false) && w > 20)
            symbolAt(p, QRectF(ClipAppearance::isRetimed(clip) ? 30 : 4, h - 14, 12, 10),
                     QStringLiteral("waveform.slash"), QStringLiteral("\u223F"), 7, alpha(ZODColor::orange(), 0.8));
        paintKeywordsBadge(p, clip, size);
        // A negative offset reads as J and a positive one as L; zero shows no badge.
        if (clip.details().audioEditOffset && *clip.details().audioEditOffset != 0 && w > 28)
            label(p, *clip.details().audioEditOffset < 0 ? QStringLiteral("\u00AB J") : QStringLiteral("L \u00BB"),
                  {w - 18, std::min(h * 0.38, 16.0) + 9}, uiFont(7, QFont::Bold), alpha(ZODColor::teal(), 0.9),
                  alpha(ZODColor::bgDeep(), 0.4), 4, 1, 2);
        paintFades(p, size, fades);
        paintTrimEdges(p, in, clip, size);
    }
    if (clip.assetId && in.missingAssets->contains(*clip.assetId)) {
        hatch(p, size, 12, alpha(ZODColor::red(), 0.22), 6, x0, x1);
        label(p, QStringLiteral("!"), {w - 10, h - 10}, uiFont(9, QFont::Bold), alpha(ZODColor::red(), 0.9),
              Qt::transparent, 0, 0, 0);
    }
    if (clip.disabled && !gap) {
        // Comes after the rest, so the shade dulls the badges and handles as well as the body.
        fill(p, QRectF(0, 0, w, h), alpha(ZODColor::bgDeep(), 0.38));
        hatch(p, size, 10, ZODColor::literal(0, 0, 0, 0.22), 1, x0, x1);
    }
    p.restore();
    // Selection outline (the AI outline pulses, so the view draws it over the cached picture).
    if (selected) {
        // Drawn after the restore, so neither the rounded clip path nor the disabled shade touches
        // it. The inset of 0.75 is half the stroke and keeps the outline within the clip's box.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ZODColor::accent(), 1.5));
        p.drawRoundedRect(QRectF(0.75, 0.75, w - 1.5, h - 1.5), 4, 4);
    }
}

QPixmap clipPicture(const CanvasPaintInputs& in, const Clip& clip, QSizeF size, qreal dpr)
{
    // Rounds up to whole device pixels: 100.3 wide at a ratio of 2 needs 200.6 and gets 201, where
    // rounding down would cut the right edge.
    QPixmap pm(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))));
    // Has to be set before the painter opens, so that paintClip can draw in the same logical units
    // as on the canvas.
    pm.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, and the rounded corners are never painted, so they have
    // to be made transparent here.
    pm.fill(Qt::transparent);
    QPainter pp(&pm);
    pp.setRenderHint(QPainter::Antialiasing, true);
    // Passes the full width as the exposed range, so the picture holds the whole clip and doesn't
    // depend on the scroll position.
    paintClip(pp, in, clip, size, 0, size.width());
    pp.end();
    return pm;
}

} // namespace oryn::TimelineCanvasPainter
