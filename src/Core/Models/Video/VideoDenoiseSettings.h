#pragma once

#include "Core/Models/Video/DenoiseMode.h"
#include "Platform/Foundation/RecordField.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace oryn {

/// A clip's video noise reduction, stored as the "settingsJSON" of its
/// "video_denoise" effect (with the two amounts beside it).
struct VideoDenoiseSettings {
    bool enabled = false;
    double lumaAmount = 0.3;
    double chromaAmount = 0.4;
    int temporalFrames = 3; ///< frames blended, this one included: 1 to 5
    double spatialRadius = 2.0;
    double sharpnessRecovery = 0.5;
    double edgeProtect = 0.7;
    DenoiseMode mode = DenoiseMode::balanced;
    bool showNoiseMap = false;

    bool operator==(const VideoDenoiseSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("enabled", &VideoDenoiseSettings::enabled),
                          field("lumaAmount", &VideoDenoiseSettings::lumaAmount),
                          field("chromaAmount", &VideoDenoiseSettings::chromaAmount),
                          field("temporalFrames", &VideoDenoiseSettings::temporalFrames),
                          field("spatialRadius", &VideoDenoiseSettings::spatialRadius),
                          field("sharpnessRecovery", &VideoDenoiseSettings::sharpnessRecovery),
                          field("edgeProtect", &VideoDenoiseSettings::edgeProtect),
                          field("mode", &VideoDenoiseSettings::mode),
                          field("showNoiseMap", &VideoDenoiseSettings::showNoiseMap)};
    }

    /// The nine fields as one JSON object in field order, the mode by its raw
    /// value; none when a number is not finite.
    std::optional<QByteArray> toJson() const;
    /// Strict: every field present and of its kind, else none.
    static std::optional<VideoDenoiseSettings> fromJson(QByteArrayView text);
};

} // namespace oryn
