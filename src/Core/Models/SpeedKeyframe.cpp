/*
 * Gives speed keyframes a hash and a JSON form, both built from the same four fields. The id is
 * part of the hash, so two keyframes alike in all else still count as different input.
 */
#include "Core/Models/SpeedKeyframe.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const SpeedKeyframe& k, size_t seed)
{
    return hashFields(seed, k.id, k.timelineOffset, k.velocity, k.ease);
}

Json toJson(const SpeedKeyframe& k)
{
    return JsonObjectWriter()
        .put("id", k.id)
        .put("timelineOffset", k.timelineOffset)
        .put("velocity", k.velocity)
        .put("ease", k.ease)
        .take();
}

JsonStatus fromJson(const Json& j, SpeedKeyframe& out)
{
    SpeedKeyframe k;
    JsonObjectReader r(j);
    r.required("id", k.id)
        .required("timelineOffset", k.timelineOffset)
        .required("velocity", k.velocity)
        .required("ease", k.ease);
    // On failure the caller's keyframe stays untouched.
    if (!r.ok())
        return r.status();
    out = std::move(k);
    return {};
}

} // namespace oryn
