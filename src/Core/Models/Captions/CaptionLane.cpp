#include "Core/Models/Captions/CaptionLane.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const CaptionLane& l, size_t seed)
{
    return hashFields(seed, l.layerIndex, l.role, l.language, rawValue(l.format), l.isEnabled, l.burnIn);
}

// Only the layer is required; every other field that does not read keeps its
// default, as the first files left them out.
constexpr auto recordFields(std::type_identity<CaptionLane>)
{
    return std::tuple{
        field("layerIndex", &CaptionLane::layerIndex),       fieldTolerant("role", &CaptionLane::role),
        fieldTolerant("language", &CaptionLane::language),   fieldTolerant("format", &CaptionLane::format),
        fieldTolerant("isEnabled", &CaptionLane::isEnabled), fieldTolerant("burnIn", &CaptionLane::burnIn)};
}

Json toJson(const CaptionLane& l)
{
    return RecordJson::write(l);
}

JsonStatus fromJson(const Json& j, CaptionLane& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
