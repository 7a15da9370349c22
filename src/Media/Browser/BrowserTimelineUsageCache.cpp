#include "Media/Browser/BrowserTimelineUsageCache.h"

#include "Core/Models/Timeline/Timeline.h"

namespace oryn {

namespace {

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a.has_value() == b.has_value() && (!a || sameId(*a, *b));
}

/// True when the two lists give the same usage: place for place the same ids,
/// media and colour labels (the usage depends on their order too).
bool usesMediaAlike(const ClipList& a, const ClipList& b)
{
    if (a.size() != b.size())
        return false;
    if (a.sharesStorageWith(b))
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.sharesClip(i, b, i))
            continue;
        const Clip& x = a.at(i);
        const Clip& y = b.at(i);
        if (!sameId(x.id, y.id) || !sameText(x.assetId, y.assetId)
            || !(x.sharesDetails(y) || x.details().colorLabel == y.details().colorLabel))
            return false;
    }
    return true;
}

} // namespace

const BrowserTimelineUsage& BrowserTimelineUsageCache::update(const std::optional<Timeline>& timeline,
                                                              const QMap<QString, ClipQualityReport>& clipReports)
{
    const bool sameClips = m_valid && bool(timeline) == bool(m_timeline)
        && (!timeline
            || (usesMediaAlike(timeline->primaryStoryline, m_timeline->primaryStoryline)
                && usesMediaAlike(timeline->connectedClips, m_timeline->connectedClips)));
    const bool sameReports = m_valid && m_reports == clipReports;
    if (!sameClips) {
        m_usage = BrowserTimelineUsage::of(timeline, {});
        m_uses.reset();
    }
    if (!sameClips || !sameReports) {
        if (clipReports.isEmpty() || !timeline) {
            m_usage.assetQualityReports.clear();
            m_latestOrders.clear();
        } else {
            if (!m_uses)
                m_uses = BrowserTimelineUsage::clipUsesOf(timeline);
            if (!sameClips || !takeChangedReports(clipReports))
                m_usage.assetQualityReports =
                    BrowserTimelineUsage::reportsByAsset(*m_uses, clipReports, &m_latestOrders);
        }
    }
    m_timeline = timeline ? std::make_shared<const Timeline>(*timeline) : nullptr;
    m_reports = clipReports;
    m_valid = true;
    return m_usage;
}

bool BrowserTimelineUsageCache::takeChangedReports(const QMap<QString, ClipQualityReport>& now)
{
    const BrowserTimelineUsage::ClipUses& uses = *m_uses;
    const auto take = [&](const QString& clipID, const ClipQualityReport& report) {
        const auto [first, last] = uses.equal_range(clipID);
        for (auto use = first; use != last; ++use) {
            const auto latest = m_latestOrders.constFind(use->assetId);
            if (latest == m_latestOrders.cend() || use->order >= *latest) {
                m_latestOrders.insert(use->assetId, use->order);
                m_usage.assetQualityReports.insert(use->assetId, report);
            }
        }
    };
    const auto gone = [&](const QString& clipID) {
        const auto [first, last] = uses.equal_range(clipID);
        for (auto use = first; use != last; ++use)
            if (m_latestOrders.value(use->assetId, -1) == use->order)
                return false;
        return true;
    };
    // Both maps run in key order: one walk through the two finds every difference.
    auto was = m_reports.cbegin();
    auto is = now.cbegin();
    while (was != m_reports.cend() || is != now.cend()) {
        if (is == now.cend() || (was != m_reports.cend() && was.key() < is.key())) {
            if (!gone(was.key()))
                return false;
            ++was;
        } else if (was == m_reports.cend() || is.key() < was.key()) {
            take(is.key(), is.value());
            ++is;
        } else {
            if (!(was.value() == is.value()))
                take(is.key(), is.value());
            ++was;
            ++is;
        }
    }
    return true;
}

} // namespace oryn
