#pragma once

namespace oryn {

class AudioEffectRegistry;

/// Registers the reverb of the effect chain ("audio_reverb"), the effects rack
/// ("audio_effects_rack") and the creative effects ("audio_creative_<name>").
namespace EffectProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace EffectProcessors

} // namespace oryn
