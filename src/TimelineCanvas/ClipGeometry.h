#pragma once

#include "TimelineCanvas/CanvasLayout.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct Timeline;

/// Which part of a clip a pointer press landed on.
enum class ClipHitZone { body, startHandle, endHandle, fadeIn, fadeOut };

struct ClipHit {
    /// Index into ClipGeometryIndex::entries().
    qsizetype entry = -1;
    QString clipID;
    ClipHitZone zone = ClipHitZone::body;
    bool operator==(const ClipHit&) const = default;
};

/// The drawn box of one clip, in content coordinates.
struct ClipBox {
    QString clipID;
    /// True for the primary storyline, false for a connected clip.
    bool primary = true;
    /// Position in its list of the timeline.
    qsizetype listIndex = 0;
    QRectF rect;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    bool isGap = false;
    /// Drawn widths of the fades (each at most half the clip).
    double fadeInWidth = 0;
    double fadeOutWidth = 0;
};

/// Where every clip of one timeline is drawn at one zoom and layout, with a
/// start-ordered index so that painting and hit testing touch only the clips
/// near a point or an exposed rectangle (binary search plus a running maximum of
/// clip ends), never the whole list. Rebuilt when the timeline, the zoom or the
/// layout changes; queries allocate only their result.
///
/// Boxes follow the drawing rules: x = start * ppf, width max(duration * ppf, 4),
/// 2 points free above and below in the lane. Later clips lie over earlier ones
/// (storyline first, then connected clips), so hit testing walks from the top.
class ClipGeometryIndex {
public:
    ClipGeometryIndex() = default;
    ClipGeometryIndex(const Timeline& timeline, const TLCanvasLayout& layout, double pixelsPerFrame);

    const QList<ClipBox>& entries() const { return m_entries; }
    double pixelsPerFrame() const { return m_ppf; }

    /// Moves every box down by `dy` (up when negative): the same lanes laid out for
    /// another view height. The x order stays, so nothing is sorted again.
    void shiftVertically(double dy);

    /// Entries whose box meets the x range [x0, x1], in drawing order.
    QList<qsizetype> entriesInXRange(double x0, double x1) const;
    /// The topmost clip part under a point.
    std::optional<ClipHit> hitTest(QPointF point) const;
    /// Ids of the clips whose rubber-band box (layer lane, 52 or 40 high, at
    /// least 1 point wide, gaps included) meets the rectangle.
    QSet<QString> clipsIntersecting(const QRectF& rect) const;

    /// min(max(w * 0.15, 6), 10).
    static double handleWidth(double clipWidth);
    /// The header band of a clip of height h: min(h * 0.38, 16).
    static double headerHeight(double clipHeight);

private:
    QList<ClipBox> m_entries;
    QList<QRectF> m_bandBoxes;
    /// Entry indices sorted by box left edge, with the running maximum of right edges.
    QList<qsizetype> m_byLeft;
    QList<double> m_maxRight;
    double m_ppf = 1;
};

} // namespace oryn
