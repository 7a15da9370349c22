#pragma once

#include <QList>

namespace oryn {

struct AnimCurve;
struct PanelApplyContext;

/// What the panel's typed callback hands to its row in ORYNKeyframeAnimator.effectrows.cpp.
namespace KeyframeAnimatorEffectWriter {

/// The keyframe animator's "Apply Animation": the enabled curves in their order.
void write(const PanelApplyContext& context, const QList<AnimCurve>& curves);

} // namespace KeyframeAnimatorEffectWriter

} // namespace oryn
