#pragma once

#include "Core/Engine/Picture/EffectNode.h"

namespace oryn {

class EffectNodeRegistry;

/// The pictures of tape restoration, each on the clip's decoded picture
/// (`TapeRepair` does the pixel work):
///
/// - "tape_restore", the inspector's and the assistant's one-step restoration:
///   "tracking" lays tracking lines anew from the rows around them (at strength
///   0.65), "chroma" smooths the colour noise, "denoise" (0…100) takes out noise
///   by the edge-preserving spatial stage of the video denoiser at that share of
///   its strength, luma and colour alike, and "sharpen" (0…100) sharpens by an
///   unsharp mask; in that order. All off or 0 changes nothing.
/// - the assistant's restoration stack, each by its "intensity" (0…1, 0 nothing):
///   "ai_tracking_repair" (tracking lines and the head-switching band),
///   "ai_stabilize" (the picture moved toward the median place of its two
///   neighbours on each side, found by phase correlation: the shake between
///   frames taken out, a steady shot, and shake under half a pixel, left as
///   they are), "ai_deblur" (an unsharp mask),
///   "ai_denoise" (as "denoise" above), "ai_flicker_normalize" (the picture's
///   brightness drawn toward the mean of its own and its neighbours'),
///   "ai_dropout_conceal" (dropout streaks filled from around them),
///   "ai_line_cleanup" (rows brighter or darker than their neighbours all along
///   levelled), "ai_luma_recover" (faded contrast stretched back to the full
///   range) and "ai_chroma_recover" (faded colour widened, its
///   noise smoothed). The repairs that look for a fault change a clean picture
///   in nothing.
namespace TapeRestorationNodes {

void registerAll(EffectNodeRegistry& registry);

} // namespace TapeRestorationNodes

} // namespace oryn
