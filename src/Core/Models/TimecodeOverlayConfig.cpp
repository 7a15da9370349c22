#include "Core/Models/TimecodeOverlayConfig.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

QString previewSample(TimecodeDisplayMode mode)
{
    switch (mode) {
    case TimecodeDisplayMode::sequence: return QStringLiteral("01:23:45:12");
    case TimecodeDisplayMode::source: return QStringLiteral("10:00:00:00");
    case TimecodeDisplayMode::elapsed: return QStringLiteral("00:01:23.12");
    case TimecodeDisplayMode::dateTime: return QStringLiteral("2026-05-25 14:32");
    case TimecodeDisplayMode::clipName: return QStringLiteral("ClipName.mov");
    case TimecodeDisplayMode::custom: return QStringLiteral("DRAFT - DO NOT DISTRIBUTE");
    }
    return {};
}

Json toJson(const TimecodeOverlayConfig& c)
{
    return JsonObjectWriter()
        .put("primaryMode", c.primaryMode)
        .put("secondaryMode", c.secondaryMode)
        .put("showSecondary", c.showSecondary)
        .put("position", c.position)
        .put("fontSize", c.fontSize)
        .put("textColor", c.textColor)
        .put("hasBackground", c.hasBackground)
        .put("backgroundColor", c.backgroundColor)
        .put("backgroundOpacity", c.backgroundOpacity)
        .put("hasOutline", c.hasOutline)
        .put("outlineWidth", c.outlineWidth)
        .put("customText", c.customText)
        .put("frameRateOverride", c.frameRateOverride)
        .put("dropFrame", c.dropFrame)
        .take();
}

JsonStatus fromJson(const Json& j, TimecodeOverlayConfig& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    TimecodeOverlayConfig c;
    JsonObjectReader r(j);
    r.required("primaryMode", c.primaryMode)
        .optional("secondaryMode", c.secondaryMode)
        .required("showSecondary", c.showSecondary)
        .required("position", c.position)
        .required("fontSize", c.fontSize)
        .required("textColor", c.textColor)
        .required("hasBackground", c.hasBackground)
        .required("backgroundColor", c.backgroundColor)
        .required("backgroundOpacity", c.backgroundOpacity)
        .required("hasOutline", c.hasOutline)
        .required("outlineWidth", c.outlineWidth)
        .required("customText", c.customText)
        .optional("frameRateOverride", c.frameRateOverride)
        .required("dropFrame", c.dropFrame);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
