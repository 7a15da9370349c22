#pragma once

#include "Media/Browser/BrowserTimelineUsage.h"

#include <memory>
#include <optional>

namespace oryn {

struct Timeline;

/// BrowserTimelineUsage::of for a view that asks after every edit. The usage is
/// worked out again only when what it reads changed: the clips' places in their
/// lists, their ids, media and colour labels, or the quality reports. A ripple
/// moves thousands of clips and changes none of that, so it costs one pass of
/// pointer comparisons instead of a count of every clip. New quality reports alone
/// (a scan of the media stores them a batch a turn after a project opens) are
/// re-keyed through the clips' uses kept from the last count: only the reports
/// added or changed since the last call are looked up, without reading the
/// timeline again.
class BrowserTimelineUsageCache {
public:
    const BrowserTimelineUsage& update(const std::optional<Timeline>& timeline,
                                       const QMap<QString, ClipQualityReport>& clipReports);

private:
    std::shared_ptr<const Timeline> m_timeline;
    QMap<QString, ClipQualityReport> m_reports;
    bool m_valid = false;
    BrowserTimelineUsage m_usage;
    /// Brings the usage's reports from `m_reports` to `now` through the reports added,
    /// changed or gone; false (the reports half done) when one that went was the one
    /// an asset showed, which only a recount can replace.
    bool takeChangedReports(const QMap<QString, ClipQualityReport>& now);

    // The clips' uses of the timeline last counted, made when reports first need them.
    std::optional<BrowserTimelineUsage::ClipUses> m_uses;
    // Of each asset with a report, the place of the clip it came from.
    QHash<QString, qsizetype> m_latestOrders;
};

} // namespace oryn
