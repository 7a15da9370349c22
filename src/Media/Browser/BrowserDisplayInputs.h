#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Media/Browser/SidebarSection.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

/// Everything the browser's display pipeline reads: the panel's inputs from the
/// window, its persisted choices (raw texts, as stored) and its view-local filters.
struct BrowserDisplayInputs {
    QList<MediaAsset> mediaAssets;
    QSet<QString> favoriteIDs;
    /// Keyed by asset id.
    QMap<QString, ClipQualityReport> clipQualityReports;
    QString sidebarFilter;
    ORYNSidebarSection sidebarSection = ORYNSidebarSection::libraries;
    QString filterText;
    QString typeFilterRaw;
    QString smartCollectionRaw = QStringLiteral("All");
    QString sortKeyRaw = QStringLiteral("Name");
    bool sortAscending = true;
    std::optional<QString> keywordFilter;
};

} // namespace oryn
