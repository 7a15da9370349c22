#include "Media/Browser/BrowserTimelineUsage.h"

#include "Core/Models/Timeline/Timeline.h"

#include <QHash>

namespace oryn {

BrowserTimelineUsage BrowserTimelineUsage::of(const std::optional<Timeline>& timeline,
                                              const QMap<QString, ClipQualityReport>& clipReports)
{
    BrowserTimelineUsage u;
    if (!timeline)
        return u;
    // Counted in a hash, one lookup a clip (a project holds a few hundred files and
    // thousands of clips), and put into the ordered maps once at the end.
    QHash<QString, qint64> counts;
    counts.reserve(256);
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& c : *list) {
            if (!c.assetId || c.assetId->isEmpty())
                continue;
            const QString& id = *c.assetId;
            auto count = counts.find(id);
            if (count == counts.end())
                count = counts.insert(id, 0);
            ++*count;
            if (c.details().colorLabel && !u.assetColorLabels.contains(id))
                u.assetColorLabels.insert(id, *c.details().colorLabel);
            if (clipReports.isEmpty())
                continue;
            const auto report = clipReports.constFind(c.id);
            if (report != clipReports.constEnd())
                u.assetQualityReports.insert(id, *report);
        }
    }
    u.usedAssetIDs.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        u.usedAssetIDs.insert(it.key());
        u.usedAssetCounts.insert(it.key(), it.value());
    }
    return u;
}

} // namespace oryn
