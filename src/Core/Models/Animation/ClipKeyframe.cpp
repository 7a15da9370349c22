/*
 * Converts a list keyframe to and from JSON through a single table of keys and members, so both
 * directions stay in step.
 */
#include "Core/Models/Animation/ClipKeyframe.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Changing a key here changes what is written and what is accepted, so data saved under the old
// key no longer reads.
constexpr auto recordFields(std::type_identity<ClipKeyframe>)
{
    return std::tuple{field("id", &ClipKeyframe::id), field("parameter", &ClipKeyframe::parameter),
                      field("frame", &ClipKeyframe::frame), field("value", &ClipKeyframe::value),
                      field("interpolation", &ClipKeyframe::interpolation)};
}

Json toJson(const ClipKeyframe& k)
{
    return RecordJson::write(k);
}

JsonStatus fromJson(const Json& j, ClipKeyframe& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
