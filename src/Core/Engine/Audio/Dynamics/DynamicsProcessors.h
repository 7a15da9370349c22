#pragma once

namespace oryn {

class AudioEffectRegistry;

/// Registers the dynamics and equaliser treatments: "compressor"
/// (CompressorProcessor), "audio_gate" (GateProcessor), "parametric_eq" and the
/// inspector's "audio_eq" (ParametricEQProcessor).
namespace DynamicsProcessors {
void registerAll(AudioEffectRegistry& registry);
} // namespace DynamicsProcessors

} // namespace oryn
