#pragma once

namespace oryn {

struct PanelApplyContext;
struct TitleAnimationSettings;

/// What the panel's typed callback hands to its row in ORYNTitleAnimationsPanel.effectrows.cpp.
namespace TitleAnimationsEffectWriter {

/// The title animation panel's settings, written onto the inspector clip.
void write(const PanelApplyContext& context, const TitleAnimationSettings& settings);

} // namespace TitleAnimationsEffectWriter

} // namespace oryn
