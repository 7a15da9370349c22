#pragma once

namespace oryn {

struct PanelApplyContext;
struct VideoDenoiseSettings;

/// What the panel's typed callback hands to its row in ORYNVideoDenoisePanel.effectrows.cpp.
namespace VideoDenoiseEffectWriter {

/// Every change of the panel's settings; a drag folds into one undo step.
void write(const PanelApplyContext& context, const VideoDenoiseSettings& settings);

} // namespace VideoDenoiseEffectWriter

} // namespace oryn
