#include "Core/Models/Timeline/MulticamSwitchMarker.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const MulticamSwitchMarker& m, size_t seed)
{
    return hashFields(seed, m.id, m.frame, m.toAngleID, m.note);
}

constexpr auto recordFields(std::type_identity<MulticamSwitchMarker>)
{
    return std::tuple{field("id", &MulticamSwitchMarker::id), field("frame", &MulticamSwitchMarker::frame),
                      field("toAngleID", &MulticamSwitchMarker::toAngleID), field("note", &MulticamSwitchMarker::note)};
}

Json toJson(const MulticamSwitchMarker& m)
{
    return RecordJson::write(m);
}

JsonStatus fromJson(const Json& j, MulticamSwitchMarker& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
