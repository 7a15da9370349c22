/*
 * Writes a caption burn style as a JSON object and reads it back. Both directions spell out the
 * same fourteen keys by hand, so a new field has to be added to both chains. Reading goes from a
 * type check through the required fields to one status check, and only then reaches the caller's
 * value.
 */
#include "Core/Models/BurnStyle.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const BurnStyle& s)
{
    return JsonObjectWriter()
        .put("fontName", s.fontName)
        .put("fontSize", s.fontSize)
        .put("fontWeight", s.fontWeight)
        .put("textColor", s.textColor)
        .put("hasOutline", s.hasOutline)
        .put("outlineWidth", s.outlineWidth)
        .put("outlineColor", s.outlineColor)
        .put("hasShadow", s.hasShadow)
        .put("hasBackground", s.hasBackground)
        .put("backgroundOpacity", s.backgroundOpacity)
        .put("position", s.position)
        .put("bottomMarginPercent", s.bottomMarginPercent)
        .put("maxCharsPerLine", s.maxCharsPerLine)
        .put("maxLines", s.maxLines)
        .take();
}

JsonStatus fromJson(const Json& j, BurnStyle& out)
{
    // An array, a number or a null is turned away here with an error that says an object was
    // expected, before the reader is built.
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    BurnStyle s;
    JsonObjectReader r(j);
    r.required("fontName", s.fontName)
        .required("fontSize", s.fontSize)
        .required("fontWeight", s.fontWeight)
        .required("textColor", s.textColor)
        .required("hasOutline", s.hasOutline)
        .required("outlineWidth", s.outlineWidth)
        .required("outlineColor", s.outlineColor)
        .required("hasShadow", s.hasShadow)
        .required("hasBackground", s.hasBackground)
        .required("backgroundOpacity", s.backgroundOpacity)
        .required("position", s.position)
        .required("bottomMarginPercent", s.bottomMarginPercent)
        .required("maxCharsPerLine", s.maxCharsPerLine)
        .required("maxLines", s.maxLines);
    // One check covers the whole chain above; on failure `out` has not been touched.
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

} // namespace oryn
