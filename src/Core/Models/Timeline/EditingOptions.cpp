// The editing choices kept outside any timeline.

#include "Core/Models/Timeline/DestinationLanes.h"
#include "Core/Models/Timeline/SnapOptions.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const SnapOptions& o, size_t seed)
{
    return hashFields(seed, o.toClipEdges, o.toPlayhead, o.toMarkers, o.toBeatGrid);
}

constexpr auto recordFields(std::type_identity<SnapOptions>)
{
    return std::tuple{field("toClipEdges", &SnapOptions::toClipEdges), field("toPlayhead", &SnapOptions::toPlayhead),
                      field("toMarkers", &SnapOptions::toMarkers), field("toBeatGrid", &SnapOptions::toBeatGrid)};
}

Json toJson(const SnapOptions& o)
{
    return RecordJson::write(o);
}

JsonStatus fromJson(const Json& j, SnapOptions& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const DestinationLanes& l, size_t seed)
{
    return hashFields(seed, l.video, l.audio1, l.audio2);
}

constexpr auto recordFields(std::type_identity<DestinationLanes>)
{
    return std::tuple{field("video", &DestinationLanes::video), field("audio1", &DestinationLanes::audio1),
                      field("audio2", &DestinationLanes::audio2)};
}

Json toJson(const DestinationLanes& l)
{
    return RecordJson::write(l);
}

JsonStatus fromJson(const Json& j, DestinationLanes& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
