#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"

namespace oryn {

struct VideoDenoiseStrength;

/// The "video_denoise" effect drawn: motion-compensated temporal averaging over
/// the settings' `temporalFrames` (this frame and its nearest neighbours in the
/// clip, alternately before and after) and an edge-preserving spatial filter of
/// `spatialRadius`, luma and chroma by their own amounts (see
/// `VideoDenoiseKernel`). "Light", "Balanced" and "Aggressive" run both stages at
/// 0.6, 1 and 1.5 times the amounts; "Temporal Only" and "Spatial Only" one stage.
/// The stored settings document is read with the two amounts beside it, which win.
namespace VideoDenoiseNode {

inline constexpr EffectType kType = EffectTypeName::videoDenoise;

EffectNode node();

/// The kernel's strength for `settings`.
VideoDenoiseStrength strengthOf(const VideoDenoiseSettings& settings);

} // namespace VideoDenoiseNode

} // namespace oryn
