#include "Media/Browser/BrowserTimelineUsage.h"

#include "Core/Models/Timeline/Timeline.h"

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
        }
    }
    u.usedAssetIDs.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        u.usedAssetIDs.insert(it.key());
        u.usedAssetCounts.insert(it.key(), it.value());
    }
    if (!clipReports.isEmpty())
        u.assetQualityReports = reportsByAsset(clipUsesOf(timeline), clipReports);
    return u;
}

BrowserTimelineUsage::ClipUses BrowserTimelineUsage::clipUsesOf(const std::optional<Timeline>& timeline)
{
    ClipUses uses;
    if (!timeline)
        return uses;
    uses.reserve(timeline->primaryStoryline.size() + timeline->connectedClips.size());
    qsizetype order = 0;
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& c : *list) {
            if (c.assetId && !c.assetId->isEmpty())
                uses.insert(c.id, {order, *c.assetId});
            ++order;
        }
    return uses;
}

QMap<QString, ClipQualityReport>
BrowserTimelineUsage::reportsByAsset(const ClipUses& uses, const QMap<QString, ClipQualityReport>& clipReports,
                                     QHash<QString, qsizetype>* latestOrders)
{
    // Of each asset, the last using clip with a report so far; into the ordered map
    // once at the end.
    struct Latest {
        qsizetype order = -1;
        const ClipQualityReport* report = nullptr;
    };
    QHash<QString, Latest> latest;
    for (auto report = clipReports.cbegin(); report != clipReports.cend(); ++report) {
        const auto [first, last] = uses.equal_range(report.key());
        for (auto use = first; use != last; ++use) {
            Latest& l = latest[use->assetId];
            if (use->order > l.order)
                l = {use->order, &report.value()};
        }
    }
    QMap<QString, ClipQualityReport> byAsset;
    if (latestOrders) {
        latestOrders->clear();
        latestOrders->reserve(latest.size());
    }
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        byAsset.insert(it.key(), *it->report);
        if (latestOrders)
            latestOrders->insert(it.key(), it->order);
    }
    return byAsset;
}

} // namespace oryn
