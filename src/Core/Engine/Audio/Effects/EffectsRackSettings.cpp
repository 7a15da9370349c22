/*
 * Turns single effects and whole racks into JSON and back by handing each call to RecordJson,
 * whose status the readers return unchanged.
 */
#include "Core/Engine/Audio/Effects/EffectsRackSettings.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const AudioEffect& effect)
{
    return RecordJson::write(effect);
}

JsonStatus fromJson(const Json& j, AudioEffect& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const EffectsRackSettings& settings)
{
    return RecordJson::write(settings);
}

JsonStatus fromJson(const Json& j, EffectsRackSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
