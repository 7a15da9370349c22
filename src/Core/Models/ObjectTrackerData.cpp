/*
 * Hashes object tracker data and converts it to and from JSON through two keys, both needed on
 * reading.
 */
#include "Core/Models/ObjectTrackerData.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const ObjectTrackerData& d, size_t seed)
{
    return hashFields(seed, d.trackPointCount, d.linkedEffectIDs);
}

Json toJson(const ObjectTrackerData& d)
{
    return JsonObjectWriter()
        .put("trackPointCount", d.trackPointCount)
        .put("linkedEffectIDs", d.linkedEffectIDs)
        .take();
}

JsonStatus fromJson(const Json& j, ObjectTrackerData& out)
{
    // Read into a local so that out changes only once both fields have arrived.
    ObjectTrackerData d;
    JsonObjectReader r(j);
    r.required("trackPointCount", d.trackPointCount).required("linkedEffectIDs", d.linkedEffectIDs);
    if (!r.ok())
        return r.status();
    out = std::move(d);
    return {};
}

} // namespace oryn
