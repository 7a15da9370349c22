#include "Core/Engine/Audio/Repair/RepairProcessors.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/GainProcessor.h"
#include "Core/Engine/Audio/Repair/AudioEnhanceProcessor.h"
#include "Core/Engine/Audio/Repair/BandGateProcessor.h"
#include "Core/Engine/Audio/Repair/DeBreathProcessor.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effect.h"

namespace oryn {

void RepairProcessors::registerAll(AudioEffectRegistry& registry)
{
    registry.add(QStringLiteral("noise_reduction"), [](const Effect& effect) -> std::unique_ptr<AudioProcessor> {
        if (EffectParameters::flag(effect, QStringLiteral("bypassed"), false)
            || !EffectParameters::flag(effect, QStringLiteral("enabled"), true))
            return std::make_unique<GainProcessor>(0.0);
        return std::make_unique<BandGateProcessor>(BandGateProcessor::settingsOf(effect));
    });
    registry.add(QStringLiteral("audio_debreath"), &DeBreathProcessor::make);
    registry.add(QStringLiteral("ai_audio_enhance"), &AudioEnhanceProcessor::make);
}

} // namespace oryn
