/*
 * Writes title animation settings as a seven-key JSON object and reads them back. Every key the
 * writer puts is required by the reader, so dropping one from the writer alone makes its own
 * output unreadable.
 */
#include "Core/Models/TitleAnimationSettings.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const TitleAnimationSettings& s)
{
    return JsonObjectWriter()
        .put("presetID", s.presetID)
        .put("duration", s.duration)
        .put("easing", s.easing)
        .put("stagger", s.stagger)
        .put("direction", s.direction)
        .put("strength", s.strength)
        .put("trigger", s.trigger)
        .take();
}

JsonStatus fromJson(const Json& j, TitleAnimationSettings& out)
{
    TitleAnimationSettings s;
    JsonObjectReader r(j);
    r.required("presetID", s.presetID)
        .required("duration", s.duration)
        .required("easing", s.easing)
        .required("stagger", s.stagger)
        .required("direction", s.direction)
        .required("strength", s.strength)
        .required("trigger", s.trigger);
    if (!r.ok())
        return r.status();
    // Assigned last, after the status check, so a failed read keeps the caller's settings.
    out = std::move(s);
    return {};
}

} // namespace oryn
