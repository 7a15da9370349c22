/*
 * Turns the chosen target aspect into a width-to-height number and carries the reframe settings to
 * and from a JSON object. Both directions are all or nothing: writing stops at a value that is not
 * finite, and reading returns settings only when each key is present with the right type. Numbers
 * are not limited to a range here, so bias, zoom and padding pass through as they are.
 */
#include "Core/Models/ReframeSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn {

namespace {

using json = nlohmann::ordered_json;

// The custom aspect has no ratio of its own and leaves the switch for the 9:16 fallback;
// widthToHeightRatio() handles it before calling here.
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
    // A custom 4 by 5 gives 0.8. A zero height gives infinity or NaN and a negative ratio fails
    // the test below, so both end as 9:16.
    const double r = customWidth / customHeight;
    return std::isfinite(r) && r > 0 ? r : 9.0 / 16.0;
}

std::optional<QByteArray> ReframeSettings::toJson() const
{
    // JSON has no NaN or infinity, and the library would write null, which fromJson() refuses.
    for (double v : {customWidth, customHeight, horizontalBias, verticalBias, zoom, paddingPercent})
        if (!std::isfinite(v))
            return std::nullopt;
    const json j{{"enabled", enabled},
                 {"aspect", rawValue(aspect).toStdString()},
                 {"customWidth", customWidth},
                 {"customHeight", customHeight},
                 {"horizontalBias", horizontalBias},
                 {"verticalBias", verticalBias},
                 {"zoom", zoom},
                 {"smoothTracking", smoothTracking},
                 {"trackFaces", trackFaces},
                 {"trackSaliency", trackSaliency},
                 {"paddingPercent", paddingPercent}};
    return QByteArray::fromStdString(j.dump());
}

std::optional<ReframeSettings> ReframeSettings::fromJson(QByteArrayView text)
{
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    ReframeSettings s;
    // The two readers below only ever clear this flag, so one bad key anywhere makes the final
    // check fail.
    bool ok = true;
    const auto flag = [&](const char* key, bool& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_boolean())
            ok = false;
        else
            out = it->get<bool>();
    };
    // Whole numbers count too: a zoom of 2 is read as 2.0.
    const auto number = [&](const char* key, double& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            ok = false;
        else
            out = it->get<double>();
    };
    flag("enabled", s.enabled);
    flag("smoothTracking", s.smoothTracking);
    flag("trackFaces", s.trackFaces);
    flag("trackSaliency", s.trackSaliency);
    number("customWidth", s.customWidth);
    number("customHeight", s.customHeight);
    number("horizontalBias", s.horizontalBias);
    number("verticalBias", s.verticalBias);
    number("zoom", s.zoom);
    number("paddingPercent", s.paddingPercent);
    const auto aspect = j.find("aspect");
    const auto parsed = aspect != j.end() && aspect->is_string()
        ? enumFromRaw<TargetAspect>(std::string_view(aspect->get_ref<const std::string&>()))
        : std::nullopt;
    if (!ok || !parsed)
        return std::nullopt;
    s.aspect = *parsed;
    return s;
}

} // namespace oryn
