#include "Core/Models/Video/StabilizationSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

QString StabilizationSettings::modeDescription(StabMode mode)
{
    switch (mode) {
    case StabMode::smooth:
        return QStringLiteral("Removes high-frequency shake while preserving intentional camera movement.");
    case StabMode::locked: return QStringLiteral("Locks the frame completely — strongest crop, zero motion.");
    case StabMode::cinematic: return QStringLiteral("Preserves gentle drift for a handheld cinematic feel.");
    case StabMode::handheld: return QStringLiteral("Light correction for natural-feeling handheld footage.");
    }
    return {};
}

std::optional<QByteArray> StabilizationSettings::toJson() const
{
    if (!std::isfinite(strength) || !std::isfinite(horizonAngle))
        return std::nullopt;
    const auto text = encodeJson(RecordJson::write(*this));
    return text ? std::optional<QByteArray>(*text) : std::nullopt;
}

std::optional<StabilizationSettings> StabilizationSettings::fromJson(QByteArrayView text)
{
    const JsonResult<Json> parsed = parseJson(text);
    StabilizationSettings s;
    if (!parsed || !RecordJson::read(*parsed, s))
        return std::nullopt;
    if (!std::isfinite(s.strength) || !std::isfinite(s.horizonAngle))
        return std::nullopt;
    return s;
}

} // namespace oryn
