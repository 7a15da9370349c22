/*
 * Builds the timelines behind the effect commands: each constructor works out the edited timeline
 * in full and hands it, with the original and a display name, to TimelineSnapshotCommand. Edits of
 * one clip go through withClip, those of a set of clips through a loop over the ids. Grade, curve,
 * equaliser and audio clean-up values are written into one effect per clip and type, which
 * DedicatedEffect finds or creates. That effect is shared, so each writer touches only its own
 * keys.
 */
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/AddKeyframeCommand.h"
#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Engine/Timeline/PasteEffectsCommand.h"
#include "Core/Engine/Timeline/RemoveAllEffectsCommand.h"
#include "Core/Engine/Timeline/RemoveEffectCommand.h"
#include "Core/Engine/Timeline/SetAudioEQCommand.h"
#include "Core/Engine/Timeline/SetAudioEnhanceCommand.h"
#include "Core/Engine/Timeline/SetColorCurveCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/SetEffectEnabledCommand.h"
#include "Core/Engine/Timeline/SetHSLCurveCommand.h"
#include "Core/Engine/Timeline/ToggleAllEffectsCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <utility>

namespace oryn {

// Undoable edits of clip effect stacks. Only `effects` of the found clips
// changes; the timeline length never does.

namespace {

// The timeline is taken by value and the copy is edited, so the caller's timeline stays as it was
// and can still serve as the state before the edit.
template <class Update>
Timeline withClip(Timeline timeline, const QString& clipID, Update&& update)
{
    mutateClip(timeline, clipID, std::forward<Update>(update));
    return timeline;
}

// The first effect of the clip with the id, or null.
Effect* effectWithId(Clip& clip, const QString& effectID)
{
    const auto& effects = std::as_const(clip.details().effects);
    // The search reads through const access and asks for editDetails only on a match, so a miss
    // requests no write access. The position is carried over as an index because the const
    // iterator cannot give a writable effect.
    const auto it = std::find_if(effects.begin(), effects.end(), [&](const Effect& e) { return e.id == effectID; });
    return it == effects.end() ? nullptr : &clip.editDetails().effects[it - effects.begin()];
}

using Parameters = QList<std::pair<QString, CodableValue>>;

// Writes only the listed keys and leaves the others alone. This lets the seven grade values,
// "curves" and "hsl_curves" live in the same effect without wiping one another.
void writeDedicated(Clip& clip, EffectType type, const QString& idPrefix, const Parameters& parameters)
{
    Effect& effect = DedicatedEffect::findOrAdd(clip, type, idPrefix);
    for (const auto& [key, value] : parameters)
        effect.parameters.insert(key, value);
}

// The timeline form of writeDedicated, for commands that change a single clip.
Timeline withDedicated(const Timeline& timeline, const QString& clipID, EffectType type, const QString& idPrefix,
                       const Parameters& parameters)
{
    return withClip(timeline, clipID, [&](Clip& clip) { writeDedicated(clip, type, idPrefix, parameters); });
}

// A map entry's value for std::map-like and Qt-like maps alike.
template <class Map, class Key>
auto pointsFor(const Map& curves, const Key& key)
{
    using Points = std::decay_t<decltype(std::declval<typename Map::mapped_type>())>;
    const auto it = curves.find(key);
    // A kind the map lacks counts as a curve without points, not as an error.
    if (it == curves.end())
        return Points{};
    // Iterators of std::map-like containers hold a pair with `second`, while Qt's give the value
    // itself when dereferenced; the test picks the form that compiles.
    if constexpr (requires { it->second; })
        return Points(it->second);
    else
        return Points(*it);
}

// {"<name>": [{"x": .., "y": ..}, ...], ...} with every curve kind present.
template <class Map, class Kind, size_t N>
CodableValue curvesObject(const Map& curves, const std::array<std::pair<Kind, const char16_t*>, N>& kinds)
{
    // The loop runs over the table of kinds and not over the map, so a kind without points is
    // written as an empty array. With points for red alone, "R" holds them and "Luma", "G" and "B"
    // are empty. An earlier curve is thereby cleared when the object replaces the stored one.
    CodableValue::Object object;
    for (const auto& [kind, name] : kinds) {
        CodableValue::Array points;
        for (const auto& point : pointsFor(curves, kind)) {
            CodableValue::Object xy;
            xy.insert(QStringLiteral("x"), CodableValue(point.x));
            xy.insert(QStringLiteral("y"), CodableValue(point.y));
            points.append(CodableValue(std::move(xy)));
        }
        object.insert(QString::fromUtf16(name), CodableValue(std::move(points)));
    }
    return CodableValue(std::move(object));
}

// The names become keys in the effect's stored parameters. Changing one here would leave curves
// already stored under the old key. A channel missing from this table would not be written at all.
constexpr std::array<std::pair<CurveChannel, const char16_t*>, 4> kCurveChannels{{
    {CurveChannel::luma, u"Luma"},
    {CurveChannel::red, u"R"},
    {CurveChannel::green, u"G"},
    {CurveChannel::blue, u"B"},
}};

// Stored keys as well, written under "hsl_curves"; the same care applies to renaming them.
constexpr std::array<std::pair<HSLCurveType, const char16_t*>, 6> kHslCurves{{
    {HSLCurveType::hueVsHue, u"H vs H"},
    {HSLCurveType::hueVsSat, u"H vs S"},
    {HSLCurveType::hueVsLuma, u"H vs L"},
    {HSLCurveType::lumaVsSat, u"L vs S"},
    {HSLCurveType::satVsSat, u"S vs S"},
    {HSLCurveType::orangeVsSat, u"O vs S"},
}};

// The grade command and both curve commands use this type and prefix, so they all end up in the
// same effect of a clip.
constexpr EffectType kColorGrade = EffectTypeName::colorGrade;
const QString kColorGradePrefix = kColorGrade.name() + u'_';

QString clipCount(qsizetype count)
{
    return CountText::of(count, u"clip");
}

// The types a paste replaces on its targets; effects of other types stay in place there.
bool isColorType(EffectType type)
{
    return type == kColorGrade || type == EffectTypeName::lut || type == EffectTypeName::aiColor;
}

// Gives each target the source effects. Its colour effects are removed first, even when the source
// list is empty, and the copies then go to the end of the stack, after whatever the clip kept.
// Source effects of every type are copied, not just colour ones.
Timeline effectsPasted(Timeline timeline, const QList<Effect>& sourceEffects, const QSet<QString>& targets)
{
    for (const QString& id : targets)
        mutateClip(timeline, id, [&](Clip& clip) {
            clip.editDetails().effects.removeIf([](const Effect& e) { return isColorType(e.type); });
            for (const Effect& source : sourceEffects) {
                // The source is read again for the next target, so each clip gets its own copy,
                // with parameters, keyframes and enabled state carried over.
                Effect copy = source;
                // The id is rebuilt for the target clip: a grade pasted onto clip c1 becomes
                // color_grade_c1, the same id findOrAdd would build from kColorGradePrefix.
                copy.id = source.type.name() + QLatin1Char('_') + clip.id;
                clip.editDetails().effects.append(std::move(copy));
            }
        });
    return timeline;
}

// Empties the whole stack of each clip, dedicated grade and audio effects included.
Timeline effectsCleared(Timeline timeline, const QSet<QString>& clipIDs)
{
    for (const QString& id : clipIDs)
        mutateClip(timeline, id, [](Clip& clip) { clip.editDetails().effects.clear(); });
    return timeline;
}

// Enables when some effect is off or no clip has the id; otherwise disables.
bool togglingEnables(const Timeline& timeline, const QString& clipID)
{
    // With one effect on and one off the answer is to enable; only when all are on does it
    // disable. An empty stack also gives disable, which then changes nothing.
    const Clip* clip = findClip(timeline, clipID);
    return !clip || std::any_of(clip->details().effects.cbegin(), clip->details().effects.cend(), [](const Effect& e) {
        return !e.enabled;
    });
}

} // namespace

// Returns at the first enabled effect, remembering the first disabled one on the way. For off A,
// on B the result is B; for off A, off B it is A; with no effect of the type it is null. The
// pointer leads into the given list and holds only while that list is unchanged.
const Effect* DedicatedEffect::find(const QList<Effect>& effects, EffectType type)
{
    const Effect* firstOff = nullptr;
    for (const Effect& effect : effects) {
        if (effect.type != type)
            continue;
        if (effect.enabled)
            return &effect;
        if (!firstOff)
            firstOff = &effect;
    }
    return firstOff;
}

Effect& DedicatedEffect::findOrAdd(Clip& clip, EffectType type, const QString& idPrefix)
{
    // A found effect keeps its id, parameters and enabled state, so editing one that is switched
    // off does not switch it on.
    if (const Effect* found = DedicatedEffect::find(clip.details().effects, type))
        return clip.editDetails().effects[found - clip.details().effects.constData()];
    const auto& effects = std::as_const(clip.details().effects);
    Effect effect;
    effect.id = idPrefix + clip.id;
    // No effect of this type exists at this point, but one of another type may already hold the
    // id. Since effectWithId takes the first match, a shared id would make the new effect
    // unreachable by id, hence the fresh one.
    if (std::any_of(effects.begin(), effects.end(), [&](const Effect& e) { return e.id == effect.id; }))
        effect.id = newUuidString();
    effect.type = type;
    effect.enabled = true;
    clip.editDetails().effects.append(std::move(effect));
    // The local effect was moved from, so the reference must be to the list's element. It is good
    // only until the list is changed again.
    return clip.editDetails().effects.last();
}

// The effect goes to the end of the stack with the id it came with; ids already in the stack are
// not checked.
AddEffectCommand::AddEffectCommand(const Timeline& timeline, const QString& clipID, const Effect& effect)
    : TimelineSnapshotCommand(QStringLiteral("Add Effect"), timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.editDetails().effects.append(effect); }),
                              false)
{
}

// Removes every effect with the id, unlike effectWithId, which stops at the first. An id that is
// not there leaves the stack unchanged.
RemoveEffectCommand::RemoveEffectCommand(const Timeline& timeline, const QString& clipID, const QString& effectID)
    : TimelineSnapshotCommand(
        QStringLiteral("Remove Effect"), timeline,
        withClip(timeline, clipID,
                 [&](Clip& c) { c.editDetails().effects.removeIf([&](const Effect& e) { return e.id == effectID; }); }),
        false)
{
}

SetEffectEnabledCommand::SetEffectEnabledCommand(const Timeline& timeline, const QString& clipID,
                                                 const QString& effectID, bool enabled)
    : TimelineSnapshotCommand(enabled ? QStringLiteral("Enable Effect") : QStringLiteral("Disable Effect"), timeline,
                              withClip(timeline, clipID,
                                       [&](Clip& c) {
                                           // With an unknown effect id the clip stays as it is,
                                           // though the command is still built.
                                           if (Effect* effect = effectWithId(c, effectID))
                                               effect->enabled = enabled;
                                       }),
                              false)
{
}

AddKeyframeCommand::AddKeyframeCommand(const Timeline& timeline, const QString& clipID, const QString& effectID,
                                       const Keyframe& keyframe)
    : TimelineSnapshotCommand(QStringLiteral("Add Keyframe"), timeline,
                              withClip(timeline, clipID,
                                       [&](Clip& c) {
                                           Effect* effect = effectWithId(c, effectID);
                                           if (!effect)
                                               return;
                                           effect->keyframes.append(keyframe);
                                           // Keeps the keyframes ordered by frame. Adding 20 to
                                           // 10, 30 gives 10, 20, 30. The sort is stable, so a
                                           // second keyframe at 20 is kept, after the first one,
                                           // rather than replacing it.
                                           std::stable_sort(
                                               effect->keyframes.begin(), effect->keyframes.end(),
                                               [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
                                       }),
                              false)
{
}

// All seven values are written each time, so a caller changing one of them must pass the current
// values of the rest.
SetColorGradeCommand::SetColorGradeCommand(const Timeline& timeline, const QString& clipID, double exposure,
                                           double contrast, double brightness, double highlights, double shadows,
                                           double saturation, double hue)
    : TimelineSnapshotCommand(
        QStringLiteral("Color Grade"), timeline,
        withClip(timeline, clipID,
                 [&](Clip& c) { applyTo(c, exposure, contrast, brightness, highlights, shadows, saturation, hue); }),
        false)
{
}

// Works directly on a clip, so the same write can be made without building a command. Values are
// stored as given, without clamping.
void SetColorGradeCommand::applyTo(Clip& clip, double exposure, double contrast, double brightness, double highlights,
                                   double shadows, double saturation, double hue)
{
    writeDedicated(clip, kColorGrade, kColorGradePrefix,
                   {{QStringLiteral("exposure"), exposure},
                    {QStringLiteral("contrast"), contrast},
                    {QStringLiteral("brightness"), brightness},
                    {QStringLiteral("highlights"), highlights},
                    {QStringLiteral("shadows"), shadows},
                    {QStringLiteral("saturation"), saturation},
                    {QStringLiteral("hue"), hue}});
}

// Replaces the whole "curves" entry, all four channels at once, and leaves the grade values beside
// it untouched.
SetColorCurveCommand::SetColorCurveCommand(const Timeline& timeline, const QString& clipID,
                                           const CurveAdjustment& adjustment)
    : TimelineSnapshotCommand(
        QStringLiteral("Color Curves"), timeline,
        withDedicated(timeline, clipID, kColorGrade, kColorGradePrefix,
                      {{QStringLiteral("curves"), curvesObject(adjustment.curves, kCurveChannels)}}),
        false)
{
}

// Writes to the same effect as the grade, under its own key, replacing all six curves together.
SetHSLCurveCommand::SetHSLCurveCommand(const Timeline& timeline, const QString& clipID,
                                       const HSLCurveAdjustment& adjustment)
    : TimelineSnapshotCommand(
        QStringLiteral("Hue/Sat Curves"), timeline,
        withDedicated(timeline, clipID, kColorGrade, kColorGradePrefix,
                      {{QStringLiteral("hsl_curves"), curvesObject(adjustment.curves, kHslCurves)}}),
        false)
{
}

// The five bands are written together and stored as given; the effect is created on first use.
SetAudioEQCommand::SetAudioEQCommand(const Timeline& timeline, const QString& clipID, double low, double lowMid,
                                     double mid, double highMid, double high)
    : TimelineSnapshotCommand(QStringLiteral("Equalizer"), timeline,
                              withDedicated(timeline, clipID, EffectTypeName::audioEq, QStringLiteral("audio_eq_"),
                                            {{QStringLiteral("low"), low},
                                             {QStringLiteral("low_mid"), lowMid},
                                             {QStringLiteral("mid"), mid},
                                             {QStringLiteral("high_mid"), highMid},
                                             {QStringLiteral("high"), high}}),
                              false)
{
}

// The id prefix differs from the type name "ai_audio_enhance". That does not affect lookup, which
// goes by type; the prefix only shapes the id of a newly created effect.
SetAudioEnhanceCommand::SetAudioEnhanceCommand(const Timeline& timeline, const QString& clipID, double noiseRemoval,
                                               double humRemoval, bool loudnessEnhance)
    : TimelineSnapshotCommand(QStringLiteral("Audio Enhance"), timeline,
                              withDedicated(timeline, clipID, EffectTypeName::aiAudioEnhance,
                                            QStringLiteral("audio_enhance_"),
                                            {{QStringLiteral("noise_removal"), noiseRemoval},
                                             {QStringLiteral("hum_removal"), humRemoval},
                                             // Stored as a number, not a Boolean.
                                             {QStringLiteral("loudness_enhance"), loudnessEnhance ? 1.0 : 0.0}}),
                              false)
{
}

// The number in the name counts the ids passed in, whether or not the timeline has a clip for
// each.
PasteEffectsCommand::PasteEffectsCommand(const Timeline& timeline, const QList<Effect>& sourceEffects,
                                         const QSet<QString>& targetClipIDs)
    : TimelineSnapshotCommand(QStringLiteral("Paste Effects to ") + clipCount(targetClipIDs.size()), timeline,
                              effectsPasted(timeline, sourceEffects, targetClipIDs), false)
{
}

RemoveAllEffectsCommand::RemoveAllEffectsCommand(const Timeline& timeline, const QSet<QString>& clipIDs)
    : TimelineSnapshotCommand(QStringLiteral("Remove All Effects (") + clipCount(clipIDs.size()) + QLatin1Char(')'),
                              timeline, effectsCleared(timeline, clipIDs), false)
{
}

// The direction is worked out twice, for the name and for the edit, but both times from the same
// unedited timeline, so they agree. The lambda captures it before the loop starts; working it out
// again between effects would see flags already changed.
ToggleAllEffectsCommand::ToggleAllEffectsCommand(const Timeline& timeline, const QString& clipID)
    : TimelineSnapshotCommand(togglingEnables(timeline, clipID) ? QStringLiteral("Enable All Effects")
                                                                : QStringLiteral("Disable All Effects"),
                              timeline,
                              withClip(timeline, clipID,
                                       [enable = togglingEnables(timeline, clipID)](Clip& c) {
                                           for (Effect& effect : c.editDetails().effects)
                                               effect.enabled = enable;
                                       }),
                              false)
{
}

} // namespace oryn
