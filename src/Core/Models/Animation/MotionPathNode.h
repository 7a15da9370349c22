#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Uuid.h"

#include <QString>

namespace oryn {

/// One point of a custom motion path on the normalised canvas (0,0 the top left,
/// 1,1 the bottom right) at a time along the clip (0 its start, 1 its end).
struct MotionPathNode {
    QString id = newUuidString();
    double normalizedX = 0.5;
    double normalizedY = 0.5;
    double normalizedTime = 0;
    bool easeIn = true;
    bool easeOut = true;
    double speed = 1.0;

    bool operator==(const MotionPathNode&) const = default;
};

Json toJson(const MotionPathNode& node);
/// All seven keys are required.
JsonStatus fromJson(const Json& j, MotionPathNode& out);

} // namespace oryn
