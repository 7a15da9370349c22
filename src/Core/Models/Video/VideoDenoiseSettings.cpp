/*
 * Turns denoise settings into JSON text and back through the field list declared with the struct.
 * Both directions refuse numbers that are not finite, and each failure comes back as an empty
 * optional without a reason.
 */
#include "Core/Models/Video/VideoDenoiseSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

std::optional<QByteArray> VideoDenoiseSettings::toJson() const
{
    // JSON has no form for NaN or infinity, so these are refused before anything is written.
    for (double v : {lumaAmount, chromaAmount, spatialRadius, sharpnessRecovery, edgeProtect})
        if (!std::isfinite(v))
            return std::nullopt;
    const auto text = encodeJson(RecordJson::write(*this));
    return text ? std::optional<QByteArray>(*text) : std::nullopt;
}

std::optional<VideoDenoiseSettings> VideoDenoiseSettings::fromJson(QByteArrayView text)
{
    const JsonResult<Json> parsed = parseJson(text);
    VideoDenoiseSettings s;
    // A failed read may leave s partly filled; it is dropped here and never reaches the caller.
    if (!parsed || !RecordJson::read(*parsed, s))
        return std::nullopt;
    for (double v : {s.lumaAmount, s.chromaAmount, s.spatialRadius, s.sharpnessRecovery, s.edgeProtect})
        if (!std::isfinite(v))
            return std::nullopt;
    return s;
}

} // namespace oryn
