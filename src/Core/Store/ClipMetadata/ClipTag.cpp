#include "Core/Store/ClipMetadata/ClipTag.h"

#include "Platform/Foundation/JsonCodec.h"

#include <cmath>

namespace oryn {

Json toJson(const ClipTag& tag)
{
    JsonObjectWriter writer;
    writer.put("id", tag.id)
        .put("name", tag.name)
        .put("category", tag.category)
        .put("confidence", std::isfinite(tag.confidence) ? tag.confidence : 0.0)
        .put("aiGenerated", tag.aiGenerated);
    return writer.take();
}

JsonStatus fromJson(const Json& j, ClipTag& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    ClipTag tag;
    JsonObjectReader reader(j);
    reader.required("id", tag.id)
        .required("name", tag.name)
        .required("category", tag.category)
        .required("confidence", tag.confidence)
        .required("aiGenerated", tag.aiGenerated);
    if (!reader.ok())
        return reader.status();
    out = std::move(tag);
    return {};
}

} // namespace oryn
