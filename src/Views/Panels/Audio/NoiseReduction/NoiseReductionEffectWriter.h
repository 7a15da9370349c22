#pragma once

namespace oryn {

struct NoiseReductionSettings;
struct PanelApplyContext;

/// What the panel's typed callback hands to its row in ORYNNoiseReductionPanel.effectrows.cpp.
namespace NoiseReductionEffectWriter {

/// The noise reduction panel's whole record, written onto the inspector clip.
void write(const PanelApplyContext& context, const NoiseReductionSettings& settings);

} // namespace NoiseReductionEffectWriter

} // namespace oryn
