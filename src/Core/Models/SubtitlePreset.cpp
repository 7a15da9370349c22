/*
 * Stores a named subtitle style as JSON, with the style nested under its own key, and replaces the
 * caller's preset only when all three values were read.
 */
#include "Core/Models/SubtitlePreset.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const SubtitlePreset& p)
{
    return JsonObjectWriter().put("id", p.id).put("name", p.name).put("style", p.style).take();
}

JsonStatus fromJson(const Json& j, SubtitlePreset& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    SubtitlePreset p;
    JsonObjectReader r(j);
    r.required("id", p.id).required("name", p.name).required("style", p.style);
    if (!r.ok())
        return r.status();
    out = std::move(p);
    return {};
}

} // namespace oryn
