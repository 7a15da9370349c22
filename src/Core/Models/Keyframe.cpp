/*
 * Hashes keyframes and carries them to and from JSON. Reading is strict about missing keys but
 * lets the value itself be null.
 */
#include "Core/Models/Keyframe.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const Keyframe& k, size_t seed)
{
    return hashFields(seed, k.id, k.parameter, k.frame, k.value, k.interpolation);
}

Json toJson(const Keyframe& k)
{
    return JsonObjectWriter()
        .put("id", k.id)
        .put("parameter", k.parameter)
        .put("frame", k.frame)
        .put("value", k.value)
        .put("interpolation", k.interpolation)
        .take();
}

JsonStatus fromJson(const Json& j, Keyframe& out)
{
    Keyframe k;
    JsonObjectReader r(j);
    r.required("id", k.id).required("parameter", k.parameter).required("frame", k.frame);
    // The value is itself JSON-like, so a null is a legitimate keyframe value;
    // only a missing key fails.
    if (r.ok()) {
        // Looked up by hand, because a present null must be told apart from an absent key, for
        // which find gives a null pointer.
        if (const Json* value = r.find("value")) {
            // A conversion error is recorded in the reader under its key, so the single check at
            // the end covers this member too.
            if (auto status = fromJson(*value, k.value); !status)
                r.fail("value", status.error());
        } else {
            r.fail("value", jsonError(QStringLiteral("missing key")));
        }
    }
    r.required("interpolation", k.interpolation);
    if (!r.ok())
        return r.status();
    out = std::move(k);
    return {};
}

} // namespace oryn
