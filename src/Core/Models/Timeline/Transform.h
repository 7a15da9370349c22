#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <array>

namespace oryn {

/// The geometry of a clip's picture. A default-constructed transform is the
/// identity. The record enforces no ranges: clamping belongs to the editors and
/// the renderer. The corner pin is stored and compared even while it is off.
struct Transform {
    double positionX = 0;
    double positionY = 0;
    double scale = 1;
    double rotation = 0;
    double anchorX = 0.5;
    double anchorY = 0.5;
    double cropLeft = 0;
    double cropRight = 0;
    double cropTop = 0;
    double cropBottom = 0;
    double opacity = 1;
    QString blendMode = QStringLiteral("normal");
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool cornerPinEnabled = false;
    double cornerTLX = 0;
    double cornerTLY = 0;
    double cornerTRX = 0;
    double cornerTRY = 0;
    double cornerBLX = 0;
    double cornerBLY = 0;
    double cornerBRX = 0;
    double cornerBRY = 0;

    static Transform identity() { return {}; }

    /// Sets the corner pin: the switch and the corners top-left, top-right,
    /// bottom-left, bottom-right, each as x then y.
    void setCornerPin(bool enabled, const std::array<double, 8>& corners)
    {
        cornerPinEnabled = enabled;
        cornerTLX = corners[0];
        cornerTLY = corners[1];
        cornerTRX = corners[2];
        cornerTRY = corners[3];
        cornerBLX = corners[4];
        cornerBLY = corners[5];
        cornerBRX = corners[6];
        cornerBRY = corners[7];
    }

    bool operator==(const Transform&) const = default;
};

size_t qHash(const Transform& transform, size_t seed = 0);

Json toJson(const Transform& transform);
/// Strict: all 23 keys are required and none has a default.
JsonStatus fromJson(const Json& j, Transform& out);

} // namespace oryn
