#pragma once

namespace oryn {

struct PanelApplyContext;
struct TimelapseSettings;

/// What the panel's typed callback hands to its row in ORYNTimelapsePanel.effectrows.cpp.
namespace TimelapseEffectWriter {

/// The timelapse panel's "Apply Timelapse": the whole record, one parameter a key.
void write(const PanelApplyContext& context, const TimelapseSettings& settings);

} // namespace TimelapseEffectWriter

} // namespace oryn
