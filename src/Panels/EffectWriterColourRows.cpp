/*
 * Builds the table that says how the colour and picture panels turn their JSON argument into an
 * effect on a clip. A row joins a panel flag and an effect type with a build function, and with
 * the texts and placement used when the effect is written. Most builds are lists of pieces joined
 * by of(); a piece reads the argument and either adds its values to a Parameters set or returns an
 * error text. The pieces defined here handle shapes that need reordering, checking or arithmetic,
 * and lean on the shared pieces for single values. They keep no state between calls.
 */
#include "Core/Models/EffectTypeName.h"
#include "Panels/EffectWriterParameters.h"
#include "Panels/EffectWriterTables.h"
#include "Panels/PanelApply.h"

#include <nlohmann/json.hpp>

#include <array>

namespace oryn::EffectWriterTables {
namespace {

using namespace EffectWriterParameters;
using namespace EffectWriterTexts;
using Row = EffectWriterRow;
using Status = std::expected<void, QString>;
using namespace Qt::Literals::StringLiterals;

// Gives an empty string for a value that is not a string, because get<std::string>() throws on
// other JSON types. lightList() relies on this for lights without a name.
QString fromStd(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The board's pucks in tonal order (master, shadows, midtones, highlights), so the
// same board always writes the same list whatever order the panel kept them in.
Piece boardPucks()
{
    return [](const Json& argument, Parameters& out) -> Status {
        static const std::array<const char*, 4> tonal{"Master", "Shadows", "Midtones", "Highlights"};
        const Json* pucks = memberOf(argument, QStringLiteral("pucks"));
        // Structured means a list or an object, and the loops below visit the values of either. A
        // missing member or a plain scalar is refused.
        if (!pucks || !pucks->is_structured())
            return std::unexpected(unreadable());
        Json ordered = Json::array();
        // The outer loop runs over the ranges, which is what sets the order: pucks given as
        // Highlights, Master come out as Master, Highlights. Two pucks of one range are both kept,
        // in the order they arrived.
        for (const char* range : tonal) {
            for (const Json& puck : *pucks) {
                // is_object() has to come first, since value() throws on anything else. A puck
                // without "tonal" yields null, which equals none of the names.
                if (puck.is_object() && puck.value("tonal", Json()) == range)
                    ordered.push_back(puck);
            }
        }
        // Comparing the sizes finds pucks that matched no range: of four pucks with one unknown
        // name only three are collected, and 3 against 4 refuses the board. A range that is absent
        // is not an error, so three known pucks pass as 3 against 3.
        if (ordered.size() != pucks->size())
            return std::unexpected(unreadable());
        return plainList(QStringLiteral("pucks"))(ordered, out);
    };
}

// Every mode's four pucks, {"Color": [...], "Saturation": [...], "Exposure": [...]},
// so the board keeps the modes that are not shown.
Piece boardModes()
{
    return [](const Json& argument, Parameters& out) -> Status {
        const Json* modes = memberOf(argument, u"pucksByMode"_s);
        // The member is optional: without it the piece succeeds and writes no pucksByMode key at
        // all.
        if (!modes)
            return {};
        if (!modes->is_object())
            return std::unexpected(unreadable());
        CodableValue::Object stored;
        // Only these names are looked up, so other keys in the object are ignored. A mode that is
        // absent is skipped, and an argument holding just "Color" stores an object with that one
        // list.
        for (const char* mode : {"Color", "Saturation", "Exposure"}) {
            const auto it = modes->find(mode);
            if (it == modes->end())
                continue;
            if (!it->is_array())
                return std::unexpected(unreadable());
            // Called for its error alone, so that the reason it gives reaches the user instead of
            // the general unreadable text used for a failed conversion below.
            if (const auto bytes = encoded(*it); !bytes)
                return std::unexpected(bytes.error());
            std::optional<CodableValue> list = PanelApply::plainValueList(*it);
            // A list that cannot be converted refuses the whole argument rather than leaving its
            // mode out, which would look the same as a mode the panel never sent.
            if (!list)
                return std::unexpected(unreadable());
            stored.insert(QString::fromLatin1(mode), std::move(*list));
        }
        // Written once, after the loop, so a bad mode leaves none of the other modes behind in
        // out.
        out.insert(u"pucksByMode"_s, CodableValue(std::move(stored)));
        return {};
    };
}

// One list of {x, y} per channel the adjustment holds, under "curve_" + the label.
Piece curveChannels()
{
    return [](const Json& argument, Parameters& out) -> Status {
        static const QStringList channels{u"Luma"_s, u"R"_s, u"G"_s, u"B"_s};
        // The loop below calls key(), which throws on iterators of anything but an object.
        if (!argument.is_object())
            return std::unexpected(unreadable());
        // All names and types are checked before a channel is written. The writing loop only looks
        // up the known channels, so without this pass a key such as "Alpha" would vanish without
        // an error.
        for (auto it = argument.begin(); it != argument.end(); ++it) {
            if (!channels.contains(QString::fromStdString(it.key())) || !it.value().is_array())
                return std::unexpected(unreadable());
        }
        if (const auto bytes = encoded(argument); !bytes)
            return std::unexpected(bytes.error());
        // A channel that is absent gets no key, while one with an empty list gets an empty list.
        // An argument with only "R" and the points (0, 0) and (1, 1) writes curve_R with two
        // entries and nothing else.
        for (const QString& channel : channels) {
            const Json* points = memberOf(argument, channel);
            if (!points)
                continue;
            CodableValue::Array list;
            for (const Json& point : *points) {
                // Both coordinates must be numbers; integers are accepted and stored as doubles.
                // The null default turns a missing coordinate into a refusal instead of an
                // exception.
                if (!point.is_object() || !point.value("x", Json()).is_number()
                    || !point.value("y", Json()).is_number())
                    return std::unexpected(unreadable());
                // Each point is rebuilt from x and y alone, so further members the panel may keep
                // on it are not stored.
                list.append(CodableValue(CodableValue::Object{{u"x"_s, CodableValue(point["x"].get<double>())},
                                                              {u"y"_s, CodableValue(point["y"].get<double>())}}));
            }
            out.insert(u"curve_"_s + channel, CodableValue(std::move(list)));
        }
        return {};
    };
}

// Flattens three wheels of three fields into nine numbers. The member "shadows.saturation" is
// stored as "shadows_sat", so the stored names are shorter than the panel's for that field. The
// first number that cannot be read ends the piece with its error.
Piece wheels()
{
    return [](const Json& argument, Parameters& out) -> Status {
        for (const char* wheel : {"shadows", "midtones", "highlights"}) {
            const QString name = QString::fromLatin1(wheel);
            // Only the first pair names its type; the list's element type is deduced from it, and
            // the bare braces after it convert to that type.
            for (const auto& [key, field] :
                 {std::pair{"_hue", "hue"}, {"_sat", "saturation"}, {"_brightness", "brightness"}}) {
                if (Status done = number(name + QLatin1String(key), name + u'.' + QLatin1String(field))(argument, out);
                    !done)
                    return done;
            }
        }
        return {};
    };
}

// The approved targets, given as their list or as {"targets": [...], "boxes": [...],
// "inpaintMethod": ..., "featherRadius": ...}: the count and descriptions, and what
// a renderer of the removal needs besides (where each region lies, how to fill it).
EffectWriterRow::Build removalTargets()
{
    // The count and descriptions are always asked for, while boxes, method and feather radius are
    // wrapped in ifPresent because a bare list of targets carries none of them. The boxes are
    // stored under another name, targetBoxes.
    const EffectWriterRow::Build build =
        of({count(u"targetCount"_s, u"targets"_s),
            joined(u"targetDescriptions"_s, u"targets"_s, u"regionDescription"_s, u", "_s),
            ifPresent(u"boxes"_s, plainList(u"targetBoxes"_s, u"boxes"_s)),
            ifPresent(u"inpaintMethod"_s, text(u"inpaintMethod"_s, u"inpaintMethod"_s)),
            ifPresent(u"featherRadius"_s, number(u"featherRadius"_s, u"featherRadius"_s))});
    // The build is captured by value because the returned function outlives this call.
    return [build](const Json& argument) {
        // A bare list is wrapped so that the same pieces serve both forms: two targets [a, b]
        // become {"targets": [a, b]}. The inner pair starts with a string, which makes the braces
        // an object and not a nested list.
        if (argument.is_array())
            return build(Json{{"targets", argument}});
        return build(argument);
    };
}

// "Key(0.80),Fill(0.50)": each light's name and intensity with two decimals.
Piece lightList()
{
    return [](const Json& argument, Parameters& out) -> Status {
        const Json* lights = memberOf(argument, u"lights"_s);
        if (!lights || !lights->is_array())
            return std::unexpected(unreadable());
        // Tests the whole list, so members of a light that never reach the text can still cause a
        // refusal.
        if (const auto bytes = encoded(*lights); !bytes)
            return std::unexpected(bytes.error());
        QStringList entries;
        for (const Json& light : *lights) {
            // The intensity is required, the name is not: a nameless light of 0.8 gives "(0.80)".
            if (!light.is_object() || !light.value("intensity", Json()).is_number())
                return std::unexpected(unreadable());
            // QString::number() uses a decimal point whatever the user's locale, which keeps the
            // comma free as the separator between entries.
            entries.append(fromStd(light.value("name", Json())) + u'('
                           + QString::number(light["intensity"].get<double>(), 'f', 2) + u')');
        }
        out.insert(u"lights"_s, CodableValue(entries.join(u',')));
        return {};
    };
}

// Each shift of the auto-colour result times the strength.
Piece scaledShifts()
{
    return [](const Json& argument, Parameters& out) -> Status {
        // The strength goes into a scratch set first, because it is needed as a factor before
        // anything is written to out. A failure here leaves out untouched.
        Parameters strength;
        if (Status done = number(u"strength"_s, u"strength"_s)(argument, strength); !done)
            return done;
        // The dereference relies on number() having just succeeded and stored a number under this
        // name; keep it behind the check above.
        const double s = *strength.value(u"strength"_s).asDouble();
        // Every shift is required and is read from below "result" in the argument. With a strength
        // of 0.5, an exposureShift of 0.4 is stored as 0.2.
        for (const char* key : {"exposureShift", "temperatureShift", "tintShift", "contrastBoost", "saturationBoost"}) {
            const QString name = QString::fromLatin1(key);
            // A scratch set again, so the unscaled value never lands in out under the name of the
            // scaled one.
            Parameters one;
            if (Status done = number(name, u"result."_s + name)(argument, one); !done)
                return done;
            out.insert(name, CodableValue(s * *one.value(name).asDouble()));
        }
        // Kept beside shifts that already include it. Code reading the effect must not multiply
        // again, or the 0.2 of the example above would shrink to 0.1.
        out.insert(u"strength"_s, CodableValue(s));
        return {};
    };
}

} // namespace

// In the pieces the first name is the stored key and the second the member of the argument, as
// with "presetName" read from "name". ifPresent is the exception: its first name is the argument's
// member, so colorize tests "saturationStrength" and stores "saturation". That row also uses
// "hints" for the joined ids and "colorHints" for the full list.
QList<EffectWriterRow> colourRows()
{
    // Designated initializers must follow the order in which EffectWriterRow declares its fields,
    // so a field added to a row has to go in that place. Fields a row leaves out keep their
    // defaults; advancedColor, for one, sets no message.
    return {
        Row{.name = u"lut"_s,
            .showFlag = u"showLUTBrowserPanel"_s,
            .effectType = QString(EffectTypeName::colorGrade),
            .parameters = of({text(u"lutID"_s, u"lutID"_s), text(u"lutName"_s, u"lutName"_s),
                              ifPresent(u"lutStrength"_s, number(u"lutStrength"_s, u"lutStrength"_s))}),
            .placement = Row::Placement::upsert,
            .idPrefix = u"color_grade_"_s,
            .undoName = [](const Json& a) -> QString { return u"Apply LUT: "_s + textIn(a, u"lutName"_s); },
            .message = [](const Json& a) -> QString { return u"LUT '"_s + textIn(a, u"lutName"_s) + u"' applied."_s; }},
        Row{.name = u"colorBoard"_s,
            .showFlag = u"showColorBoardPanel"_s,
            .effectType = EffectTypeName::colorBoard,
            // Every mode's pucks stay on the clip, so the board opens where it was left.
            .parameters = of({boardPucks(), text(u"mode"_s, u"mode"_s), boardModes()}),
            .placement = Row::Placement::upsert,
            .idPrefix = u"color_board_"_s,
            .undoName = says(u"Color Board"_s),
            .message = [](const Json& a) -> QString {
                return u"Color Board applied ("_s + textIn(a, u"mode"_s) + u")."_s;
            },
            .close = Row::Close::keepOpen},
        Row{.name = u"colorWheels"_s,
            .showFlag = u"showColorWheelsPanel"_s,
            .effectType = EffectTypeName::colorWheels,
            .parameters = of({wheels()}),
            .placement = Row::Placement::upsertWhole,
            .idPrefix = u"color_wheels_"_s,
            .undoName = says(u"Color Wheels"_s),
            .message = says(u"Color Wheels applied."_s),
            .close = Row::Close::keepOpen},
        Row{.name = u"colorCurves"_s,
            .showFlag = u"showColorCurvesPanel"_s,
            .effectType = EffectTypeName::colorCurves,
            .parameters = of({curveChannels()}),
            .placement = Row::Placement::upsertWhole,
            .idPrefix = u"color_curves_"_s,
            .undoName = says(u"Color Curves"_s),
            .message = says(u"Color Curves applied."_s)},
        Row{.name = u"objectRemover"_s,
            .showFlag = u"showAIObjectRemoverPanel"_s,
            .effectType = EffectTypeName::aiObjectRemoval,
            .parameters = removalTargets(),
            .placement = Row::Placement::append,
            .undoName = says(u"AI Object Removal"_s),
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                // Tells the two argument forms apart as removalTargets() does. The wrapped copy
                // made there is local to the build, so the message has to handle a bare list
                // itself.
                const qsizetype n = a.is_array() ? lengthOf(a) : lengthOf(a, u"targets"_s);
                return u"Object removal applied to "_s + QString::number(n) + u" region(s)."_s;
            },
            .close = Row::Close::afterCommit},
        Row{.name = u"verticalReframe"_s,
            .showFlag = u"showVerticalReframePanel"_s,
            .effectType = EffectTypeName::verticalReframe,
            .parameters = of({jsonText(u"settingsJSON"_s), text(u"aspect"_s, u"aspect"_s),
                              number(u"horizontalBias"_s, u"horizontalBias"_s)}),
            .undoName = says(u"Vertical Reframe"_s),
            .message = [](const Json& a) -> QString {
                return u"Reframe '"_s + textIn(a, u"aspect"_s) + u"' applied."_s;
            },
            .close = Row::Close::keepOpen,
            .coalesces = true},
        Row{.name = u"portraitBlur"_s,
            .showFlag = u"showAIPortraitBlurPanel"_s,
            .effectType = EffectTypeName::aiPortraitBlur,
            .parameters =
                of({jsonText(u"configJSON"_s), number(u"blurRadius"_s, u"blurRadius"_s), text(u"style"_s, u"style"_s)}),
            .undoName = says(u"AI Portrait Blur"_s),
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                return u"Portrait blur applied (radius "_s + wholeNumber(numberIn(a, u"blurRadius"_s)) + u"px)."_s;
            },
            .close = Row::Close::afterCommit},
        Row{.name = u"relight"_s,
            .showFlag = u"showAIRelightPanel"_s,
            .effectType = EffectTypeName::aiRelight,
            .parameters =
                of({count(u"lightCount"_s, u"lights"_s), lightList(),
                    number(u"ambientStrength"_s, u"ambientStrength"_s), number(u"contrast"_s, u"contrast"_s)}),
            .undoName = says(u"AI Relight"_s),
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                // Counts the same list that the row's lightCount is taken from.
                const qsizetype n = lengthOf(a, u"lights"_s);
                return u"Relight applied ("_s + QString::number(n) + u" light source"_s + plural(n) + u")."_s;
            },
            .close = Row::Close::afterCommit},
        Row{.name = u"colorize"_s,
            .showFlag = u"showAIColorizePanel"_s,
            .effectType = EffectTypeName::aiColorize,
            .parameters = of({text(u"style"_s, u"style"_s), count(u"hintCount"_s, u"hints"_s),
                              joined(u"hints"_s, u"hints"_s, u"id"_s, u","_s), plainList(u"colorHints"_s, u"hints"_s),
                              ifPresent(u"saturationStrength"_s, number(u"saturation"_s, u"saturationStrength"_s)),
                              ifPresent(u"contrastBoost"_s, number(u"contrast"_s, u"contrastBoost"_s))}),
            .undoName = [](const Json& a) -> QString { return u"AI Colorize: "_s + textIn(a, u"style"_s); },
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                return u"Colorization '"_s + textIn(a, u"style"_s) + u"' applied."_s;
            },
            .close = Row::Close::afterCommit},
        Row{.name = u"colorMatch"_s,
            .showFlag = u"showColorMatchPanel"_s,
            .effectType = EffectTypeName::colorMatch,
            .parameters =
                of({number(u"sourceMeanLuma"_s, u"sourceMeanLuma"_s), number(u"refMeanLuma"_s, u"refMeanLuma"_s),
                    number(u"sourceSaturation"_s, u"sourceSaturation"_s),
                    ifPresent(u"liftAdjust"_s, number(u"liftAdjust"_s, u"liftAdjust"_s)),
                    ifPresent(u"gammaAdjust"_s, number(u"gammaAdjust"_s, u"gammaAdjust"_s)),
                    ifPresent(u"gainAdjust"_s, number(u"gainAdjust"_s, u"gainAdjust"_s)),
                    ifPresent(u"warmthAdjust"_s, number(u"warmthAdjust"_s, u"warmthAdjust"_s)),
                    ifPresent(u"saturationScale"_s, number(u"saturationScale"_s, u"saturationScale"_s))}),
            .undoName = says(u"Color Match"_s),
            .isAIGenerated = true,
            .message = says(u"Color match applied."_s),
            .close = Row::Close::afterCommit},
        Row{.name = u"autoColor"_s,
            .showFlag = u"showAutoColorPanel"_s,
            .effectType = EffectTypeName::autoColor,
            .parameters = of({scaledShifts()}),
            .undoName = says(u"Auto Color"_s),
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                // The strength is a fraction in the argument and a percentage in the text: 0.75
                // reads "75% strength".
                return u"Auto color applied ("_s + wholeNumber(numberIn(a, u"strength"_s) * 100.0) + u"% strength)."_s;
            },
            .close = Row::Close::afterCommit},
        Row{.name = u"advancedColor"_s,
            .showFlag = u"showAdvancedColorPanel"_s,
            .effectType = EffectTypeName::advancedColorGrade,
            .parameters =
                of({sortedJsonText(u"secondaries"_s, u"secondaries"_s), sortedJsonText(u"lutStack"_s, u"lutStack"_s)}),
            .placement = Row::Placement::replaceType,
            .undoName = says(u"Advanced Color"_s),
            .close = Row::Close::keepOpen},
        Row{.name = u"gradePreset"_s,
            .showFlag = u"showColorGradePresetPanel"_s,
            .effectType = EffectTypeName::colorGradePreset,
            .parameters =
                of({jsonText(u"presetJSON"_s), text(u"presetName"_s, u"name"_s), text(u"category"_s, u"category"_s)}),
            .placement = Row::Placement::upsertWhole,
            .idPrefix = u"color_grade_preset_"_s,
            .undoName = [](const Json& a) -> QString { return u"Grade Preset: "_s + textIn(a, u"name"_s); },
            .message = [](const Json& a) -> QString { return u"Preset '"_s + textIn(a, u"name"_s) + u"' applied."_s; },
            .close = Row::Close::keepOpen},
        Row{.name = u"paletteReference"_s,
            .showFlag = u"showColorPaletteExtractorPanel"_s,
            .effectType = EffectTypeName::colorPaletteReference,
            .parameters = of({joined(u"paletteHex"_s, {}, u"hex"_s, u","_s), count(u"swatchCount"_s)}),
            .placement = Row::Placement::append,
            .undoName = says(u"Color Palette Reference"_s),
            .message = says(u"Palette reference applied."_s),
            .close = Row::Close::afterCommit},
        Row{.name = u"broadcastSafe"_s,
            .showFlag = u"showBroadcastSafePanel"_s,
            .effectType = EffectTypeName::broadcastSafe,
            .parameters = of({text(u"standard"_s, u"standard"_s), number(u"maxNits"_s, u"maxNits"_s),
                              ifPresent(u"strength"_s, number(u"strength"_s, u"strength"_s))}),
            .undoName = [](const Json& a) -> QString { return u"Broadcast Safe: "_s + textIn(a, u"standard"_s); },
            .message = says(u"Broadcast safe limiter applied."_s),
            .close = Row::Close::afterCommit},
    };
}

} // namespace oryn::EffectWriterTables
