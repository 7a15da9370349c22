/*
 * Describes, as data, how the results of the video panels become effect entries on clips. A row
 * joins a panel's show flag and effect type to the pieces that turn its JSON result into stored
 * parameters, and to the functions that word the undo step and the message. A piece takes the
 * result and the parameter map, and returns either success or an error text. The pieces defined
 * here serve results that need more than a copied member: animation curves, mosaic cells and
 * masks. Undo names, messages and clip speeds are worked out afresh from the same JSON, not from
 * what was stored, so a change to what a piece accepts must be matched in the row's other
 * functions.
 */
#include "Core/Models/EffectTypeName.h"
#include "Core/Models/TimecodeOverlayConfig.h"
#include "Core/Models/TitleAnimationSettings.h"
#include "Panels/EffectWriterParameters.h"
#include "Panels/EffectWriterTables.h"

#include <nlohmann/json.hpp>

namespace oryn::EffectWriterTables {
namespace {

using namespace EffectWriterParameters;
using namespace EffectWriterTexts;
using namespace Qt::Literals::StringLiterals;
using Row = EffectWriterRow;
using Status = std::expected<void, QString>;

// Names are matched exactly, including case and spaces. A curve for a parameter outside this list
// makes animationCurves() refuse the whole result, so a parameter newly offered by the panel has
// to be added here too.
const QStringList kAnimatableParams{u"Position X"_s, u"Position Y"_s, u"Scale"_s,    u"Rotation"_s,   u"Opacity"_s,
                                    u"Crop Left"_s,  u"Crop Right"_s, u"Crop Top"_s, u"Crop Bottom"_s};
// Checked for every keyframe in the same exact way, and stored as the same text under "interp".
const QStringList kInterpolations{u"Linear"_s, u"Ease"_s, u"Ease In"_s, u"Ease Out"_s, u"Hold"_s, u"Custom Bezier"_s};

// Gives an empty text when the member is absent or is not a text, so callers can test the outcome
// against a list of allowed names without a separate check for presence.
QString textOf(const Json& object, const char* key)
{
    // On a value that is not an object, find() gives end(), so this lookup does not throw for one.
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The animator's curves as {param, enabled, keyframes: [{id, t, v, interp}]}; an
// empty list has nothing to animate and stops without a word.
// A flag handed on only when the panel gives it.
Piece optionalFlag(const QString& key)
{
    // The parameter is stored under the same name that the panel uses for the member.
    return ifPresent(key, flag(key, key));
}

// Checks the whole list while building a copy with shorter member names. One malformed curve or
// keyframe refuses everything, so a partly read animation is never written.
Piece animationCurves()
{
    return [](const Json& argument, Parameters& out) -> Status {
        // The animator hands over the list itself, not an object around it.
        if (!argument.is_array())
            return std::unexpected(unreadable());
        // The empty error text is what makes this stop silent; the refusals around it carry a
        // text.
        if (argument.empty())
            return std::unexpected(QString());
        // The encoded text is thrown away. Encoding is done only for its error, which is passed on
        // before any curve is converted.
        if (const auto bytes = encoded(argument); !bytes)
            return std::unexpected(bytes.error());
        CodableValue::Array curves;
        for (const Json& curve : argument) {
            // The order of the tests matters: value() throws on anything but an object, so
            // is_object() has to come first. The defaults are null, which fails the type test, so
            // an absent member is refused like one of the wrong type. An empty keyframe list
            // passes.
            if (!curve.is_object() || !kAnimatableParams.contains(textOf(curve, "param"))
                || !curve.value("isEnabled", Json()).is_boolean() || !curve.value("keyframes", Json()).is_array())
                return std::unexpected(unreadable());
            CodableValue::Array keyframes;
            // Reading with [] is allowed here only because the test above has shown that the
            // member exists; on a const object a missing key is undefined behaviour.
            for (const Json& key : curve["keyframes"]) {
                // Both numbers must be present, and an absent interpolation reads as an empty
                // text, which is not in the list. The id is not tested.
                if (!key.is_object() || !key.value("normalizedTime", Json()).is_number()
                    || !key.value("value", Json()).is_number()
                    || !kInterpolations.contains(textOf(key, "interpolation")))
                    return std::unexpected(unreadable());
                // A keyframe with normalizedTime 0.5, value 1.2, interpolation "Ease" and no id is
                // stored as t 0.5, v 1.2, interp "Ease" and an empty id. Integers are widened to
                // double.
                keyframes.append(
                    CodableValue(CodableValue::Object{{u"id"_s, CodableValue(textOf(key, "id"))},
                                                      {u"t"_s, CodableValue(key["normalizedTime"].get<double>())},
                                                      {u"v"_s, CodableValue(key["value"].get<double>())},
                                                      {u"interp"_s, CodableValue(textOf(key, "interpolation"))}}));
            }
            // A disabled curve is stored as well, with "enabled" false, so its keyframes are kept.
            curves.append(
                CodableValue(CodableValue::Object{{u"param"_s, CodableValue(textOf(curve, "param"))},
                                                  {u"enabled"_s, CodableValue(curve["isEnabled"].get<bool>())},
                                                  {u"keyframes"_s, CodableValue(std::move(keyframes))}}));
        }
        // Reached only when every curve has passed, so a refusal leaves no "curves" entry behind.
        out.insert(u"curves"_s, CodableValue(std::move(curves)));
        return {};
    };
}

// The layout's cells, either as the list itself or as {cells, cellGap}; the gap
// (points) insets every cell when it is drawn.
Piece mosaicCells()
{
    // Runs ready-made pieces one after the other on the same parameter map, and hands on the first
    // error unchanged.
    return [](const Json& argument, Parameters& out) -> Status {
        // An empty member name stands for the argument itself, so the same calls below serve both
        // shapes of the result.
        const QString member = argument.is_array() ? QString() : u"cells"_s;
        if (Status done = jsonText(u"cellsJSON"_s, member)(argument, out); !done)
            return done;
        // The count is taken from the same member as the JSON text, which keeps "cellCount" in
        // step with "cellsJSON".
        if (Status done = count(u"cellCount"_s, member)(argument, out); !done)
            return done;
        // A bare list has no place for a gap, and an object may leave it out. In both cases no
        // "cellGap" parameter is written, rather than one of 0.
        if (member.isEmpty() || !memberOf(argument, u"cellGap"_s))
            return {};
        return number(u"cellGap"_s, u"cellGap"_s)(argument, out);
    };
}

// A mask member that is neither text, number nor flag is kept as its JSON text.
std::optional<CodableValue> maskForm(const Json& mask)
{
    // Encoding the whole mask first settles whether it can be stored at all; the loop below counts
    // on that. No value means that the mask is to be left out, not that the apply has failed.
    if (!mask.is_object() || !encoded(mask))
        return std::nullopt;
    CodableValue::Object object;
    // Every member is carried over under its own name, so members unknown to this code are kept
    // too.
    for (auto it = mask.begin(); it != mask.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const Json& value = it.value();
        if (value.is_string())
            object.insert(key, CodableValue(QString::fromStdString(value.get<std::string>())));
        else if (value.is_boolean())
            object.insert(key, CodableValue(value.get<bool>() ? 1.0 : 0.0));
        else if (value.is_number())
            object.insert(key, CodableValue(value.get<double>()));
        else
            object.insert(key, CodableValue(QString::fromUtf8(*encoded(value))));
    }
    // An empty object is still a mask and gives an empty entry, not a missing one.
    return CodableValue(std::move(object));
}

// The masks handed in: the list itself, or the panel's object of the list and the
// mode that combines them.
const Json& maskList(const Json& argument)
{
    // Static because the function returns a reference, which must outlive the call. Being null, it
    // fails the is_array() test in masks(), so an object without "masks" is refused as unreadable.
    static const Json none;
    if (argument.is_object()) {
        // The reference returned points into the argument, so it may be used only while the
        // argument lives.
        const auto it = argument.find("masks");
        return it == argument.end() ? none : *it;
    }
    // Anything that is not an object is passed through untested; callers check for a list
    // themselves.
    return argument;
}

// Counts with maskForm(), the same test that masks() uses to keep or drop a mask. The message
// therefore agrees with what was stored, as long as both go on using it.
qsizetype convertibleMasks(const Json& masks)
{
    // Stays 0 for a value that is not a list.
    qsizetype n = 0;
    if (masks.is_array()) {
        for (const Json& mask : masks)
            n += maskForm(mask) ? 1 : 0;
    }
    return n;
}

// Masks that cannot be stored (a value that is not a number) are left out and
// the message says how many of those handed in were applied; an empty list, or
// one none of whose masks can be stored, writes nothing.
Piece masks()
{
    return [](const Json& argument, Parameters& out) -> Status {
        // Bound by reference to avoid copying the masks; it points into the argument, or to the
        // static null.
        const Json& masks = maskList(argument);
        if (!masks.is_array())
            return std::unexpected(unreadable());
        // Unlike the animator's empty list, this stop has a text to show. It also lets the later
        // test for an empty outcome mean that every mask was dropped.
        if (masks.empty())
            return std::unexpected(u"No enabled masks to apply."_s);
        CodableValue::Array list;
        qsizetype bytes = 0;
        for (const Json& mask : masks) {
            // A mask without a storable form is passed over, and the loop goes on with the next.
            if (std::optional<CodableValue> form = maskForm(mask)) {
                // The size counted is that of the mask's JSON text, not of the converted form.
                // Dereferencing without a test relies on maskForm() having encoded this same mask
                // already.
                bytes += encoded(mask)->size();
                list.append(std::move(*form));
            }
        }
        // The limit holds for the kept masks together, so several masks that are each small enough
        // can still be refused as a group. Dropped masks do not count towards it.
        if (bytes > kMaxJsonBytes)
            return std::unexpected(tooLarge());
        // There was at least one mask, so an empty list here means that none could be stored.
        if (list.isEmpty())
            return std::unexpected(notANumber());
        out.insert(u"masks"_s, CodableValue(std::move(list)));
        // How the masks combine, beside them, when the panel says.
        if (argument.is_object()) {
            // Only the object shape can carry a mode; for a bare list the parameter is not
            // written.
            const auto mode = argument.find("maskCompositeMode");
            if (mode != argument.end() && mode->is_string()) {
                const QString text = QString::fromStdString(mode->get<std::string>());
                // A mode outside these four is ignored, and the masks are still written.
                if (QStringList{u"Add"_s, u"Intersect"_s, u"Subtract"_s, u"Difference"_s}.contains(text))
                    out.insert(u"maskCompositeMode"_s, CodableValue(text));
            }
        }
        return {};
    };
}

// QString::number() uses the C locale, so the separator is a point whatever the user's settings:
// 1.5 gives "1.50".
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

QList<EffectWriterRow> videoRows()
{
    // Makes a text function that puts the length of a list between two fixed texts. With no member
    // name, the result itself is the list.
    const auto counted = [](const QString& before, const QString& after, const QString& member = {}) {
        // The capture must be by copy: the returned function is kept in the row and called long
        // after these parameters are gone.
        return [=](const Json& a) -> QString { return before + QString::number(lengthOf(a, member)) + after; };
    };
    // Designated initialisers must follow the order in which EffectWriterRow declares its members,
    // so a new entry goes in at its declared place. A member that a row leaves out, such as the
    // target or placement, takes the default given by the struct.
    return {
        Row{.name = u"motionTemplate"_s,
            .showFlag = u"showMotionTemplatesPanel"_s,
            .effectType = EffectTypeName::motionTemplate,
            .parameters = of({text(u"templateID"_s, u"id"_s), text(u"templateName"_s, u"name"_s),
                              text(u"category"_s, u"category"_s)}),
            .placement = Row::Placement::append,
            .undoName = [](const Json& a) -> QString { return u"Apply Template: "_s + textIn(a, u"name"_s); },
            .close = Row::Close::keepOpen},
        Row{.name = u"masks"_s,
            .showFlag = u"showEffectMaskPanel"_s,
            .effectType = QString(EffectTypeName::colorGrade),
            .parameters = ofEach({masks()}),
            .placement = Row::Placement::upsert,
            .idPrefix = u"color_grade_"_s,
            .undoName = says(u"Apply Effect Masks"_s),
            .message = [](const Json& a) -> QString {
                // Goes through maskList() because the panel may hand over either the list or the
                // object around it; taking the length of the argument directly would miscount the
                // object.
                const qsizetype n = lengthOf(maskList(a));
                const qsizetype applied = convertibleMasks(maskList(a));
                // With three masks of which one cannot be stored, n is 3 and applied is 2, so the
                // message reads "2 of 3 masks applied to clip."
                if (applied == n)
                    return QString::number(n) + u" mask(s) applied to clip."_s;
                return QString::number(applied) + u" of "_s + QString::number(n) + u" masks applied to clip."_s;
            }},
        Row{.name = u"videoScaler"_s,
            .showFlag = u"showVideoScalerPanel"_s,
            .effectType = QString(EffectTypeName::spatialConform),
            .target = Row::Target::inspectorClipAloud,
            .parameters = of({plainObject(u"config"_s, {}, {})}),
            .placement = Row::Placement::upsert,
            .idPrefix = u"spatial_"_s,
            .undoName = says(u"Video Scaler"_s),
            .message = [](const Json& a) -> QString {
                return u"Spatial conform applied ("_s + textIn(a, u"conformMode"_s) + u")."_s;
            }},
        Row{.name = u"keyframeAnimation"_s,
            .showFlag = u"showKeyframeEditor"_s,
            .effectType = EffectTypeName::videoAnimation,
            .parameters = of({animationCurves()}),
            .placement = Row::Placement::upsert,
            .idPrefix = u"anim_"_s,
            .undoName = says(u"Keyframe Animation"_s),
            .message = counted(u"Animation keyframes applied ("_s, u" param(s))."_s)},
        Row{.name = u"chromaKey"_s,
            .showFlag = u"showChromaKeyPanel"_s,
            .effectType = QString(EffectTypeName::chromaKey),
            .parameters = of({plain()}),
            .idPrefix = u"chroma_key_"_s,
            .undoName = says(u"Chroma Key"_s),
            .message = says(u"Chroma Key applied."_s),
            .coalesces = true},
        Row{.name = u"stabilization"_s,
            .showFlag = u"showStabilizationPanel"_s,
            .effectType = EffectTypeName::stabilization,
            .parameters = of({plain()}),
            .idPrefix = u"stabilization_"_s,
            .undoName = says(u"Stabilization"_s),
            .message = says(u"Stabilization settings applied."_s),
            .close = Row::Close::keepOpen,
            .coalesces = true},
        Row{.name = u"filmGrain"_s,
            .showFlag = u"showFilmGrainPanel"_s,
            .effectType = EffectTypeName::filmGrain,
            .parameters = of({plain()}),
            .placement = Row::Placement::replaceType,
            .undoName = says(u"Apply Film Grain"_s),
            .message = says(u"Film grain applied."_s),
            .close = Row::Close::keepOpen,
            .coalesces = true},
        Row{.name = u"rollingShutter"_s,
            .showFlag = u"showRollingShutterPanel"_s,
            .effectType = EffectTypeName::rollingShutter,
            .parameters = of({plain()}),
            .placement = Row::Placement::replaceType,
            .undoName = says(u"Rolling Shutter Correction"_s),
            .message = says(u"Rolling shutter correction applied."_s)},
        Row{.name = u"objectTracking"_s,
            .showFlag = u"showObjectTrackerPanel"_s,
            .effectType = EffectTypeName::objectTracking,
            .parameters = of({jsonText(u"tracking_targets"_s)}),
            .placement = Row::Placement::replaceType,
            .undoName = says(u"Apply Object Tracking"_s),
            .isAIGenerated = true,
            .message = counted(u"Object tracking applied to "_s, u" target(s)."_s),
            .marksClipAIGenerated = true},
        Row{.name = u"timecodeOverlay"_s,
            .showFlag = u"showTimecodeGenPanel"_s,
            .effectType = EffectTypeName::timecodeOverlay,
            .target = Row::Target::inspectorClipAloud,
            .parameters = of({decodesAs<TimecodeOverlayConfig>(), plain()}),
            .undoName = says(u"Timecode Generator Overlay"_s),
            .message = says(u"Timecode overlay applied."_s),
            .close = Row::Close::afterCommit},
        Row{.name = u"timelapse"_s,
            .showFlag = u"showTimelapsePanel"_s,
            .effectType = EffectTypeName::timelapse,
            .parameters = of({plain()}),
            .undoName = says(u"Timelapse"_s),
            .message = says(u"Timelapse applied."_s),
            .close = Row::Close::afterCommit,
            .clipSpeed =
                [](const Json& a) {
                    // The reverse mode plays the clip backwards in the same step.
                    return Row::ClipSpeed{numberIn(a, u"speedMultiplier"_s),
                                          std::optional(textIn(a, u"mode"_s) == u"Reverse Timelapse"_s)};
                }},
        Row{.name = u"skyReplacement"_s,
            .showFlag = u"showSkyReplacementPanel"_s,
            .effectType = EffectTypeName::skyReplacement,
            .parameters =
                of({text(u"preset"_s, u"preset.id"_s), text(u"presetName"_s, u"preset.name"_s),
                    number(u"intensity"_s, u"intensity"_s), number(u"blendOpacity"_s, u"blendOpacity"_s),
                    ifPresent(u"reflection"_s, number(u"reflection"_s, u"reflection"_s)), optionalFlag(u"depthFade"_s),
                    ifPresent(u"saturation"_s, number(u"saturation"_s, u"saturation"_s)),
                    ifPresent(u"hueShift"_s, number(u"hueShift"_s, u"hueShift"_s))}),
            .undoName = [](const Json& a) -> QString { return u"Sky Replacement: "_s + textIn(a, u"preset.name"_s); },
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                return u"Sky '"_s + textIn(a, u"preset.name"_s) + u"' applied."_s;
            },
            .close = Row::Close::afterCommit},
        Row{.name = u"mosaicLayout"_s,
            .showFlag = u"showMosaicLayoutPanel"_s,
            .effectType = EffectTypeName::mosaicLayout,
            .target = Row::Target::firstStorylineClip,
            .parameters = of({mosaicCells()}),
            .placement = Row::Placement::append,
            .undoName = says(u"Mosaic Layout"_s),
            .message = [](const Json& a) -> QString {
                // Accepts the same two shapes as mosaicCells(), and the two have to change
                // together.
                const qsizetype n = a.is_array() ? lengthOf(a) : lengthOf(a, u"cells"_s);
                return u"Mosaic layout applied ("_s + QString::number(n) + u" cells)."_s;
            },
            .close = Row::Close::afterCommit},
        Row{.name = u"videoDenoise"_s,
            .showFlag = u"showVideoDenoisePanel"_s,
            .effectType = EffectTypeName::videoDenoise,
            .parameters = of({jsonText(u"settingsJSON"_s), number(u"lumaAmount"_s, u"lumaAmount"_s),
                              number(u"chromaAmount"_s, u"chromaAmount"_s)}),
            .undoName = says(u"Video Denoise"_s),
            .message = [](const Json& a) -> QString {
                // The amounts are scaled by 100 and then cut, not rounded: 0.256 becomes 25.6 and
                // is shown as 25%.
                return u"Denoise applied (L:"_s + wholeNumber(numberIn(a, u"lumaAmount"_s) * 100.0) + u"% C:"_s
                    + wholeNumber(numberIn(a, u"chromaAmount"_s) * 100.0) + u"%)."_s;
            },
            .close = Row::Close::keepOpen,
            .coalesces = true},
        Row{.name = u"speedRamp"_s,
            .showFlag = u"showClipSpeedRampPanel"_s,
            .effectType = EffectTypeName::speedRamp,
            .parameters = of({text(u"mode"_s, u"mode"_s), flag(u"preservePitch"_s, u"preservePitch"_s),
                              count(u"pointCount"_s, u"points"_s), jsonText(u"pointsJSON"_s, u"points"_s)}),
            .undoName = [](const Json& a) -> QString { return u"Speed Ramp ("_s + textIn(a, u"mode"_s) + u")"_s; },
            .message = [](const Json& a) -> QString {
                const qsizetype n = lengthOf(a, u"points"_s);
                // One point in the mode "Constant Speed" gives "Speed ramp applied (Constant
                // Speed, 1 point)."; zero points take the plural "s".
                return u"Speed ramp applied ("_s + textIn(a, u"mode"_s) + u", "_s + QString::number(n) + u" point"_s
                    + plural(n) + u")."_s;
            },
            .close = Row::Close::afterCommit,
            // In constant mode the constant speed is the clip's speed, set in the same step.
            .clipSpeed = [](const Json& a) -> std::optional<Row::ClipSpeed> {
                // The pointer is null when the member is absent, so the test below checks it
                // before looking at the type.
                const Json* speed = memberOf(a, u"constantSpeed"_s);
                if (textIn(a, u"mode"_s) != u"Constant Speed"_s || !speed || !speed->is_number())
                    return std::nullopt;
                // The second member stays unset because a ramp says nothing about direction,
                // whereas the timelapse row gives true or false in every mode.
                return Row::ClipSpeed{speed->get<double>(), std::nullopt};
            }},
        Row{.name = u"titleAnimation"_s,
            .showFlag = u"showTitleAnimationsPanel"_s,
            .effectType = EffectTypeName::titleAnimation,
            .parameters = of({decodesAs<TitleAnimationSettings>(), jsonText(u"settingsJSON"_s),
                              text(u"presetID"_s, u"presetID"_s), number(u"duration"_s, u"duration"_s),
                              text(u"easing"_s, u"easing"_s)}),
            .undoName = [](const Json& a) -> QString { return u"Title Animation: "_s + textIn(a, u"presetID"_s); },
            .message = says(u"Title animation applied."_s),
            .close = Row::Close::afterCommit},
        Row{.name = u"customMotion"_s,
            .showFlag = u"showCustomMotionPanel"_s,
            .effectType = EffectTypeName::customMotion,
            .parameters = of({jsonText(u"nodesJSON"_s, u"nodes"_s), flag(u"loop"_s, u"loop"_s),
                              number(u"loopCount"_s, u"loopCount"_s), optionalFlag(u"reverseOnLoop"_s),
                              optionalFlag(u"rotateToPath"_s), optionalFlag(u"smoothPath"_s)}),
            .undoName = counted(u"Custom Motion ("_s, u" nodes)"_s, u"nodes"_s),
            .message = says(u"Custom motion applied."_s),
            .close = Row::Close::afterCommit},
        Row{.name = u"videoRetime"_s,
            .showFlag = u"showVideoRetimingPanel"_s,
            .effectType = EffectTypeName::videoRetime,
            .parameters =
                of({jsonText(u"settingsJSON"_s), number(u"speed"_s, u"speed"_s), flag(u"reversed"_s, u"reversed"_s)}),
            .undoName = [](const Json& a) -> QString {
                // A speed of 2 gives "Retime: 2.00×".
                return u"Retime: "_s + twoDecimals(numberIn(a, u"speed"_s)) + u"×"_s;
            },
            .message = [](const Json& a) -> QString {
                return u"Retime "_s + twoDecimals(numberIn(a, u"speed"_s)) + u"× applied."_s;
            },
            // The panel commits on every change and stays open.
            .close = Row::Close::keepOpen,
            .coalesces = true,
            .clipSpeed =
                [](const Json& a) {
                    // A "reversed" that is absent or not a flag leaves the direction unset instead
                    // of turning it into false.
                    const Json* reversed = memberOf(a, u"reversed"_s);
                    // The "Freeze Frame" preset (speed 0) holds the first frame.
                    return Row::ClipSpeed{
                        numberIn(a, u"speed"_s),
                        reversed && reversed->is_boolean() ? std::optional(reversed->get<bool>()) : std::nullopt, true};
                }},
    };
}

} // namespace oryn::EffectWriterTables
