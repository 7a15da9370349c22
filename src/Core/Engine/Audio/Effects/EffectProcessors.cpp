/*
 * Connects effect type names to the factory functions that build their processors, so that the
 * registry can create them from stored effects.
 */
#include "Core/Engine/Audio/Effects/EffectProcessors.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Effects/AudioCreativeEffect.h"
#include "Core/Engine/Audio/Effects/CreativeAudioProcessor.h"
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Audio/Effects/ReverbProcessor.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {

void EffectProcessors::registerAll(AudioEffectRegistry& registry)
{
    registry.add(EffectTypeName::audioReverb, &ReverbProcessor::make);
    registry.add(EffectsRackProcessor::kEffectType, &EffectsRackProcessor::make);
    // One factory serves each creative type, since CreativeAudioProcessor::make finds the effect
    // again from the type name.
    for (AudioCreativeEffect e : allCases<AudioCreativeEffect>())
        registry.add(creativeEffectType(e), &CreativeAudioProcessor::make);
}

} // namespace oryn
