/*
 * Builds the preset subtitle looks, names them for the screen and converts a configuration to and
 * from JSON. A preset begins as a default SubtitleStyleConfig and its case overrides some fields,
 * so a change to a default in the struct also shows in every preset that does not set that field.
 * The JSON functions share one field list through RecordJson.
 */
#include "Core/Models/Captions/SubtitleStyleConfig.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Works from the raw value, so "cinematic" becomes "Cinematic"; a change to the stored name would
// change the label too.
QString label(SubtitlePresetStyle style)
{
    const QString raw = rawValue(style);
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

SubtitleStyleConfig SubtitleStyleConfig::preset(SubtitlePresetStyle style)
{
    // The platform's standard blue and yellow, in sRGB.
    const CodableColor blue{0, 122.0 / 255, 1, 1};
    const CodableColor yellow{1, 204.0 / 255, 0, 1};
    // Black at a chosen opacity: 1 for solid strokes, less for boxes that let the picture through.
    const auto black = [](double a) { return CodableColor{0, 0, 0, a}; };
    SubtitleStyleConfig c;
    switch (style) {
    // Nothing to override: the struct's defaults are this look, Inter at 36 on a black box of 0.6
    // opacity.
    case SubtitlePresetStyle::standard: break;
    // Keeps the default box but darkens it from 0.6 to 0.75, and adds a solid outline where the
    // default stroke has no width.
    case SubtitlePresetStyle::bold:
        c.fontName = QStringLiteral("Impact");
        c.fontSize = 42;
        c.fontWeight = QStringLiteral("Bold");
        c.bgColor = black(0.75);
        c.strokeColor = black(1);
        c.strokeWidth = 2;
        break;
    case SubtitlePresetStyle::minimal:
        c.fontSize = 30;
        // With the box off, the shadow sets the text apart from the picture. bgColor keeps its
        // default and is still written to JSON.
        c.bgEnabled = false;
        c.shadowEnabled = true;
        c.shadowRadius = 6;
        c.shadowOpacity = 0.8;
        break;
    case SubtitlePresetStyle::cinematic:
        c.fontName = QStringLiteral("Georgia");
        c.fontSize = 32;
        c.fontWeight = QStringLiteral("Light");
        c.bgEnabled = false;
        c.shadowEnabled = true;
        c.shadowRadius = 8;
        c.shadowOpacity = 0.9;
        // Raises the text from the default margin of 0.08.
        c.bottomMarginPct = 0.12;
        break;
    case SubtitlePresetStyle::news:
        c.fontSize = 34;
        c.fontWeight = QStringLiteral("Bold");
        // The blue has an alpha of 1, so this box hides the picture behind it, and the zero radius
        // below gives it square corners.
        c.bgColor = blue;
        c.bgCornerRadius = 0;
        c.alignment = SubtitleAlignment::left;
        break;
    case SubtitlePresetStyle::social:
        c.fontName = QStringLiteral("Futura");
        c.fontSize = 40;
        c.fontWeight = QStringLiteral("Bold");
        c.fontColor = yellow;
        c.bgEnabled = false;
        c.strokeColor = black(1);
        c.strokeWidth = 3;
        // Moves the text to the middle of the frame; bottomMarginPct keeps its default value.
        c.verticalPosition = SubtitleVerticalPosition::center;
        break;
    case SubtitlePresetStyle::podcast:
        c.fontSize = 28;
        c.bgColor = black(0.5);
        c.bgCornerRadius = 8;
        c.bgPaddingH = 16;
        c.bgPaddingV = 8;
        // The only preset that turns on the two speaker options, which are off by default.
        c.highlightSpeaker = true;
        c.speakerNameEnabled = true;
        break;
    case SubtitlePresetStyle::accessibility:
        c.fontName = QStringLiteral("Arial");
        c.fontSize = 42;
        c.fontWeight = QStringLiteral("Bold");
        c.bgColor = black(0.85);
        c.bgCornerRadius = 6;
        // Opens the lines up from 1.2 to 1.4, and the next line shortens them from 42 to 32
        // characters to go with the larger type.
        c.lineSpacing = 1.4;
        c.maxCharsPerLine = 32;
        break;
    }
    // The switch has no default label, so a value outside the enumeration would come out as the
    // standard look.
    return c;
}

// Alignment and vertical position use the namespace's own enumerations, whose raw values are lower
// case ("left"). SubtitleStyle has a nested alignment type stored as "Left", so the two records
// cannot be read as each other.
constexpr auto recordFields(std::type_identity<SubtitleStyleConfig>)
{
    return std::tuple{field("fontName", &SubtitleStyleConfig::fontName),
                      field("fontSize", &SubtitleStyleConfig::fontSize),
                      field("fontWeight", &SubtitleStyleConfig::fontWeight),
                      field("fontColor", &SubtitleStyleConfig::fontColor),
                      field("bgColor", &SubtitleStyleConfig::bgColor),
                      field("bgEnabled", &SubtitleStyleConfig::bgEnabled),
                      field("bgCornerRadius", &SubtitleStyleConfig::bgCornerRadius),
                      field("bgPaddingH", &SubtitleStyleConfig::bgPaddingH),
                      field("bgPaddingV", &SubtitleStyleConfig::bgPaddingV),
                      field("strokeColor", &SubtitleStyleConfig::strokeColor),
                      field("strokeWidth", &SubtitleStyleConfig::strokeWidth),
                      field("shadowEnabled", &SubtitleStyleConfig::shadowEnabled),
                      field("shadowRadius", &SubtitleStyleConfig::shadowRadius),
                      field("shadowOpacity", &SubtitleStyleConfig::shadowOpacity),
                      field("alignment", &SubtitleStyleConfig::alignment),
                      field("verticalPosition", &SubtitleStyleConfig::verticalPosition),
                      field("bottomMarginPct", &SubtitleStyleConfig::bottomMarginPct),
                      field("lineSpacing", &SubtitleStyleConfig::lineSpacing),
                      field("maxCharsPerLine", &SubtitleStyleConfig::maxCharsPerLine),
                      field("wordsPerLine", &SubtitleStyleConfig::wordsPerLine),
                      field("allCaps", &SubtitleStyleConfig::allCaps),
                      field("highlightSpeaker", &SubtitleStyleConfig::highlightSpeaker),
                      field("speakerNameEnabled", &SubtitleStyleConfig::speakerNameEnabled)};
}

Json toJson(const SubtitleStyleConfig& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, SubtitleStyleConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
