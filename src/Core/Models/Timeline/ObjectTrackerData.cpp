#include "Core/Models/Timeline/ObjectTrackerData.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const ObjectTrackerData& d, size_t seed)
{
    return hashFields(seed, d.trackPointCount, d.linkedEffectIDs);
}

constexpr auto recordFields(std::type_identity<ObjectTrackerData>)
{
    return std::tuple{field("trackPointCount", &ObjectTrackerData::trackPointCount),
                      field("linkedEffectIDs", &ObjectTrackerData::linkedEffectIDs)};
}

Json toJson(const ObjectTrackerData& d)
{
    return RecordJson::write(d);
}

JsonStatus fromJson(const Json& j, ObjectTrackerData& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
