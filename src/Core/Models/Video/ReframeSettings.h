#pragma once

#include "Core/Models/Video/TargetAspect.h"
#include "Platform/Foundation/RecordField.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace oryn {

/// How a clip is reframed to another frame shape: the target aspect, where the
/// window sits when it stays put, and how it follows a face or a salient subject.
/// Stored on the clip as the "settingsJSON" of its "vertical_reframe" effect.
struct ReframeSettings {
    bool enabled = false;
    TargetAspect aspect = TargetAspect::vertical916;
    double customWidth = 9;
    double customHeight = 16;
    double horizontalBias = 0.5; ///< 0 the window at the left edge, 1 at the right
    double verticalBias = 0.4; ///< where the subject sits in the window's height
    double zoom = 1.0;
    bool smoothTracking = true;
    bool trackFaces = true;
    bool trackSaliency = true;
    double paddingPercent = 0.05; ///< space kept round the subject, of the picture's size

    bool operator==(const ReframeSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("enabled", &ReframeSettings::enabled),
                          field("aspect", &ReframeSettings::aspect),
                          field("customWidth", &ReframeSettings::customWidth),
                          field("customHeight", &ReframeSettings::customHeight),
                          field("horizontalBias", &ReframeSettings::horizontalBias),
                          field("verticalBias", &ReframeSettings::verticalBias),
                          field("zoom", &ReframeSettings::zoom),
                          field("smoothTracking", &ReframeSettings::smoothTracking),
                          field("trackFaces", &ReframeSettings::trackFaces),
                          field("trackSaliency", &ReframeSettings::trackSaliency),
                          field("paddingPercent", &ReframeSettings::paddingPercent)};
    }

    /// Width over height of the target frame; 9:16 for a custom ratio that is not
    /// a finite positive number (a height of 0, say).
    double widthToHeightRatio() const;

    /// The eleven fields as one JSON object in field order, the aspect by its raw
    /// value; none when a number is not finite.
    std::optional<QByteArray> toJson() const;
    /// Strict: every field present and of its kind, else none.
    static std::optional<ReframeSettings> fromJson(QByteArrayView text);
};

} // namespace oryn
