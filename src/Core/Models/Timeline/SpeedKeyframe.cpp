#include "Core/Models/Timeline/SpeedKeyframe.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const SpeedKeyframe& k, size_t seed)
{
    return hashFields(seed, k.id, k.timelineOffset, k.velocity, k.ease);
}

constexpr auto recordFields(std::type_identity<SpeedKeyframe>)
{
    return std::tuple{field("id", &SpeedKeyframe::id), field("timelineOffset", &SpeedKeyframe::timelineOffset),
                      field("velocity", &SpeedKeyframe::velocity), field("ease", &SpeedKeyframe::ease)};
}

Json toJson(const SpeedKeyframe& k)
{
    return RecordJson::write(k);
}

JsonStatus fromJson(const Json& j, SpeedKeyframe& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
