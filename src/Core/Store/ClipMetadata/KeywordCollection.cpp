#include "Core/Store/ClipMetadata/KeywordCollection.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const Keyword& keyword)
{
    JsonObjectWriter writer;
    writer.put("id", keyword.id)
        .put("name", keyword.name)
        .put("color", keyword.color)
        .put("shortcut", keyword.shortcut)
        .put("usageCount", keyword.usageCount)
        .put("notes", keyword.notes);
    return writer.take();
}

JsonStatus fromJson(const Json& j, Keyword& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    Keyword keyword;
    JsonObjectReader reader(j);
    reader.required("id", keyword.id)
        .required("name", keyword.name)
        .required("color", keyword.color)
        .required("shortcut", keyword.shortcut)
        .required("usageCount", keyword.usageCount)
        .required("notes", keyword.notes);
    if (!reader.ok())
        return reader.status();
    out = std::move(keyword);
    return {};
}

Json toJson(const KeywordCollection& collection)
{
    JsonObjectWriter writer;
    writer.put("id", collection.id).put("name", collection.name).put("keywords", collection.keywords);
    return writer.take();
}

JsonStatus fromJson(const Json& j, KeywordCollection& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    KeywordCollection collection;
    JsonObjectReader reader(j);
    reader.required("id", collection.id).required("name", collection.name).required("keywords", collection.keywords);
    if (!reader.ok())
        return reader.status();
    out = std::move(collection);
    return {};
}

} // namespace oryn
