#pragma once

#include "Core/Models/Audio/AutomationKeyframe.h"
#include "Core/Models/Audio/AutomationParameter.h"

#include <QList>
#include <QString>

namespace oryn {

/// The movement of one parameter over time. Keyframes may be stored in any order;
/// the mix sorts them by frame and leaves out values that are not finite numbers.
/// A lane without usable keyframes moves nothing.
struct AutomationLane {
    QString id;
    AutomationParameter parameter = AutomationParameter::volume;
    QList<AutomationKeyframe> keyframes;
    bool visible = true;

    bool operator==(const AutomationLane&) const = default;
};

} // namespace oryn
