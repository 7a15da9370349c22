#pragma once

#include "Platform/Foundation/Json.h"

#include <QtGlobal>

namespace oryn {

/// Pixel size of a hand-off asset; read for well-formedness, otherwise unused.
struct WebHandoffAssetDimensions {
    qint64 width = 0;
    qint64 height = 0;

    bool operator==(const WebHandoffAssetDimensions&) const = default;
};

JsonStatus fromJson(const Json& j, WebHandoffAssetDimensions& out);

} // namespace oryn
