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
    registry.add(QString(EffectTypeName::compressor), &CompressorProcessor::make);
    registry.add(QString(EffectTypeName::audioCompressor), &CompressorProcessor::makeChainEntry);
    registry.add(QString(EffectTypeName::audioGate), &GateProcessor::make);
    registry.add(QString(EffectTypeName::parametricEq), &ParametricEQProcessor::make);
    registry.add(QString(EffectTypeName::audioEq), &ParametricEQProcessor::makeInspectorEQ);
    registry.add(QString(EffectTypeName::pitchShift), &PitchShiftProcessor::make);
}

} // namespace oryn
