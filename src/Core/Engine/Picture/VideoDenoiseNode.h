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

/// The settings an effect's sampled values (`EffectNodeRegistry::sample`) stand
/// for: its settings document, the two amounts beside it winning; the defaults,
/// switched off, without a readable document. What the kernel draws.
VideoDenoiseSettings settingsOf(const EffectValues& values);

/// The parameters of a denoise added switched on at the schema's default
/// amounts (the settings document and the two amounts).
QMap<QString, CodableValue> switchedOn();

} // namespace VideoDenoiseNode

} // namespace oryn
