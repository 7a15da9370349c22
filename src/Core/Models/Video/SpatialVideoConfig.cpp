#include "Core/Models/Video/SpatialVideoConfig.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<SpatialVideoConfig>)
{
    return std::tuple{field("format", &SpatialVideoConfig::format),
                      field("source", &SpatialVideoConfig::source),
                      field("baselineIPD", &SpatialVideoConfig::baselineIPD),
                      field("convergencePoint", &SpatialVideoConfig::convergencePoint),
                      field("depthStrength", &SpatialVideoConfig::depthStrength),
                      field("parallaxLimit", &SpatialVideoConfig::parallaxLimit),
                      field("colorMatch", &SpatialVideoConfig::colorMatch),
                      field("geometricCorrection", &SpatialVideoConfig::geometricCorrection),
                      field("cropOverscan", &SpatialVideoConfig::cropOverscan),
                      field("maxVideoBitrateMbps", &SpatialVideoConfig::maxVideoBitrateMbps)};
}

Json toJson(const SpatialVideoConfig& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, SpatialVideoConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
