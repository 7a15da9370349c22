/*
 * Maps collection rules and smart collections to and from JSON. One field table per type drives
 * both writing and reading through RecordJson, so the two directions cannot drift apart.
 */
#include "AI/Search/SmartCollection.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

// Only the id is filled in; the other fields keep their defaults.
CollectionRule CollectionRule::make()
{
    CollectionRule rule;
    rule.id = newUuidString();
    return rule;
}

// The tag parameter selects the table by type without needing an instance. The return type is
// deduced, so the table stands ahead of the functions that rely on it.
constexpr auto recordFields(std::type_identity<CollectionRule>)
{
    using C = CollectionRule;
    return std::tuple{field("id", &C::id), field("field", &C::field), field("op", &C::op), field("value", &C::value),
                      field("secondValue", &C::secondValue)};
}

Json toJson(const CollectionRule& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, CollectionRule& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<SmartCollection>)
{
    using S = SmartCollection;
    // These strings are the stored keys: renaming one makes collections saved earlier unreadable.
    return std::tuple{field("id", &S::id),
                      field("name", &S::name),
                      field("icon", &S::icon),
                      field("rules", &S::rules),
                      field("matchAll", &S::matchAll),
                      field("clipCount", &S::clipCount),
                      field("isBuiltIn", &S::isBuiltIn),
                      fieldAs<ReferenceDateSeconds>("createdAt", &S::createdAt)};
}

Json toJson(const SmartCollection& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, SmartCollection& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
