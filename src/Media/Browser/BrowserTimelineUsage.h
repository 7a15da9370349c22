#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"

#include <QMap>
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

    bool operator==(const BrowserTimelineUsage&) const = default;
};

} // namespace oryn
