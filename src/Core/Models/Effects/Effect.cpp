/*
 * Hashes an effect and converts it to and from JSON, with one field table driving both directions
 * so that they cannot disagree on a key.
 */
#include "Core/Models/Effects/Effect.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const Effect& e, size_t seed)
{
    return hashFields(seed, e.id, e.type, e.enabled, e.parameters, e.keyframes);
}

// The texts are the stored keys: a renamed member must keep its old text here, or existing
// documents stop reading.
constexpr auto recordFields(std::type_identity<Effect>)
{
    return std::tuple{field("id", &Effect::id), field("type", &Effect::type), field("enabled", &Effect::enabled),
                      field("parameters", &Effect::parameters), field("keyframes", &Effect::keyframes)};
}

Json toJson(const Effect& e)
{
    return RecordJson::write(e);
}

JsonStatus fromJson(const Json& j, Effect& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
