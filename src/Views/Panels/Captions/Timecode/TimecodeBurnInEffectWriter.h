#pragma once

namespace oryn {

struct PanelApplyContext;
struct TimecodeBurnInSettings;

/// What the panel's typed callback hands to its row in ORYNTimecodePanel.effectrows.cpp.
namespace TimecodeBurnInEffectWriter {

/// The timecode panel's burn-in, written onto the inspector clip.
void write(const PanelApplyContext& context, const TimecodeBurnInSettings& settings);

} // namespace TimecodeBurnInEffectWriter

} // namespace oryn
