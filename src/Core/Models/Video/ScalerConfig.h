#pragma once

#include "Core/Models/Video/PaddingStyle.h"
#include "Core/Models/Video/SpatialConformMode.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// How one clip's picture is fitted into a target frame: the video scaler's
/// configuration, stored as the "config" of a "spatial_conform" effect.
struct ScalerConfig {
    SpatialConformMode conformMode = SpatialConformMode::fit;
    double scale = 1.0;
    double posX = 0.0; ///< pixels, right
    double posY = 0.0; ///< pixels, down
    double rotation = 0.0; ///< degrees
    PaddingStyle paddingStyle = PaddingStyle::black;
    QString paddingColor = QStringLiteral("#000000");
    bool maintainAspect = true;
    qint64 targetWidth = 1920;
    qint64 targetHeight = 1080;
    double cropLeft = 0.0; ///< share of the width
    double cropRight = 0.0;
    double cropTop = 0.0; ///< share of the height
    double cropBottom = 0.0;

    bool operator==(const ScalerConfig&) const = default;
};

Json toJson(const ScalerConfig& config);
/// All fourteen keys are required; the two choices must match a raw value exactly.
JsonStatus fromJson(const Json& j, ScalerConfig& out);

} // namespace oryn
