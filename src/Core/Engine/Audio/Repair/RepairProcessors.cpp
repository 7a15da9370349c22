#include "Core/Engine/Audio/Repair/RepairProcessors.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/GainProcessor.h"
#include "Core/Engine/Audio/Repair/AdaptiveDenoiseProcessor.h"
#include "Core/Engine/Audio/Repair/AudioEnhanceProcessor.h"
#include "Core/Engine/Audio/Repair/BandGateProcessor.h"
#include "Core/Engine/Audio/Repair/DeBreathProcessor.h"
#include "Core/Engine/Audio/Repair/DeEssProcessor.h"
#include "Core/Engine/Audio/Repair/DeReverbProcessor.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <algorithm>
#include <cmath>

namespace oryn {

double RepairProcessors::adaptiveReductionDB(const Effect& effect)
{
    if (!effect.parameters.contains(QStringLiteral("aggressiveness")))
        return 0.0;
    const double aggressiveness = EffectParameters::number(effect, QStringLiteral("aggressiveness"), 0.0, 0.0, 1.0);
    const double floor = EffectParameters::number(effect, QStringLiteral("floorDB"), -45.0, -120.0, 0.0);
    const double reduction = aggressiveness * std::abs(floor);
    return std::isfinite(reduction) ? std::clamp(reduction, 0.0, 60.0) : 0.0;
}

void RepairProcessors::registerAll(AudioEffectRegistry& registry)
{
    registry.add(EffectTypeName::noiseReduction, [](const Effect& effect) -> std::unique_ptr<AudioProcessor> {
        if (EffectParameters::flag(effect, QStringLiteral("bypassed"), false)
            || !EffectParameters::flag(effect, QStringLiteral("enabled"), true))
            return std::make_unique<GainProcessor>(0.0);
        return std::make_unique<BandGateProcessor>(BandGateProcessor::settingsOf(effect));
    });
    // The effect chain's noise reduction: "reduction" 0…1 is up to 24 dB off the
    // noise, "sensitivity" 0…1 raises the level below which sound counts as noise
    // from -70 to -30 dBFS. The assistant's denoise records share the type with
    // keys of their own and play through the adaptive suppressor; a record with
    // neither set of keys stays reported as not heard rather than guessed at.
    registry.add(EffectTypeName::audioDenoise, [](const Effect& effect) -> std::unique_ptr<AudioProcessor> {
        if (effect.parameters.contains(QStringLiteral("aggressiveness"))) {
            const double reduction = adaptiveReductionDB(effect);
            if (reduction <= 0)
                return nullptr;
            return std::make_unique<AdaptiveDenoiseProcessor>(reduction);
        }
        if (!effect.parameters.contains(QStringLiteral("reduction"))
            && !effect.parameters.contains(QStringLiteral("sensitivity")))
            return nullptr;
        BandGateProcessor::Settings settings;
        settings.reductionDB = 24.0 * EffectParameters::number(effect, QStringLiteral("reduction"), 0.5, 0.0, 1.0);
        settings.thresholdDB =
            -70.0 + 40.0 * EffectParameters::number(effect, QStringLiteral("sensitivity"), 0.6, 0.0, 1.0);
        return std::make_unique<BandGateProcessor>(settings);
    });
    registry.add(EffectTypeName::audioDeEsser, &DeEssProcessor::makeChainEntry);
    registry.add(EffectTypeName::audioDebreath, &DeBreathProcessor::make);
    registry.add(EffectTypeName::audioDereverb, &DeReverbProcessor::make);
    registry.add(EffectTypeName::aiAudioEnhance, &AudioEnhanceProcessor::make);
}

} // namespace oryn
