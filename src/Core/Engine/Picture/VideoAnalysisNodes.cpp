/*
 * Hands the registry one freshly built node for each analysis-based correction or overlay, so
 * their types can be looked up when a clip is drawn.
 */
#include "Core/Engine/Picture/VideoAnalysisNodes.h"

#include "Core/Engine/Picture/AutoColorNode.h"
#include "Core/Engine/Picture/BroadcastSafeNode.h"
#include "Core/Engine/Picture/ColorMatchGradeNode.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FingerprintMatchNode.h"
#include "Core/Engine/Picture/RollingShutterNode.h"
#include "Core/Engine/Picture/StabilizationNode.h"
#include "Core/Engine/Picture/TrackedOverlayNode.h"
#include "Core/Engine/Picture/VerticalReframeNode.h"
#include "Core/Engine/Picture/VideoDenoiseNode.h"

namespace oryn::VideoAnalysisNodes {

void registerAll(EffectNodeRegistry& registry)
{
    registry.add(TrackedOverlayNode::node());
    registry.add(RollingShutterNode::node());
    registry.add(StabilizationNode::node());
    // These three share the cutting code but register under separate types. The first two fetch
    // their subject samples by that type, while the third places its window from its own values
    // alone.
    registry.add(VerticalReframeNode::node());
    registry.add(VerticalReframeNode::platformNode());
    registry.add(VerticalReframeNode::smartNode());
    registry.add(VideoDenoiseNode::node());
    registry.add(BroadcastSafeNode::node());
    registry.add(FingerprintMatchNode::node());
    registry.add(ColorMatchGradeNode::node());
    registry.add(AutoColorNode::node());
}

} // namespace oryn::VideoAnalysisNodes
