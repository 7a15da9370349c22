#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Uuid.h"

#include <QString>

namespace oryn {

/// One point of a clip's speed curve: the speed at a place on the clip's length.
struct SpeedRampPoint {
    QString id = newUuidString();
    /// 0.0 the clip's start, 1.0 its end.
    double normalizedTime = 0.0;
    /// 1.0 normal speed, 0.0 a held frame, negative backwards.
    double speedFactor = 1.0;
    bool easeIn = true;
    bool easeOut = true;

    bool operator==(const SpeedRampPoint&) const = default;
};

Json toJson(const SpeedRampPoint& point);
/// All five keys are required.
JsonStatus fromJson(const Json& j, SpeedRampPoint& out);

} // namespace oryn
