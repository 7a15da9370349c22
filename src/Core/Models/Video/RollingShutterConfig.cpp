#include "Core/Models/Video/RollingShutterConfig.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {

QStringList RollingShutterConfig::qualityOptions()
{
    return {QStringLiteral("Good (Faster)"), QStringLiteral("Better (Slower)"), QStringLiteral("Best (Slowest)")};
}

// Hand-written codec: the panel's stored settings are read tolerantly (anything
// that does not read gives none and the panel keeps its defaults), and a strength
// that is not a number is stored as the default rather than failing the save.
Json RollingShutterConfig::toJson() const
{
    return Json{{"amount", rawValue(amount).toStdString()},
                {"scanDirection", rawValue(scanDirection).toStdString()},
                {"customStrength", std::isfinite(customStrength) ? customStrength : 0.5},
                {"useCustomStrength", useCustomStrength},
                {"analyzeMotion", analyzeMotion},
                {"renderQuality", renderQuality.toStdString()}};
}

// Hand-written codec: the panel's stored settings are read tolerantly: anything that does not
// read gives none and the panel keeps its defaults, which a strict generated reader does not do.
std::optional<RollingShutterConfig> RollingShutterConfig::fromJson(const Json& j)
{
    if (!j.is_object())
        return std::nullopt;
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
    };
    const auto flag = [&](const char* key) -> std::optional<bool> {
        const auto it = j.find(key);
        return it != j.end() && it->is_boolean() ? std::optional(it->get<bool>()) : std::nullopt;
    };
    const auto strength = j.find("customStrength");
    const auto amount = text("amount");
    const auto scan = text("scanDirection");
    const auto quality = text("renderQuality");
    const auto custom = flag("useCustomStrength");
    const auto motion = flag("analyzeMotion");
    if (!amount || !scan || !quality || !custom || !motion || strength == j.end() || !strength->is_number()
        || !std::isfinite(strength->get<double>()))
        return std::nullopt;
    const auto a = enumFromRaw<RollingShutterAmount>(std::string_view(*amount));
    const auto d = enumFromRaw<RollingShutterScanDir>(std::string_view(*scan));
    if (!a || !d)
        return std::nullopt;
    RollingShutterConfig c;
    c.amount = *a;
    c.scanDirection = *d;
    c.customStrength = strength->get<double>();
    c.useCustomStrength = *custom;
    c.analyzeMotion = *motion;
    c.renderQuality = QString::fromStdString(*quality);
    return c;
}

} // namespace oryn
