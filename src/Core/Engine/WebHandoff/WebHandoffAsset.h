#pragma once

#include "Core/Engine/WebHandoff/WebHandoffAssetDimensions.h"

#include <QString>

#include <optional>

namespace oryn {

/// One media file named by a web hand-off bundle. The file itself never travels
/// with the bundle; `name` is untrusted text and only its last path component is
/// ever used to build a path (see `safeFileName`).
struct WebHandoffAsset {
    QString id;
    QString name;
    qint64 sizeBytes = 0;
    double durationSeconds = 0;
    std::optional<WebHandoffAssetDimensions> dimensions;

    bool operator==(const WebHandoffAsset&) const = default;
};

JsonStatus fromJson(const Json& j, WebHandoffAsset& out);

} // namespace oryn
