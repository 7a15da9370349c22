#include "AI/Search/SmartCollection.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

CollectionRule CollectionRule::make()
{
    CollectionRule rule;
    rule.id = newUuidString();
    return rule;
}

Json toJson(const CollectionRule& rule)
{
    JsonObjectWriter writer;
    writer.put("id", rule.id)
        .put("field", rule.field)
        .put("op", rule.op)
        .put("value", rule.value)
        .put("secondValue", rule.secondValue);
    return writer.take();
}

JsonStatus fromJson(const Json& j, CollectionRule& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    CollectionRule rule;
    JsonObjectReader reader(j);
    reader.required("id", rule.id)
        .required("field", rule.field)
        .required("op", rule.op)
        .required("value", rule.value)
        .required("secondValue", rule.secondValue);
    if (!reader.ok())
        return reader.status();
    out = std::move(rule);
    return {};
}

Json toJson(const SmartCollection& collection)
{
    JsonObjectWriter writer;
    writer.put("id", collection.id)
        .put("name", collection.name)
        .put("icon", collection.icon)
        .put("rules", collection.rules)
        .put("matchAll", collection.matchAll)
        .put("clipCount", collection.clipCount)
        .put("isBuiltIn", collection.isBuiltIn)
        .put("createdAt", ReferenceDateSeconds::write(collection.createdAt));
    return writer.take();
}

JsonStatus fromJson(const Json& j, SmartCollection& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    SmartCollection collection;
    JsonObjectReader reader(j);
    reader.required("id", collection.id)
        .required("name", collection.name)
        .required("icon", collection.icon)
        .required("rules", collection.rules)
        .required("matchAll", collection.matchAll)
        .required("clipCount", collection.clipCount)
        .required("isBuiltIn", collection.isBuiltIn);
    if (!reader.ok())
        return reader.status();
    const Json* created = reader.find("createdAt");
    if (!created)
        return std::unexpected(jsonError(QStringLiteral("missing key")).within(QStringLiteral("createdAt")));
    if (auto status = ReferenceDateSeconds::read(*created, collection.createdAt); !status)
        return std::unexpected(status.error().within(QStringLiteral("createdAt")));
    out = std::move(collection);
    return {};
}

} // namespace oryn
