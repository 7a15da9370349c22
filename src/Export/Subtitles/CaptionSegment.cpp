#include "Export/Subtitles/CaptionSegment.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const CaptionSegment& s)
{
    return JsonObjectWriter()
        .put("id", s.id)
        .put("text", s.text)
        .put("startFrame", s.startFrame)
        .put("endFrame", s.endFrame)
        .put("isEditing", s.isEditing)
        .put("confidence", s.confidence)
        .put("frameRate", s.frameRate)
        .take();
}

JsonStatus fromJson(const Json& j, CaptionSegment& out)
{
    CaptionSegment s;
    JsonObjectReader r(j);
    r.required("id", s.id)
        .required("text", s.text)
        .required("startFrame", s.startFrame)
        .required("endFrame", s.endFrame)
        .required("isEditing", s.isEditing)
        .required("confidence", s.confidence)
        .required("frameRate", s.frameRate);
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

} // namespace oryn
