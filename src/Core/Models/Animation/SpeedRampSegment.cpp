/*
 * Converts speed ramp segments to and from JSON, with a single field list behind both directions
 * so that they cannot disagree on a key.
 */
#include "Core/Models/Animation/SpeedRampSegment.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Stands above the two converters because its return type is deduced, and so is known only after
// its body.
constexpr auto recordFields(std::type_identity<SpeedRampSegment>)
{
    return std::tuple{field("startFraction", &SpeedRampSegment::startFraction),
                      field("endFraction", &SpeedRampSegment::endFraction), field("speed", &SpeedRampSegment::speed),
                      field("easing", &SpeedRampSegment::easing)};
}

Json toJson(const SpeedRampSegment& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, SpeedRampSegment& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
