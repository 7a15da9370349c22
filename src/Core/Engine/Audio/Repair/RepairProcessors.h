#pragma once

namespace oryn {

class AudioEffectRegistry;
struct Effect;

/// Registers the repair treatments: "noise_reduction" and the effect chain's
/// "audio_denoise" (BandGateProcessor), the chain's "audio_deEsser"
/// (DeEssProcessor), "audio_debreath" (DeBreathProcessor), "audio_dereverb"
/// (DeReverbProcessor) and "ai_audio_enhance" (AudioEnhanceProcessor). The
/// assistant's "audio_denoise" records ("aggressiveness", "floorDB") play through
/// the adaptive suppressor (AdaptiveDenoiseProcessor).
namespace RepairProcessors {
void registerAll(AudioEffectRegistry& registry);
/// How far the adaptive suppressor may lower the noise for an assistant's
/// denoise record: "aggressiveness" (0 … 1) of the distance from full scale down
/// to its noise floor "floorDB" (-45 dB when absent), within 0 … 60 dB. 0 for a
/// record without an aggressiveness.
double adaptiveReductionDB(const Effect& effect);
} // namespace RepairProcessors

} // namespace oryn
