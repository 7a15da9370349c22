#include "Media/Browser/BrowserTimelineUsage.h"

#include "Core/Models/Timeline.h"

namespace oryn {

BrowserTimelineUsage BrowserTimelineUsage::of(const std::optional<Timeline>& timeline,
                                              const QMap<QString, ClipQualityReport>& clipReports)
{
    BrowserTimelineUsage u;
    if (!timeline)
        return u;
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& c : *list) {
            if (!c.assetId || c.assetId->isEmpty())
                continue;
            const QString& id = *c.assetId;
            u.usedAssetIDs.insert(id);
            u.usedAssetCounts[id] += 1;
            if (c.details().colorLabel && !u.assetColorLabels.contains(id))
                u.assetColorLabels.insert(id, *c.details().colorLabel);
            const auto report = clipReports.constFind(c.id);
            if (report != clipReports.constEnd())
                u.assetQualityReports.insert(id, *report);
        }
    }
    return u;
}

} // namespace oryn
