#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"

#include <QHash>
#include <QMap>
#include <QMultiHash>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// How the current timeline uses the project's media, as the browser badges it:
/// which assets are used and how often, the first colour label a using clip
/// carries, and the clips' quality reports re-keyed by asset (a later clip of the
/// same asset replaces an earlier one). Empty without a timeline.
struct BrowserTimelineUsage {
    QSet<QString> usedAssetIDs;
    QMap<QString, qint64> usedAssetCounts;
    QMap<QString, QString> assetColorLabels;
    QMap<QString, ClipQualityReport> assetQualityReports;

    /// Reads the primary storyline, then the connected clips, each in timeline order.
    static BrowserTimelineUsage of(const std::optional<Timeline>& timeline,
                                   const QMap<QString, ClipQualityReport>& clipReports);

    /// A clip with media: its place in timeline order (the primary storyline, then
    /// the connected clips) and its asset.
    struct ClipUse {
        qsizetype order = 0;
        QString assetId;
    };
    /// Every clip with media, by clip id (an id used twice has two uses).
    using ClipUses = QMultiHash<QString, ClipUse>;
    static ClipUses clipUsesOf(const std::optional<Timeline>& timeline);
    /// `assetQualityReports` for the clips `uses` describes: of each asset, the
    /// report of its last clip in timeline order that has one. It reads each report
    /// once, so a view that keeps the uses of an unchanged timeline pays for the
    /// reports alone as more of them arrive.
    /// `latestOrders`, when given, receives of each asset the place of the clip its
    /// report came from.
    static QMap<QString, ClipQualityReport> reportsByAsset(const ClipUses& uses,
                                                           const QMap<QString, ClipQualityReport>& clipReports,
                                                           QHash<QString, qsizetype>* latestOrders = nullptr);

    bool operator==(const BrowserTimelineUsage&) const = default;
};

} // namespace oryn
