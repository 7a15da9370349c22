#pragma once

#include "Core/Models/Media/AssetRangeRating.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QList>
#include <QString>

namespace oryn {

/// One asset row as the browser shows it, texts already formatted.
struct BrowserDisplayAsset {
    QString id;
    QString name;
    /// "m:ss"; minutes are not carried into hours.
    QString duration;
    NLEMediaAssetType type = NLEMediaAssetType::video;
    QString resolution;
    QString codec;
    AssetRangeRating rating = AssetRangeRating::unrated;
    QList<QString> keywords;

    bool operator==(const BrowserDisplayAsset&) const = default;
};

} // namespace oryn
