#include "Core/Models/Animation/FreezeFrameConfig.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {

Json FreezeFrameConfig::toJson() const
{
    const auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
    Json j{{"source", rawValue(source).toStdString()},
           {"insertPosition", rawValue(insertPosition).toStdString()},
           {"durationSeconds", finite(durationSeconds, 2.0)},
           {"dissolveInSeconds", finite(dissolveInSeconds, 0)},
           {"dissolveOutSeconds", finite(dissolveOutSeconds, 0)},
           {"addZoomEffect", addZoomEffect},
           {"zoomAmount", finite(zoomAmount, 1.05)}};
    if (detectedBestFrameSeconds && std::isfinite(*detectedBestFrameSeconds))
        j["detectedBestFrameSeconds"] = *detectedBestFrameSeconds;
    if (detectedBestFrameScore && std::isfinite(*detectedBestFrameScore))
        j["detectedBestFrameScore"] = *detectedBestFrameScore;
    return j;
}

std::optional<FreezeFrameConfig> FreezeFrameConfig::fromJson(const Json& j)
{
    if (!j.is_object())
        return std::nullopt;
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
    };
    const auto number = [&](const char* key) -> std::optional<double> {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            return std::nullopt;
        return it->get<double>();
    };
    const auto source = text("source");
    const auto position = text("insertPosition");
    const auto duration = number("durationSeconds");
    const auto in = number("dissolveInSeconds");
    const auto out = number("dissolveOutSeconds");
    const auto zoom = number("zoomAmount");
    const auto flag = j.find("addZoomEffect");
    if (!source || !position || !duration || !in || !out || !zoom || flag == j.end() || !flag->is_boolean())
        return std::nullopt;
    const auto s = enumFromRaw<FrameSource>(std::string_view(*source));
    const auto p = enumFromRaw<InsertPosition>(std::string_view(*position));
    if (!s || !p)
        return std::nullopt;
    const bool hasSeconds = j.contains("detectedBestFrameSeconds");
    const bool hasScore = j.contains("detectedBestFrameScore");
    const auto seconds = number("detectedBestFrameSeconds");
    const auto score = number("detectedBestFrameScore");
    if ((hasSeconds && !seconds) || (hasScore && !score))
        return std::nullopt;
    FreezeFrameConfig c;
    c.source = *s;
    c.insertPosition = *p;
    c.durationSeconds = *duration;
    c.dissolveInSeconds = *in;
    c.dissolveOutSeconds = *out;
    c.addZoomEffect = flag->get<bool>();
    c.zoomAmount = *zoom;
    c.detectedBestFrameSeconds = seconds;
    c.detectedBestFrameScore = score;
    return c;
}

} // namespace oryn
