/*
 * Converts speed curve points to and from JSON. One field list serves both directions through
 * RecordJson, so writing and reading use the same keys.
 */
#include "Core/Models/Animation/SpeedRampPoint.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The key texts are independent of the member names: a member can be renamed freely, but a changed
// key no longer matches JSON already stored.
constexpr auto recordFields(std::type_identity<SpeedRampPoint>)
{
    return std::tuple{field("id", &SpeedRampPoint::id), field("normalizedTime", &SpeedRampPoint::normalizedTime),
                      field("speedFactor", &SpeedRampPoint::speedFactor), field("easeIn", &SpeedRampPoint::easeIn),
                      field("easeOut", &SpeedRampPoint::easeOut)};
}

Json toJson(const SpeedRampPoint& p)
{
    return RecordJson::write(p);
}

JsonStatus fromJson(const Json& j, SpeedRampPoint& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
