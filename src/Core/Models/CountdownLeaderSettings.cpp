/*
 * Converts the countdown leader settings to a JSON object and back; the reader requires the same
 * three keys the writer puts, so the two must change together.
 */
#include "Core/Models/CountdownLeaderSettings.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const CountdownLeaderSettings& s)
{
    return JsonObjectWriter()
        .put("enabled", s.enabled)
        .put("durationSeconds", s.durationSeconds)
        .put("style", s.style)
        .take();
}

JsonStatus fromJson(const Json& j, CountdownLeaderSettings& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    // Filled aside, so a failed read leaves `out` as it was.
    CountdownLeaderSettings s;
    JsonObjectReader r(j);
    r.required("enabled", s.enabled).required("durationSeconds", s.durationSeconds).required("style", s.style);
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

} // namespace oryn
