#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// A keyword set on a frame range of a media asset. The range is stored as given,
/// without checking its order or bounds.
struct AssetKeywordRange {
    QString id;
    QString keyword;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    QString color;

    bool operator==(const AssetKeywordRange&) const = default;
};

size_t qHash(const AssetKeywordRange& range, size_t seed = 0);

Json toJson(const AssetKeywordRange& range);
/// Every key is required.
JsonStatus fromJson(const Json& j, AssetKeywordRange& out);

} // namespace oryn
