#pragma once

namespace oryn {

class AudioEffectRegistry;

/// Registers the dynamics and equaliser treatments: "compressor" and the effect
/// chain's "audio_compressor" (CompressorProcessor), "audio_gate"
/// (GateProcessor), "parametric_eq" and the inspector's and the chain's
/// "audio_eq" (ParametricEQProcessor).
namespace DynamicsProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace DynamicsProcessors

} // namespace oryn
