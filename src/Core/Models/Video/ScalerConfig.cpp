#include "Core/Models/Video/ScalerConfig.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<ScalerConfig>)
{
    return std::tuple{field("conformMode", &ScalerConfig::conformMode),
                      field("scale", &ScalerConfig::scale),
                      field("posX", &ScalerConfig::posX),
                      field("posY", &ScalerConfig::posY),
                      field("rotation", &ScalerConfig::rotation),
                      field("paddingStyle", &ScalerConfig::paddingStyle),
                      field("paddingColor", &ScalerConfig::paddingColor),
                      field("maintainAspect", &ScalerConfig::maintainAspect),
                      field("targetWidth", &ScalerConfig::targetWidth),
                      field("targetHeight", &ScalerConfig::targetHeight),
                      field("cropLeft", &ScalerConfig::cropLeft),
                      field("cropRight", &ScalerConfig::cropRight),
                      field("cropTop", &ScalerConfig::cropTop),
                      field("cropBottom", &ScalerConfig::cropBottom)};
}

Json toJson(const ScalerConfig& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, ScalerConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
