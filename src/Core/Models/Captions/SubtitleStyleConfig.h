#pragma once

#include "Core/Models/CodableColor.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

enum class SubtitleAlignment { left, center, right };
enum class SubtitleVerticalPosition { top, center, bottom };
/// The named looks of the subtitle styles panel; each replaces the whole configuration.
enum class SubtitlePresetStyle { standard, bold, minimal, cinematic, news, social, podcast, accessibility };

template <>
struct EnumTraits<SubtitleAlignment> {
    static constexpr std::array<EnumCase<SubtitleAlignment>, 3> cases{{
        {SubtitleAlignment::left, "left"},
        {SubtitleAlignment::center, "center"},
        {SubtitleAlignment::right, "right"},
    }};
};

template <>
struct EnumTraits<SubtitleVerticalPosition> {
    static constexpr std::array<EnumCase<SubtitleVerticalPosition>, 3> cases{{
        {SubtitleVerticalPosition::top, "top"},
        {SubtitleVerticalPosition::center, "center"},
        {SubtitleVerticalPosition::bottom, "bottom"},
    }};
};

template <>
struct EnumTraits<SubtitlePresetStyle> {
    static constexpr std::array<EnumCase<SubtitlePresetStyle>, 8> cases{{
        {SubtitlePresetStyle::standard, "standard"},
        {SubtitlePresetStyle::bold, "bold"},
        {SubtitlePresetStyle::minimal, "minimal"},
        {SubtitlePresetStyle::cinematic, "cinematic"},
        {SubtitlePresetStyle::news, "news"},
        {SubtitlePresetStyle::social, "social"},
        {SubtitlePresetStyle::podcast, "podcast"},
        {SubtitlePresetStyle::accessibility, "accessibility"},
    }};
};

/// A subtitle look of the subtitle styles panel: colours as components, box
/// padding, shadow, line spacing and capitals besides font and placement. Written
/// onto subtitle clips as their "subtitle_style" effect by "Apply to All".
struct SubtitleStyleConfig {
    QString fontName = QStringLiteral("Inter");
    double fontSize = 36;
    QString fontWeight = QStringLiteral("Regular");
    CodableColor fontColor{1, 1, 1, 1};
    CodableColor bgColor{0, 0, 0, 0.6};
    bool bgEnabled = true;
    double bgCornerRadius = 4;
    double bgPaddingH = 12;
    double bgPaddingV = 4;
    CodableColor strokeColor{0, 0, 0, 0};
    double strokeWidth = 0;
    bool shadowEnabled = false;
    double shadowRadius = 4;
    double shadowOpacity = 0.5;
    SubtitleAlignment alignment = SubtitleAlignment::center;
    SubtitleVerticalPosition verticalPosition = SubtitleVerticalPosition::bottom;
    double bottomMarginPct = 0.08;
    double lineSpacing = 1.2;
    qint64 maxCharsPerLine = 42;
    qint64 wordsPerLine = 7;
    bool allCaps = false;
    bool highlightSpeaker = false;
    bool speakerNameEnabled = false;

    /// The configuration of a preset style.
    static SubtitleStyleConfig preset(SubtitlePresetStyle style);

    bool operator==(const SubtitleStyleConfig&) const = default;
};

/// The preset's name on screen: its raw value with a capital first letter.
QString label(SubtitlePresetStyle style);

/// The twenty-three fields under their own names, in declaration order.
Json toJson(const SubtitleStyleConfig& config);
/// Every key is required; a wrong type, a colour without one of its four keys or
/// an unknown raw value fails the read.
JsonStatus fromJson(const Json& j, SubtitleStyleConfig& out);

} // namespace oryn
