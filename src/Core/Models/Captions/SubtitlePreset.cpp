/*
 * Converts a named subtitle preset to and from JSON through one field list. The "style" entry is a
 * whole SubtitleStyle, so a preset reads only if its nested style does.
 */
#include "Core/Models/Captions/SubtitlePreset.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<SubtitlePreset>)
{
    return std::tuple{field("id", &SubtitlePreset::id), field("name", &SubtitlePreset::name),
                      field("style", &SubtitlePreset::style)};
}

Json toJson(const SubtitlePreset& p)
{
    return RecordJson::write(p);
}

JsonStatus fromJson(const Json& j, SubtitlePreset& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
