/*
 * Binds effect type names to the static factories that build a processor from an effect's
 * parameters.
 */
#include "Core/Engine/Audio/Dynamics/DynamicsProcessors.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/Dynamics/GateProcessor.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftProcessor.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {

void DynamicsProcessors::registerAll(AudioEffectRegistry& registry)
{
    registry.add(EffectTypeName::compressor, &CompressorProcessor::make);
    // `enabled` defaults to false, so make would return null for a chain entry without that key;
    // makeChainEntry forces it on instead.
    registry.add(EffectTypeName::audioCompressor, &CompressorProcessor::makeChainEntry);
    registry.add(EffectTypeName::audioGate, &GateProcessor::make);
    registry.add(EffectTypeName::parametricEq, &ParametricEQProcessor::make);
    registry.add(EffectTypeName::audioEq, &ParametricEQProcessor::makeInspectorEQ);
    registry.add(EffectTypeName::pitchShift, &PitchShiftProcessor::make);
}

} // namespace oryn
