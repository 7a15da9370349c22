#include "Core/Models/Effects/WatermarkSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

Json toJson(const WatermarkSettings& settings)
{
    return RecordJson::write(settings);
}

JsonStatus fromJson(const Json& json, WatermarkSettings& out)
{
    WatermarkSettings read;
    if (JsonStatus status = RecordJson::read(json, read); !status)
        return status;
    for (double v : {read.opacity, read.fontSize, read.rotationDegrees})
        if (!std::isfinite(v))
            return std::unexpected(jsonError(QStringLiteral("a number is not finite")));
    out = std::move(read);
    return {};
}

} // namespace oryn
