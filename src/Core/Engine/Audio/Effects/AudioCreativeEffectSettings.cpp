/*
 * Makes new creative effect entries and passes them to and from JSON.
 */
#include "Core/Engine/Audio/Effects/AudioCreativeEffectSettings.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

AudioCreativeEffectSettings AudioCreativeEffectSettings::make(AudioCreativeEffect effect)
{
    AudioCreativeEffectSettings s;
    s.id = newUuidString();
    // The type and its parameters are separate fields, so both must come from the same `effect`;
    // nothing ties them together later.
    s.effectType = effect;
    s.params = creativeDefaultParams(effect);
    return s;
}

Json toJson(const AudioCreativeEffectSettings& settings)
{
    return RecordJson::write(settings);
}

JsonStatus fromJson(const Json& j, AudioCreativeEffectSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
