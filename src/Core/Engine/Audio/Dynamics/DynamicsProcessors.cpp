#include "Core/Engine/Audio/Dynamics/DynamicsProcessors.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/Dynamics/GateProcessor.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftProcessor.h"
#include "Core/Models/EffectTypeName.h"

namespace oryn {

void DynamicsProcessors::registerAll(AudioEffectRegistry& registry)
{
    registry.add(QStringLiteral("compressor"), &CompressorProcessor::make);
    registry.add(QStringLiteral("audio_compressor"), &CompressorProcessor::makeChainEntry);
    registry.add(QStringLiteral("audio_gate"), &GateProcessor::make);
    registry.add(QStringLiteral("parametric_eq"), &ParametricEQProcessor::make);
    registry.add(QString(EffectTypeName::audioEq), &ParametricEQProcessor::makeInspectorEQ);
    registry.add(QStringLiteral("pitch_shift"), &PitchShiftProcessor::make);
}

} // namespace oryn
