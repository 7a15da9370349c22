/*
 * Writes and reads denoise settings with nlohmann/json directly, naming each key by hand. Writing
 * builds one ordered object and dumps it; reading looks up each key, collects failures in one flag
 * and returns settings only if all nine fields were good. A key added to one direction has to be
 * added to the other, or the text written no longer reads back.
 */
#include "Core/Models/VideoDenoiseSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace oryn {

namespace {

using json = nlohmann::ordered_json;

} // namespace

std::optional<QByteArray> VideoDenoiseSettings::toJson() const
{
    for (double v : {lumaAmount, chromaAmount, spatialRadius, sharpnessRecovery, edgeProtect})
        if (!std::isfinite(v))
            return std::nullopt;
    // Each inner pair starts with a string, which makes the library build an object rather than an
    // array; ordered_json keeps the keys in the order listed.
    const json j{{"enabled", enabled},
                 {"lumaAmount", lumaAmount},
                 {"chromaAmount", chromaAmount},
                 {"temporalFrames", temporalFrames},
                 {"spatialRadius", spatialRadius},
                 {"sharpnessRecovery", sharpnessRecovery},
                 {"edgeProtect", edgeProtect},
                 {"mode", rawValue(mode).toStdString()},
                 {"showNoiseMap", showNoiseMap}};
    return QByteArray::fromStdString(j.dump());
}

std::optional<VideoDenoiseSettings> VideoDenoiseSettings::fromJson(QByteArrayView text)
{
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // turns into none.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    VideoDenoiseSettings s;
    bool ok = true;
    // Clears ok on a missing key or a wrong kind and leaves the default in place; ok is never set
    // back to true, so one bad field fails the whole read.
    const auto flag = [&](const char* key, bool& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_boolean())
            ok = false;
        else
            out = it->get<bool>();
    };
    // Whole numbers pass too: 2 reads as 2.0, while the string "2" is refused.
    const auto number = [&](const char* key, double& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            ok = false;
        else
            out = it->get<double>();
    };
    flag("enabled", s.enabled);
    flag("showNoiseMap", s.showNoiseMap);
    number("lumaAmount", s.lumaAmount);
    number("chromaAmount", s.chromaAmount);
    number("spatialRadius", s.spatialRadius);
    number("sharpnessRecovery", s.sharpnessRecovery);
    number("edgeProtect", s.edgeProtect);
    const auto frames = j.find("temporalFrames");
    // The kind is tested, not the value: 3 is accepted, but 3.0 is a floating-point number to the
    // parser and fails.
    if (frames == j.end() || !frames->is_number_integer() || frames->get<qint64>() > std::numeric_limits<int>::max()
        || frames->get<qint64>() < std::numeric_limits<int>::min())
        ok = false;
    else
        s.temporalFrames = int(frames->get<qint64>());
    const auto mode = j.find("mode");
    // get_ref needs a string, so the kind is tested first; an unknown mode text ends as none, just
    // like a missing key.
    const auto parsed = mode != j.end() && mode->is_string()
        ? enumFromRaw<DenoiseMode>(std::string_view(mode->get_ref<const std::string&>()))
        : std::nullopt;
    if (!ok || !parsed)
        return std::nullopt;
    s.mode = *parsed;
    return s;
}

} // namespace oryn
