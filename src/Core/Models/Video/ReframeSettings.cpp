#include "Core/Models/Video/ReframeSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

namespace {

double ratioOf(TargetAspect aspect)
{
    switch (aspect) {
    case TargetAspect::vertical916: return 9.0 / 16.0;
    case TargetAspect::square11: return 1.0;
    case TargetAspect::portrait45: return 0.8;
    case TargetAspect::wide169: return 16.0 / 9.0;
    case TargetAspect::custom: break;
    }
    return 9.0 / 16.0;
}

} // namespace

double ReframeSettings::widthToHeightRatio() const
{
    if (aspect != TargetAspect::custom)
        return ratioOf(aspect);
    const double r = customWidth / customHeight;
    return std::isfinite(r) && r > 0 ? r : 9.0 / 16.0;
}

std::optional<QByteArray> ReframeSettings::toJson() const
{
    for (double v : {customWidth, customHeight, horizontalBias, verticalBias, zoom, paddingPercent})
        if (!std::isfinite(v))
            return std::nullopt;
    const auto text = encodeJson(RecordJson::write(*this));
    return text ? std::optional<QByteArray>(*text) : std::nullopt;
}

std::optional<ReframeSettings> ReframeSettings::fromJson(QByteArrayView text)
{
    const JsonResult<Json> parsed = parseJson(text);
    ReframeSettings s;
    if (!parsed || !RecordJson::read(*parsed, s))
        return std::nullopt;
    for (double v : {s.customWidth, s.customHeight, s.horizontalBias, s.verticalBias, s.zoom, s.paddingPercent})
        if (!std::isfinite(v))
            return std::nullopt;
    return s;
}

} // namespace oryn
