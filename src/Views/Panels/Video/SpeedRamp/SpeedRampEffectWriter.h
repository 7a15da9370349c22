#pragma once

#include "Core/Models/Animation/RetimeMode.h"

#include <QList>

namespace oryn {

struct PanelApplyContext;
struct SpeedRampPoint;

/// What the panel's typed callback hands to its row in ORYNClipSpeedRampPanel.effectrows.cpp.
namespace SpeedRampEffectWriter {

/// The speed ramp panel's Apply: the points as stored, the mode and the pitch flag;
/// in constant mode the constant speed becomes the clip's speed in the same step.
void write(const PanelApplyContext& context, const QList<SpeedRampPoint>& points, RetimeMode mode, bool preservePitch,
           double constantSpeed);

} // namespace SpeedRampEffectWriter

} // namespace oryn
