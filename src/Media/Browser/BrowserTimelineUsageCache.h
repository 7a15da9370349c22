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
/// (a scan of the media stores them a batch a turn after a project opens) re-key
/// the reports through the clips' uses kept from the last count, without reading
/// the timeline again.
class BrowserTimelineUsageCache {
public:
    const BrowserTimelineUsage& update(const std::optional<Timeline>& timeline,
                                       const QMap<QString, ClipQualityReport>& clipReports);

private:
    std::shared_ptr<const Timeline> m_timeline;
    QMap<QString, ClipQualityReport> m_reports;
    bool m_valid = false;
    BrowserTimelineUsage m_usage;
    // The clips' uses of the timeline last counted, made when reports first need them.
    std::optional<BrowserTimelineUsage::ClipUses> m_uses;
};

} // namespace oryn
