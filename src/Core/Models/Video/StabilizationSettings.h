#pragma once

#include "Core/Models/Video/CropMode.h"
#include "Core/Models/Video/StabMode.h"
#include "Platform/Foundation/RecordField.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace oryn {

/// A clip's stabilisation as the editor keeps it for the stabilisation panel;
/// stored on the clip as the parameters of its "stabilization" effect, one per
/// field (flags as 1 or 0).
struct StabilizationSettings {
    using StabMode = oryn::StabMode;
    using CropMode = oryn::CropMode;

    bool enabled = false;
    StabMode mode = StabMode::smooth;
    double strength = 0.6; ///< 0 light … 1 strong
    int smoothingWindow = 24; ///< frames, 4 to 120 in steps of 4
    CropMode cropMode = CropMode::stabilizeAndCrop;
    bool rollingShutterCorrection = true;
    bool horizonLeveling = false;
    double horizonAngle = 0; ///< degrees, −15 to 15
    bool zoomToFillEnabled = true;

    bool operator==(const StabilizationSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("enabled", &StabilizationSettings::enabled),
                          field("mode", &StabilizationSettings::mode),
                          field("strength", &StabilizationSettings::strength),
                          field("smoothingWindow", &StabilizationSettings::smoothingWindow),
                          field("cropMode", &StabilizationSettings::cropMode),
                          field("rollingShutterCorrection", &StabilizationSettings::rollingShutterCorrection),
                          field("horizonLeveling", &StabilizationSettings::horizonLeveling),
                          field("horizonAngle", &StabilizationSettings::horizonAngle),
                          field("zoomToFillEnabled", &StabilizationSettings::zoomToFillEnabled)};
    }

    /// The description the panel shows under the chosen mode.
    static QString modeDescription(StabMode mode);

    /// The nine fields as one JSON object in field order, the enumerations by
    /// their raw values; none when a number is not finite.
    std::optional<QByteArray> toJson() const;
    /// Strict: every field present and of its kind, else none.
    static std::optional<StabilizationSettings> fromJson(QByteArrayView text);
};

} // namespace oryn
