#pragma once

namespace oryn {

class AudioEffectRegistry;

/// Registers the repair treatments: "noise_reduction" and the effect chain's
/// "audio_denoise" (BandGateProcessor), the chain's "audio_deEsser"
/// (DeEssProcessor), "audio_debreath" (DeBreathProcessor), "audio_dereverb"
/// (DeReverbProcessor) and "ai_audio_enhance" (AudioEnhanceProcessor).
namespace RepairProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace RepairProcessors

} // namespace oryn
