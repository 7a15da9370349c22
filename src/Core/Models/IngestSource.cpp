/*
 * Carries an ingest source to and from a JSON object. Both directions spell out the same keys, so
 * they have to change together.
 */
#include "Core/Models/IngestSource.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const IngestSource& s)
{
    return JsonObjectWriter()
        .put("id", s.id)
        .put("path", s.path)
        .put("deviceName", s.deviceName)
        .put("mediaType", s.mediaType)
        .put("clipCount", s.clipCount)
        .put("totalSizeGB", s.totalSizeGB)
        .put("status", s.status)
        .put("progress", s.progress)
        .take();
}

JsonStatus fromJson(const Json& j, IngestSource& out)
{
    // Read into a local first: when a key is missing or has the wrong type, `out` keeps its former
    // content.
    IngestSource s;
    JsonObjectReader r(j);
    r.required("id", s.id)
        .required("path", s.path)
        .required("deviceName", s.deviceName)
        .required("mediaType", s.mediaType)
        .required("clipCount", s.clipCount)
        .required("totalSizeGB", s.totalSizeGB)
        .required("status", s.status)
        .required("progress", s.progress);
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

} // namespace oryn
