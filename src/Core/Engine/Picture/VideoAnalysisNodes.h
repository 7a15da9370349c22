#pragma once

namespace oryn {

class EffectNodeRegistry;

/// The nodes that draw the video analyses' corrections and overlays: tracked
/// overlays, rolling-shutter correction, vertical reframe.
namespace VideoAnalysisNodes {

void registerAll(EffectNodeRegistry& registry);

} // namespace VideoAnalysisNodes

} // namespace oryn
