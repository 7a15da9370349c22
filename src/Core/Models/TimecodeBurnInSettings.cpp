#include "Core/Models/TimecodeBurnInSettings.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const TimecodeBurnInSettings& s)
{
    return JsonObjectWriter()
        .put("enabled", s.enabled)
        .put("format", s.format)
        .put("position", s.position)
        .put("fontSize", s.fontSize)
        .put("fontColor", s.fontColor)
        .put("backgroundColor", s.backgroundColor)
        .put("backgroundOpacity", s.backgroundOpacity)
        .put("showOnFinalExport", s.showOnFinalExport)
        .put("startOffset", s.startOffset)
        .put("showSourceTimecode", s.showSourceTimecode)
        .take();
}

JsonStatus fromJson(const Json& j, TimecodeBurnInSettings& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    TimecodeBurnInSettings s;
    JsonObjectReader r(j);
    r.required("enabled", s.enabled)
        .required("format", s.format)
        .required("position", s.position)
        .required("fontSize", s.fontSize)
        .required("fontColor", s.fontColor)
        .required("backgroundColor", s.backgroundColor)
        .required("backgroundOpacity", s.backgroundOpacity)
        .required("showOnFinalExport", s.showOnFinalExport)
        .required("startOffset", s.startOffset)
        .required("showSourceTimecode", s.showSourceTimecode);
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

} // namespace oryn
