/*
 * Converts keywords and keyword collections to and from JSON. For each type a recordFields
 * overload lists the keys with their members, and toJson and fromJson hand the work to RecordJson.
 */
#include "Core/Store/ClipMetadata/KeywordCollection.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<Keyword>)
{
    using K = Keyword;
    // These strings are the stored key names: changing one changes the format, while a member can
    // be renamed freely.
    return std::tuple{field("id", &K::id),
                      field("name", &K::name),
                      field("color", &K::color),
                      field("shortcut", &K::shortcut),
                      field("usageCount", &K::usageCount),
                      field("notes", &K::notes)};
}

Json toJson(const Keyword& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, Keyword& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<KeywordCollection>)
{
    using K = KeywordCollection;
    return std::tuple{field("id", &K::id), field("name", &K::name), field("keywords", &K::keywords)};
}

Json toJson(const KeywordCollection& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, KeywordCollection& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
