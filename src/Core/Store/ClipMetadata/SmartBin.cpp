#include "Core/Store/ClipMetadata/SmartBin.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const SmartBin& bin)
{
    JsonObjectWriter writer;
    writer.put("id", bin.id)
        .put("name", bin.name)
        .put("query", bin.query)
        .put("matchedClipNames", bin.matchedClipNames);
    return writer.take();
}

JsonStatus fromJson(const Json& j, SmartBin& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    SmartBin bin;
    JsonObjectReader reader(j);
    reader.required("id", bin.id)
        .required("name", bin.name)
        .required("query", bin.query)
        .required("matchedClipNames", bin.matchedClipNames);
    if (!reader.ok())
        return reader.status();
    out = std::move(bin);
    return {};
}

} // namespace oryn
