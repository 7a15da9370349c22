#pragma once

#include "Core/Models/CodableColor.h"
#include "Core/Models/Titles/SafeAreaPreset.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <tuple>

namespace oryn {

/// The viewer's safe-area guides: which of the four are drawn, the sizes of the two
/// rectangles as a percentage of the frame (the width and the height each shrink to
/// that share, centred), the line opacity (multiplied with the colour's own alpha),
/// the line colour and the target preset the sizes stand for.
///
/// Preset sizes (action / title, percent of the frame):
///
///   | preset              | action | title | why                                        |
///   |---------------------|--------|-------|--------------------------------------------|
///   | Broadcast EBU/SMPTE | 93.75  | 80    | the viewer's guides so far (3.125 % / 10 % |
///   |                     |        |       | inset on every side)                       |
///   | YouTube             | 95     | 90    | player controls cover the lower edge       |
///   | TikTok              | 85     | 75    | caption and button columns cover the edges |
///   | Instagram Reels     | 86     | 76    | like TikTok, with a taller caption block   |
///   | Twitter/X           | 92     | 85    | the feed crops the edges slightly          |
///   | Custom              | kept   | kept  | whatever the user set                      |
///
/// JSON: one object with all nine keys, each required (no defaults are filled in).
struct SafeAreaConfig {
    bool showTitleSafe = true;
    bool showActionSafe = true;
    bool showCenterCross = false;
    bool showAspectGuide = false;
    double titleSafePercent = 80;
    double actionSafePercent = 93.75;
    double overlayOpacity = 1;
    CodableColor guideColor;
    SafeAreaPreset preset = SafeAreaPreset::broadcast;

    bool operator==(const SafeAreaConfig&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("showTitleSafe", &SafeAreaConfig::showTitleSafe),
                          field("showActionSafe", &SafeAreaConfig::showActionSafe),
                          field("showCenterCross", &SafeAreaConfig::showCenterCross),
                          field("showAspectGuide", &SafeAreaConfig::showAspectGuide),
                          field("titleSafePercent", &SafeAreaConfig::titleSafePercent),
                          field("actionSafePercent", &SafeAreaConfig::actionSafePercent),
                          field("overlayOpacity", &SafeAreaConfig::overlayOpacity),
                          field("guideColor", &SafeAreaConfig::guideColor),
                          field("preset", &SafeAreaConfig::preset)};
    }

    /// The configuration with the preset's sizes (Custom keeps the current ones).
    SafeAreaConfig withPreset(SafeAreaPreset target) const;
    /// A percentage as a drawable fraction: 0…100 clamped to 0…1, non-finite as 1.
    static double fraction(double percent);
};

Json toJson(const SafeAreaConfig& config);
JsonStatus fromJson(const Json& json, SafeAreaConfig& out);

} // namespace oryn
