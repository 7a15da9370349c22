#pragma once

#include "Core/Models/Media/AssetRangeRating.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// A rating set on a frame range of a media asset. The range is stored as given,
/// without checking its order or bounds.
struct AssetFavoriteRange {
    QString id;
    AssetRangeRating rating = AssetRangeRating::unrated;
    qint64 startFrame = 0;
    qint64 endFrame = 0;

    bool operator==(const AssetFavoriteRange&) const = default;
};

size_t qHash(const AssetFavoriteRange& range, size_t seed = 0);

Json toJson(const AssetFavoriteRange& range);
/// Every key is required.
JsonStatus fromJson(const Json& j, AssetFavoriteRange& out);

} // namespace oryn
