#pragma once

#include "Core/Models/Video/RollingShutterAmount.h"
#include "Core/Models/Video/RollingShutterScanDir.h"
#include "Platform/Foundation/Json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// The rolling-shutter correction a clip gets: a preset amount or a custom
/// strength, the sensor's scan direction and the render quality.
struct RollingShutterConfig {
    RollingShutterAmount amount = RollingShutterAmount::medium;
    RollingShutterScanDir scanDirection = RollingShutterScanDir::topToBottom;
    double customStrength = 0.5;
    bool useCustomStrength = false;
    bool analyzeMotion = true;
    QString renderQuality = QStringLiteral("Better (Slower)");

    bool operator==(const RollingShutterConfig&) const = default;

    /// The render qualities offered, in order.
    static QStringList qualityOptions();
    /// The six fields in field order, the enumerations by their raw values.
    Json toJson() const;
    /// Strict: every field present and of its kind, else none.
    static std::optional<RollingShutterConfig> fromJson(const Json& json);
};

} // namespace oryn
