#include "TimelineCanvas/ClipGeometry.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace oryn {

ClipGeometryIndex::ClipGeometryIndex(const Timeline& timeline, const TLCanvasLayout& layout, double pixelsPerFrame)
    : m_ppf(pixelsPerFrame)
{
    const qsizetype count = timeline.primaryStoryline.size() + timeline.connectedClips.size();
    m_entries.reserve(count);
    m_bandBoxes.reserve(count);
    auto add = [&](const Clip& c, bool primary, qsizetype index) {
        const double x = pixelsPerFrame * double(c.timelineStartFrame);
        const double w = std::max(pixelsPerFrame * double(c.durationFrames), 4.0);
        const double laneTop = layout.laneY(c);
        const double laneH = layout.laneH(c);
        const qint64 maxFade = std::max<qint64>(c.durationFrames, 1) / 2;
        m_entries.append({c.id, primary, index, QRectF(x, laneTop + 2, w, laneH - 4), c.timelineStartFrame,
                          c.timelineStartFrame + c.durationFrames, ClipKind::isGap(c.type),
                          double(std::min(c.details().audio.fadeInFrames, maxFade)) * pixelsPerFrame,
                          double(std::min(c.details().audio.fadeOutFrames, maxFade)) * pixelsPerFrame});
        // The rubber band always goes by layer lane.
        const double bandTop = layout.layerTop(c.layerIndex);
        const double bandH = layout.layerIsPrimary(c.layerIndex) ? 52.0 : 40.0;
        m_bandBoxes.append(QRectF(x, bandTop + 2, std::max(double(c.durationFrames) * pixelsPerFrame, 1.0), bandH));
    };
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
        add(timeline.primaryStoryline[i], true, i);
    for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i)
        add(timeline.connectedClips[i], false, i);

    m_byLeft.resize(count);
    std::iota(m_byLeft.begin(), m_byLeft.end(), qsizetype(0));
    // Each list is mostly in timeline order already: each is sorted on its own
    // (a look when it is in order) and the two merged, in linear time on a
    // long timeline. The order equals one stable sort of both lists together.
    const auto leftOf = [&](qsizetype a, qsizetype b) { return m_entries[a].rect.left() < m_entries[b].rect.left(); };
    const auto middle = m_byLeft.begin() + timeline.primaryStoryline.size();
    for (const auto& [from, to] : {std::pair(m_byLeft.begin(), middle), std::pair(middle, m_byLeft.end())})
        if (!std::is_sorted(from, to, leftOf))
            std::stable_sort(from, to, leftOf);
    std::inplace_merge(m_byLeft.begin(), middle, m_byLeft.end(), leftOf);
    m_maxRight.resize(count);
    double running = -1e300;
    for (qsizetype i = 0; i < count; ++i) {
        const QRectF r = m_entries[m_byLeft[i]].rect.united(m_bandBoxes[m_byLeft[i]]);
        running = std::max(running, r.right());
        m_maxRight[i] = running;
    }
}

void ClipGeometryIndex::shiftVertically(double dy)
{
    for (ClipBox& box : m_entries)
        box.rect.translate(0, dy);
    for (QRectF& band : m_bandBoxes)
        band.translate(0, dy);
}

QList<qsizetype> ClipGeometryIndex::entriesInXRange(double x0, double x1) const
{
    QList<qsizetype> out;
    // Entries starting after x1 cannot meet the range.
    const auto endIt = std::upper_bound(m_byLeft.begin(), m_byLeft.end(), x1,
                                        [&](double x, qsizetype e) { return x < m_entries[e].rect.left(); });
    const qsizetype end = endIt - m_byLeft.begin();
    // Before the first position whose running maximum reaches x0, nothing ends in the range.
    const auto beginIt = std::lower_bound(m_maxRight.begin(), m_maxRight.begin() + end, x0);
    for (qsizetype i = beginIt - m_maxRight.begin(); i < end; ++i) {
        const qsizetype e = m_byLeft[i];
        if (m_entries[e].rect.right() >= x0)
            out.append(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

double ClipGeometryIndex::handleWidth(double clipWidth)
{
    return std::min(std::max(clipWidth * 0.15, 6.0), 10.0);
}

double ClipGeometryIndex::headerHeight(double clipHeight)
{
    return std::min(clipHeight * 0.38, 16.0);
}

std::optional<ClipHit> ClipGeometryIndex::hitTest(QPointF p) const
{
    const QList<qsizetype> near = entriesInXRange(p.x(), p.x());
    for (auto it = near.crbegin(); it != near.crend(); ++it) {
        const ClipBox& box = m_entries[*it];
        if (!box.rect.contains(p))
            continue;
        ClipHit hit{*it, box.clipID, ClipHitZone::body};
        if (box.isGap)
            return hit;
        const double w = box.rect.width();
        const double local = p.x() - box.rect.left();
        const bool inHeader = p.y() - box.rect.top() < headerHeight(box.rect.height());
        // Fade handles live in the header band so that the lower part of each
        // edge stays a trim handle.
        // A fade's handle sits at the inner end of its ramp; without a fade the
        // grab strip is the 10 points at the edge.
        const double inX = box.fadeInWidth > 2 ? box.fadeInWidth : 5.0;
        const double outX = box.fadeOutWidth > 2 ? w - box.fadeOutWidth : w - 5.0;
        if (w > 20 && inHeader && std::abs(local - outX) <= 5) {
            hit.zone = ClipHitZone::fadeOut;
            return hit;
        }
        if (w > 20 && inHeader && std::abs(local - inX) <= 5) {
            hit.zone = ClipHitZone::fadeIn;
            return hit;
        }
        const double hw = handleWidth(w);
        if (local < hw)
            hit.zone = ClipHitZone::startHandle;
        else if (local > w - hw)
            hit.zone = ClipHitZone::endHandle;
        return hit;
    }
    return std::nullopt;
}

QSet<QString> ClipGeometryIndex::clipsIntersecting(const QRectF& rect) const
{
    QSet<QString> ids;
    for (qsizetype e : entriesInXRange(rect.left(), rect.right())) {
        if (m_bandBoxes[e].intersects(rect))
            ids.insert(m_entries[e].clipID);
    }
    return ids;
}

} // namespace oryn
