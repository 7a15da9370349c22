#include "Core/Models/Timeline/MulticamClipGroup.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const MulticamClipGroup& g, size_t seed)
{
    return hashFields(seed, g.id, g.name, g.angles, g.activeAngleID, g.frameRate, g.durationFrames, g.switchMarkers);
}

constexpr auto recordFields(std::type_identity<MulticamClipGroup>)
{
    using G = MulticamClipGroup;
    return std::tuple{field("id", &G::id),
                      field("name", &G::name),
                      field("angles", &G::angles),
                      field("activeAngleID", &G::activeAngleID),
                      field("frameRate", &G::frameRate),
                      field("durationFrames", &G::durationFrames),
                      field("switchMarkers", &G::switchMarkers)};
}

Json toJson(const MulticamClipGroup& g)
{
    return RecordJson::write(g);
}

JsonStatus fromJson(const Json& j, MulticamClipGroup& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
