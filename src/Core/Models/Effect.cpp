/*
 * Hashes an effect and converts it to and from a JSON object; writer and reader each spell out the
 * same five keys, so a new field has to be added to both.
 */
#include "Core/Models/Effect.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const Effect& e, size_t seed)
{
    return hashFields(seed, e.id, e.type, e.enabled, e.parameters, e.keyframes);
}

Json toJson(const Effect& e)
{
    return JsonObjectWriter()
        .put("id", e.id)
        .put("type", e.type)
        .put("enabled", e.enabled)
        .put("parameters", e.parameters)
        .put("keyframes", e.keyframes)
        .take();
}

JsonStatus fromJson(const Json& j, Effect& out)
{
    Effect e;
    JsonObjectReader r(j);
    r.required("id", e.id)
        .required("type", e.type)
        .required("enabled", e.enabled)
        .required("parameters", e.parameters)
        .required("keyframes", e.keyframes);
    if (!r.ok())
        return r.status();
    // Moved only after all keys were read, so a failure in one leaves the caller's effect
    // unchanged.
    out = std::move(e);
    return {};
}

} // namespace oryn
