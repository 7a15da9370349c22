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
        } else {
            if (!m_uses)
                m_uses = BrowserTimelineUsage::clipUsesOf(timeline);
            m_usage.assetQualityReports = BrowserTimelineUsage::reportsByAsset(*m_uses, clipReports);
        }
    }
    m_timeline = timeline ? std::make_shared<const Timeline>(*timeline) : nullptr;
    m_reports = clipReports;
    m_valid = true;
    return m_usage;
}

} // namespace oryn
