#pragma once

namespace oryn {

class AudioEffectRegistry;

/// Registers the repair treatments: "noise_reduction" (BandGateProcessor),
/// "audio_debreath" (DeBreathProcessor) and "ai_audio_enhance"
/// (AudioEnhanceProcessor).
namespace RepairProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace RepairProcessors

} // namespace oryn
