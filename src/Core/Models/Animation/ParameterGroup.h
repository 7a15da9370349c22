#pragma once

#include "Core/Models/Animation/ClipKeyframe.h"

#include <QList>

namespace oryn {

/// A keyframe list's keyframes of one parameter, under its name.
struct ParameterGroup {
    QString name;
    QString icon;
    QList<ClipKeyframe> keyframes;
    bool isExpanded = false;

    bool operator==(const ParameterGroup&) const = default;
};

} // namespace oryn
