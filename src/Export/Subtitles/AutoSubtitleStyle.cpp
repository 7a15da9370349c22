#include "Export/Subtitles/AutoSubtitleStyle.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const AutoSubtitleStyle& s)
{
    return JsonObjectWriter()
        .put("fontName", s.fontName)
        .put("fontSize", s.fontSize)
        .put("textColor", s.textColor)
        .put("backgroundOpacity", s.backgroundOpacity)
        .put("position", s.position)
        .put("isBold", s.isBold)
        .put("isItalic", s.isItalic)
        .put("maxCharsPerLine", s.maxCharsPerLine)
        .put("maxLines", s.maxLines)
        .take();
}

JsonStatus fromJson(const Json& j, AutoSubtitleStyle& out)
{
    AutoSubtitleStyle s;
    JsonObjectReader r(j);
    r.required("fontName", s.fontName)
        .required("fontSize", s.fontSize)
        .required("textColor", s.textColor)
        .required("backgroundOpacity", s.backgroundOpacity)
        .required("position", s.position)
        .required("isBold", s.isBold)
        .required("isItalic", s.isItalic)
        .required("maxCharsPerLine", s.maxCharsPerLine)
        .required("maxLines", s.maxLines);
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

} // namespace oryn
