#pragma once

namespace oryn {

struct PanelApplyContext;
struct TimecodeOverlayConfig;

/// What the panel's typed callback hands to its row in ORYNTimecodeGeneratorPanel.effectrows.cpp.
namespace TimecodeGeneratorEffectWriter {

/// The timecode generator's overlay, written onto the inspector clip.
void write(const PanelApplyContext& context, const TimecodeOverlayConfig& config);

} // namespace TimecodeGeneratorEffectWriter

} // namespace oryn
