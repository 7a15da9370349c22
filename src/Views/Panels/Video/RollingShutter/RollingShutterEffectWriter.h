#pragma once

namespace oryn {

struct PanelApplyContext;
struct RollingShutterConfig;

/// What the panel's typed callback hands to its row in ORYNRollingShutterPanel.effectrows.cpp.
namespace RollingShutterEffectWriter {

/// The rolling shutter panel's configuration, written onto the inspector clip.
void write(const PanelApplyContext& context, const RollingShutterConfig& config);

} // namespace RollingShutterEffectWriter

} // namespace oryn
