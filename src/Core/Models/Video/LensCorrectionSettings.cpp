/*
 * Converts lens correction settings to and from JSON text, refusing non-finite numbers in both
 * directions.
 */
#include "Core/Models/Video/LensCorrectionSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

namespace {

bool finite(const LensCorrectionSettings& s)
{
    // This list is kept by hand, so a new double member must be added here as well as to fields().
    for (double v : {s.distortionAmount, s.chromaticRedShift, s.chromaticBlueShift, s.vignetteRemove, s.horizontalShear,
                     s.verticalShear})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

std::optional<QByteArray> LensCorrectionSettings::toJson() const
{
    // JSON has no number form for NaN or infinity.
    if (!finite(*this))
        return std::nullopt;
    const auto text = encodeJson(RecordJson::write(*this));
    return text ? std::optional<QByteArray>(*text) : std::nullopt;
}

std::optional<LensCorrectionSettings> LensCorrectionSettings::fromJson(QByteArrayView text)
{
    const JsonResult<Json> parsed = parseJson(text);
    LensCorrectionSettings s;
    // The order matters: `||` stops at a failed parse before *parsed is dereferenced.
    if (!parsed || !RecordJson::read(*parsed, s) || !finite(s))
        return std::nullopt;
    return s;
}

} // namespace oryn
