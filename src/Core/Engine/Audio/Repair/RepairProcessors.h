#pragma once

namespace oryn {

class AudioEffectRegistry;

/// Registers the repair treatments: "noise_reduction" (BandGateProcessor),
/// "audio_debreath" (DeBreathProcessor) and "ai_audio_enhance"
/// (AudioEnhanceProcessor).
void registerRepairProcessors(AudioEffectRegistry& registry);

} // namespace oryn
