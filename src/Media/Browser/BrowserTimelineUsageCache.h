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
/// pointer comparisons instead of a count of every clip.
class BrowserTimelineUsageCache {
public:
    const BrowserTimelineUsage& update(const std::optional<Timeline>& timeline,
                                       const QMap<QString, ClipQualityReport>& clipReports);

private:
    std::shared_ptr<const Timeline> m_timeline;
    QMap<QString, ClipQualityReport> m_reports;
    bool m_valid = false;
    BrowserTimelineUsage m_usage;
};

} // namespace oryn
