#pragma once

#include <QList>

namespace oryn {

struct PanelApplyContext;
struct TrackingTarget;

/// What the panel's typed callback hands to its row in ORYNObjectTrackerPanel.effectrows.cpp.
namespace ObjectTrackerEffectWriter {

/// The object tracker's "Apply All": every target, tracked or not, in list order.
void write(const PanelApplyContext& context, const QList<TrackingTarget>& targets);

} // namespace ObjectTrackerEffectWriter

} // namespace oryn
