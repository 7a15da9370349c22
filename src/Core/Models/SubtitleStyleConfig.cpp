/*
 * Builds the ready-made subtitle styles and carries a style to and from JSON. A preset is a
 * default style with some fields changed, so a new default in the struct also changes each preset
 * that does not set that field. In JSON nothing is left to defaults: all fields are written, and
 * all are required when read.
 */
#include "Core/Models/SubtitleStyleConfig.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

// Makes the display name from the raw value by raising the first letter and lowering the rest, so
// "abcDef" would show as "Abcdef". An empty raw value stays empty.
QString label(SubtitlePresetStyle style)
{
    const QString raw = rawValue(style);
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

SubtitleStyleConfig SubtitleStyleConfig::preset(SubtitlePresetStyle style)
{
    // The platform's standard blue and yellow, in sRGB.
    const CodableColor blue{0, 122.0 / 255, 1, 1};
    // The channels run from 0 to 1, so 204 of 255 becomes 0.8; the fourth value is the opacity.
    const CodableColor yellow{1, 204.0 / 255, 0, 1};
    // Black at a chosen opacity: 0.75 lets a quarter of the picture show through a background box,
    // 1 hides it.
    const auto black = [](double a) { return CodableColor{0, 0, 0, a}; };
    SubtitleStyleConfig c;
    switch (style) {
    // The standard preset is the default style itself.
    case SubtitlePresetStyle::standard: break;
    case SubtitlePresetStyle::bold:
        c.fontName = QStringLiteral("Impact");
        c.fontSize = 42;
        c.fontWeight = QStringLiteral("Bold");
        c.bgColor = black(0.75);
        c.strokeColor = black(1);
        c.strokeWidth = 2;
        break;
    // With no box behind the text, the shadow is what sets it apart from the picture.
    case SubtitlePresetStyle::minimal:
        c.fontSize = 30;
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
        c.bottomMarginPct = 0.12;
        break;
    // The blue is fully opaque and the corners are square, which makes a solid bar. This is the
    // one preset that sets the alignment.
    case SubtitlePresetStyle::news:
        c.fontSize = 34;
        c.fontWeight = QStringLiteral("Bold");
        c.bgColor = blue;
        c.bgCornerRadius = 0;
        c.alignment = SubtitleAlignment::left;
        break;
    // The outline replaces the box here. No other preset changes the text colour or moves the text
    // away from its default vertical position.
    case SubtitlePresetStyle::social:
        c.fontName = QStringLiteral("Futura");
        c.fontSize = 40;
        c.fontWeight = QStringLiteral("Bold");
        c.fontColor = yellow;
        c.bgEnabled = false;
        c.strokeColor = black(1);
        c.strokeWidth = 3;
        c.verticalPosition = SubtitleVerticalPosition::center;
        break;
    // Only this preset turns on the speaker name and its highlight.
    case SubtitlePresetStyle::podcast:
        c.fontSize = 28;
        c.bgColor = black(0.5);
        c.bgCornerRadius = 8;
        c.bgPaddingH = 16;
        c.bgPaddingV = 8;
        c.highlightSpeaker = true;
        c.speakerNameEnabled = true;
        break;
    // The line length and line spacing are set here alone; the other presets keep the defaults.
    case SubtitlePresetStyle::accessibility:
        c.fontName = QStringLiteral("Arial");
        c.fontSize = 42;
        c.fontWeight = QStringLiteral("Bold");
        c.bgColor = black(0.85);
        c.bgCornerRadius = 6;
        c.lineSpacing = 1.4;
        c.maxCharsPerLine = 32;
        break;
    }
    return c;
}

Json toJson(const SubtitleStyleConfig& c)
{
    return JsonObjectWriter()
        .put("fontName", c.fontName)
        .put("fontSize", c.fontSize)
        .put("fontWeight", c.fontWeight)
        .put("fontColor", c.fontColor)
        .put("bgColor", c.bgColor)
        .put("bgEnabled", c.bgEnabled)
        .put("bgCornerRadius", c.bgCornerRadius)
        .put("bgPaddingH", c.bgPaddingH)
        .put("bgPaddingV", c.bgPaddingV)
        .put("strokeColor", c.strokeColor)
        .put("strokeWidth", c.strokeWidth)
        .put("shadowEnabled", c.shadowEnabled)
        .put("shadowRadius", c.shadowRadius)
        .put("shadowOpacity", c.shadowOpacity)
        .put("alignment", c.alignment)
        .put("verticalPosition", c.verticalPosition)
        .put("bottomMarginPct", c.bottomMarginPct)
        .put("lineSpacing", c.lineSpacing)
        .put("maxCharsPerLine", c.maxCharsPerLine)
        .put("wordsPerLine", c.wordsPerLine)
        .put("allCaps", c.allCaps)
        .put("highlightSpeaker", c.highlightSpeaker)
        .put("speakerNameEnabled", c.speakerNameEnabled)
        .take();
}

JsonStatus fromJson(const Json& j, SubtitleStyleConfig& out)
{
    // Checked first, so that an array or a plain value is reported as a type mismatch instead of
    // as trouble with a key.
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    SubtitleStyleConfig c;
    JsonObjectReader r(j);
    r.required("fontName", c.fontName)
        .required("fontSize", c.fontSize)
        .required("fontWeight", c.fontWeight)
        .required("fontColor", c.fontColor)
        .required("bgColor", c.bgColor)
        .required("bgEnabled", c.bgEnabled)
        .required("bgCornerRadius", c.bgCornerRadius)
        .required("bgPaddingH", c.bgPaddingH)
        .required("bgPaddingV", c.bgPaddingV)
        .required("strokeColor", c.strokeColor)
        .required("strokeWidth", c.strokeWidth)
        .required("shadowEnabled", c.shadowEnabled)
        .required("shadowRadius", c.shadowRadius)
        .required("shadowOpacity", c.shadowOpacity)
        .required("alignment", c.alignment)
        .required("verticalPosition", c.verticalPosition)
        .required("bottomMarginPct", c.bottomMarginPct)
        .required("lineSpacing", c.lineSpacing)
        .required("maxCharsPerLine", c.maxCharsPerLine)
        .required("wordsPerLine", c.wordsPerLine)
        .required("allCaps", c.allCaps)
        .required("highlightSpeaker", c.highlightSpeaker)
        .required("speakerNameEnabled", c.speakerNameEnabled);
    // A style that fails on one field is dropped whole; the caller keeps the old one.
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
