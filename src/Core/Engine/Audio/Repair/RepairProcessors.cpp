#include "Core/Engine/Audio/Repair/RepairProcessors.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/GainProcessor.h"
#include "Core/Engine/Audio/Repair/AudioEnhanceProcessor.h"
#include "Core/Engine/Audio/Repair/BandGateProcessor.h"
#include "Core/Engine/Audio/Repair/DeBreathProcessor.h"
#include "Core/Engine/Audio/Repair/DeEssProcessor.h"
#include "Core/Engine/Audio/Repair/DeReverbProcessor.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effect.h"
#include "Core/Models/EffectTypeName.h"

namespace oryn {

void RepairProcessors::registerAll(AudioEffectRegistry& registry)
{
    registry.add(QString(EffectTypeName::noiseReduction), [](const Effect& effect) -> std::unique_ptr<AudioProcessor> {
        if (EffectParameters::flag(effect, QStringLiteral("bypassed"), false)
            || !EffectParameters::flag(effect, QStringLiteral("enabled"), true))
            return std::make_unique<GainProcessor>(0.0);
        return std::make_unique<BandGateProcessor>(BandGateProcessor::settingsOf(effect));
    });
    // The effect chain's noise reduction: "reduction" 0…1 is up to 24 dB off the
    // noise, "sensitivity" 0…1 raises the level below which sound counts as noise
    // from -70 to -30 dBFS. The assistant's denoise records share the type with
    // keys of their own; those stay reported as not heard rather than guessed at.
    registry.add(QString(EffectTypeName::audioDenoise), [](const Effect& effect) -> std::unique_ptr<AudioProcessor> {
        if (!effect.parameters.contains(QStringLiteral("reduction"))
            && !effect.parameters.contains(QStringLiteral("sensitivity")))
            return nullptr;
        BandGateProcessor::Settings settings;
        settings.reductionDB = 24.0 * EffectParameters::number(effect, QStringLiteral("reduction"), 0.5, 0.0, 1.0);
        settings.thresholdDB =
            -70.0 + 40.0 * EffectParameters::number(effect, QStringLiteral("sensitivity"), 0.6, 0.0, 1.0);
        return std::make_unique<BandGateProcessor>(settings);
    });
    registry.add(QString(EffectTypeName::audioDeEsser), &DeEssProcessor::makeChainEntry);
    registry.add(QString(EffectTypeName::audioDebreath), &DeBreathProcessor::make);
    registry.add(QString(EffectTypeName::audioDereverb), &DeReverbProcessor::make);
    registry.add(QString(EffectTypeName::aiAudioEnhance), &AudioEnhanceProcessor::make);
}

} // namespace oryn
