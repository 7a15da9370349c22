/*
 * Turns panel results that touch several effects or several clips into a single timeline change
 * per call. Functions that look clips up by name or ID copy the current timeline, edit the copy
 * and hand both states to commitSnapshot; those bound to the selected clip pass a ClipEdit to
 * editClips. Input is checked before either hand-over, so a refusal shows a blocked message and
 * drops the half-edited copy. Status messages and panel closing come after the commit.
 */
#include "Actions/EffectWriter/EffectWriterExceptions.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Analysis/HueCircle.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::EffectWriterExceptions {
namespace {

using namespace Qt::Literals::StringLiterals;

// The status callback is optional, so messages go through here and are dropped when none is set.
void say(const PanelApplyContext& context, const QString& message, WorkspaceActionTone tone)
{
    if (context.showStatus)
        context.showStatus(message, tone);
}

// Keys are passed as Latin-1 literals, which keeps the calls below short; use plain ASCII names
// only.
QString textOf(const Json& object, const char* key)
{
    return EffectWriterTexts::textIn(object, QString::fromLatin1(key));
}

// The first clip of that name, in the lists given, in order.
Clip* clipNamed(Timeline& timeline, const QString& name, bool connectedToo)
{
    // The returned pointer refers into the timeline passed in, so it is usable only while that
    // copy lives and its clip lists are not resized. Where names repeat, the earliest clip wins,
    // and a storyline clip wins over a connected one.
    for (Clip& clip : timeline.primaryStoryline) {
        if (clip.name == name)
            return &clip;
    }
    if (connectedToo) {
        for (Clip& clip : timeline.connectedClips) {
            if (clip.name == name)
                return &clip;
        }
    }
    return nullptr;
}

// A list of objects that can be stored, or the refusal shown.
bool storable(const PanelApplyContext& context, const Json& list)
{
    using namespace EffectWriterParameters;
    // The checks run from the outside in: the value must be a list, then encode within the size
    // limit, then hold nothing but objects. The first failure supplies the message. An empty list
    // passes, so a caller that needs entries has to test for that itself.
    std::optional<QString> why;
    if (!list.is_array())
        why = unreadable();
    else if (const auto bytes = encoded(list); !bytes)
        why = bytes.error();
    else if (std::any_of(list.begin(), list.end(), [](const Json& e) { return !e.is_object(); }))
        why = unreadable();
    if (why)
        say(context, *why, WorkspaceActionTone::blocked);
    return !why;
}

} // namespace

void applyNormalization(const PanelApplyContext& context, const QList<ClipLoudnessResult>& rows)
{
    // This is a copy of the timeline, kept unchanged as the state before the edit.
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    int applied = 0;
    // The gains go into a new timeline and the number of changes comes back through applied. At
    // zero the function reports success and returns before the commit, so no undo step appears for
    // an edit that changed nothing.
    const Timeline after = applyNormalizationGains(*before, rows, &applied);
    if (applied == 0) {
        say(context, u"No gain adjustments needed."_s, WorkspaceActionTone::success);
        return;
    }
    PanelApply::commitSnapshot(context, QLatin1String(kNormalizeAudioCommandName), *before, after);
    say(context, u"Normalized "_s + QString::number(applied) + u" clip(s)."_s, WorkspaceActionTone::success);
}

const QStringList& creativeEffectTypes()
{
    // Built once on first use and returned by reference. The texts are matched exactly, including
    // case, and also become part of the stored effect type, so renaming one changes both what is
    // accepted and what is written.
    static const QStringList types{u"Reverse"_s,       u"Stutter"_s,   u"Pitch Ramp"_s, u"Reverse Reverb"_s,
                                   u"Vinyl Scratch"_s, u"Bit Crush"_s, u"Telephone"_s,  u"Underwater"_s,
                                   u"Radio Voice"_s,   u"Megaphone"_s};
    return types;
}

void applyCreativeEffects(const PanelApplyContext& context, const Json& entries)
{
    using namespace EffectWriterParameters;
    if (context.selectedClipID.isEmpty() || !context.store.currentTimeline())
        return;
    const auto refuse = [&](const QString& why) { say(context, why, WorkspaceActionTone::blocked); };
    if (!entries.is_array())
        return refuse(unreadable());
    if (const auto bytes = encoded(entries); !bytes)
        return refuse(bytes.error());
    // Every entry is converted before a clip is touched. If the third of four entries is bad, the
    // function returns here and the first two are not written either.
    QList<std::pair<QString, Parameters>> effects;
    for (const Json& entry : entries) {
        const QString type = EffectWriterTexts::textIn(entry, u"effectType"_s);
        if (!entry.is_object() || !creativeEffectTypes().contains(type))
            return refuse(unreadable());
        // The settingsJSON text holds the complete entry, so it repeats effectType and intensity
        // next to any further fields the panel sent.
        const auto parameters = of({text(u"effectType"_s, u"effectType"_s), number(u"intensity"_s, u"intensity"_s),
                                    jsonText(u"settingsJSON"_s)})(entry);
        if (!parameters)
            return refuse(parameters.error());
        // The type is the prefix plus the raw text, spaces and capitals kept: "Bit Crush" is
        // stored as "audio_creative_Bit Crush".
        effects.append({u"audio_creative_"_s + type, *parameters});
    }
    // Each entry that did not cause a refusal added one effect, so the entry count is also the
    // number of effects appended.
    const qsizetype n = entries.size();
    PanelApply::ClipEdit edit;
    edit.undoName = u"Creative Audio Effects"_s;
    // The lambda holds the local list by reference, so the edit must run before this function
    // returns. Effects are appended in entry order and existing ones stay, which means applying
    // twice adds the chain twice.
    edit.change = [&](Clip& clip) {
        for (const auto& [type, parameters] : effects)
            PanelApply::append(clip, type, parameters, PanelApply::effectID({}, clip.id));
    };
    edit.message = QString::number(n) + u" creative effect"_s + EffectWriterTexts::plural(n) + u" applied."_s;
    edit.closeFlag = u"showAudioCreativePanel"_s;
    PanelApply::editClips(context, edit);
}

} // namespace oryn::EffectWriterExceptions

namespace oryn::EffectWriterExceptions {

using namespace Qt::Literals::StringLiterals;

void applyAddLUT(const PanelApplyContext& context, const Json& lut, const Json& lutStack, const Json& secondaries)
{
    using namespace EffectWriterParameters;
    // The stack is written in the form that the advancedColor row defines, so the mirrored effect
    // keeps the same parameters as one written through that row. Without the row nothing is
    // written.
    const EffectWriterRow* mirror = EffectWriterRows::find(u"advancedColor"_s);
    if (context.selectedClipID.isEmpty() || !mirror || !context.store.currentTimeline())
        return;
    const auto entry = of({text(u"lutName"_s, u"name"_s), number(u"intensity"_s, u"intensity"_s)})(lut);
    // The braces build an object with the two members the row's builder reads, not an array of
    // pairs. Both parameter sets are ready before the edit starts, so the record and the mirror
    // cannot end up with only one of them written. If both fail, the LUT's own error is shown.
    const auto stack = mirror->parameters(Json{{"secondaries", secondaries}, {"lutStack", lutStack}});
    if (!entry || !stack)
        return say(context, entry ? stack.error() : entry.error(), WorkspaceActionTone::blocked);
    PanelApply::ClipEdit edit;
    edit.undoName = u"Add LUT: "_s + EffectWriterTexts::textIn(lut, u"name"_s);
    edit.change = [&](Clip& clip) {
        // The record is appended, so each added LUT leaves its own entry, while the mirror
        // replaces the earlier effect of its type because it describes the stack as a whole.
        PanelApply::append(clip, QString(EffectTypeName::lutStackEntry), *entry, PanelApply::effectID({}, clip.id));
        PanelApply::replaceType(clip, {mirror->effectType}, *stack, PanelApply::effectID({}, clip.id));
    };
    PanelApply::editClips(context, edit);
}

void applyDualSync(const PanelApplyContext& context, const Json& candidates)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || !storable(context, candidates))
        return;
    Timeline after = *before;
    // Counts synced candidates before the clip lookup, so one whose clip name is not found is
    // still part of the number in the undo name and the message.
    qsizetype n = 0;
    for (const Json& candidate : candidates) {
        if (textOf(candidate, "status") != u"synced"_s)
            continue;
        ++n;
        // The lookup covers the primary storyline alone; a connected clip of the same name is not
        // considered.
        Clip* clip = clipNamed(after, textOf(candidate, "videoClipName"), false);
        if (!clip)
            continue;
        PanelApply::append(
            *clip, QString(EffectTypeName::dualSystemSync),
            {{u"syncOffsetMs"_s, CodableValue(EffectWriterTexts::numberIn(candidate, u"offsetSeconds"_s) * 1000.0)},
             {u"audioFile"_s, CodableValue(textOf(candidate, "audioFileName"))},
             {u"confidence"_s, CodableValue(EffectWriterTexts::numberIn(candidate, u"confidence"_s))}},
            PanelApply::effectID({}, clip->id));
    }
    const QString count = QString::number(n);
    PanelApply::commitSnapshot(context, u"Dual-System Sync ("_s + count + u" clips)"_s, *before, after);
    say(context, u"Dual-system sync applied to "_s + count + u" clips."_s, WorkspaceActionTone::success);
    PanelApply::close(context, u"showDualSystemSyncPanel"_s);
}

void applyColorMatchGroup(const PanelApplyContext& context, const Json& fingerprints)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || !storable(context, fingerprints))
        return;
    using EffectWriterTexts::numberIn;
    // Sums per group, so each clip of a group is matched to the same target; hues
    // are averaged around the circle, weighted by saturation.
    struct Sum {
        // The lists stay parallel, one saturation per hue, because the circular mean pairs them by
        // index. Hue cannot simply be summed like the other two values: hues just either side of
        // the wrap point would average to the opposite colour.
        QList<double> hues, saturations;
        double saturation = 0, luminance = 0;
        int n = 0;
        void add(const Json& f)
        {
            hues.append(numberIn(f, u"avgHue"_s));
            saturations.append(numberIn(f, u"avgSaturation"_s));
            saturation += saturations.last();
            luminance += numberIn(f, u"avgLuminance"_s);
            ++n;
        }
    };
    // A separate first pass completes the sums before any clip is written; otherwise early clips
    // of a group would get a target that lacks the later members. A fingerprint counts towards its
    // group even when its clip is not found below.
    QMap<QString, Sum> groups;
    for (const Json& f : fingerprints)
        if (const QString group = textOf(f, "similarGroupID"); !group.isEmpty())
            groups[group].add(f);
    Timeline after = *before;
    for (const Json& f : fingerprints) {
        Clip* clip = clipNamed(after, textOf(f, "clipName"), true);
        if (!clip)
            continue;
        const QString group = textOf(f, "similarGroupID");
        // The target starts with the fingerprint's own values and is swapped for the group's sums
        // when there is a group. Either way n is at least 1, since the first pass added this same
        // fingerprint to its group, so the divisions below are defined. Saturations 0.2 and 0.6 in
        // one group give both clips a target of 0.4.
        Sum target;
        target.add(f);
        if (!group.isEmpty())
            target = groups.value(group);
        // A new match replaces the clip's earlier one.
        clip->editDetails().effects.removeIf(
            [](const Effect& e) { return e.type == EffectTypeName::fingerprintMatch; });
        PanelApply::append(*clip, QString(EffectTypeName::fingerprintMatch),
                           {{u"groupID"_s, CodableValue(group)},
                            {u"targetHue"_s, CodableValue(HueCircle::mean(target.hues, target.saturations))},
                            {u"targetSaturation"_s, CodableValue(target.saturation / target.n)},
                            {u"targetLuminance"_s, CodableValue(target.luminance / target.n)}},
                           PanelApply::effectID({}, clip->id));
    }
    PanelApply::commitSnapshot(context, u"Color Match Group"_s, *before, after);
}

void applyBlendMode(const PanelApplyContext& context, const QString& clipID, const QString& mode, double opacity)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // Tested before the clamp because NaN compares false with both bounds and would pass through
    // std::clamp unchanged. An infinite value is refused too instead of becoming 0 or 1.
    if (!std::isfinite(opacity))
        return say(context, EffectWriterParameters::notANumber(), WorkspaceActionTone::blocked);
    if (mode.isEmpty())
        return say(context, EffectWriterParameters::unreadable(), WorkspaceActionTone::blocked);
    Timeline after = *before;
    Clip* clip = PanelApply::findClip(after, clipID);
    if (clipID.isEmpty() || !clip)
        return say(context, PanelApply::clipGone(), WorkspaceActionTone::blocked);
    // A finite opacity outside the range is corrected, not refused: 1.4 becomes 1.0. The transform
    // and the effect entry both take this value, so they agree.
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    clip->editDetails().transform.blendMode = mode;
    clip->editDetails().transform.opacity = clamped;
    PanelApply::append(*clip, u"blendMode"_s, {{u"mode"_s, CodableValue(mode)}, {u"opacity"_s, CodableValue(clamped)}},
                       PanelApply::effectID({}, clip->id));
    PanelApply::commitSnapshot(context, u"Blend Mode: "_s + mode, *before, after);
}

void applySceneTransitions(const PanelApplyContext& context, const Json& suggestions)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || !storable(context, suggestions) || suggestions.empty())
        return;
    Timeline after = *before;
    // Declared outside the loop because the undo name and the message use it afterwards. They do
    // so only for a single suggestion, when the last label is also the only one.
    QString label;
    for (const Json& suggestion : suggestions) {
        label = textOf(suggestion, "appliedTransition");
        if (label.isEmpty())
            label = textOf(suggestion, "suggestedTransition");
        // The label is compared with the catalogue's display names, exactly as written. The match
        // is copied out, and its id becomes the stored type further down.
        std::optional<TransitionEntry> entry;
        for (const TransitionEntry& e : TransitionCatalogue::allTransitions()) {
            if (e.name == label)
                entry = e;
        }
        // A cut is the absence of a transition: it takes away the one there.
        const bool cut = label == u"Cut"_s;
        // The length must be a JSON integer of at least 1: 12 passes, while 0, 12.0 and "12" are
        // refused. The tests run left to right, so the number is read only once its presence and
        // kind are known. A cut has to carry a valid length as well, although it is not used.
        const auto frames = suggestion.find("durationFrames");
        if ((!entry && !cut) || frames == suggestion.end() || !frames->is_number_integer() || frames->get<qint64>() < 1)
            return say(context, EffectWriterParameters::unreadable(), WorkspaceActionTone::blocked);
        // A suggestion without its own clip falls back to the selected clip. If two suggestions
        // reach the same clip, the later one decides, so a transition followed by a cut leaves
        // none.
        QString clipID = textOf(suggestion, "clipID");
        if (clipID.isEmpty())
            clipID = context.selectedClipID;
        if (clipID.isEmpty())
            return say(context, PanelApply::selectClipFirst(), WorkspaceActionTone::blocked);
        Clip* clip = PanelApply::findClip(after, clipID);
        if (!clip)
            return say(context, PanelApply::clipGone(), WorkspaceActionTone::blocked);
        if (cut) {
            clip->editDetails().transitionOut.reset();
            continue;
        }
        TransitionEffect transition;
        transition.type = entry->id;
        transition.durationFrames = frames->get<qint64>();
        transition.parameters.insert(u"label"_s, CodableValue(label));
        clip->editDetails().transitionOut = transition;
    }
    const bool one = suggestions.size() == 1;
    const QString undoName = one ? QString(u"Transition: "_s + label) : u"Apply All Transitions"_s;
    const QString message = one ? QString(u"Transition '"_s + label + u"' applied."_s)
                                : QString(QString::number(suggestions.size()) + u" transitions applied."_s);
    // Reached only when each suggestion was valid; a return inside the loop discards the copy with
    // the changes made so far.
    PanelApply::commitSnapshot(context, undoName, *before, after);
    say(context, message, WorkspaceActionTone::success);
    PanelApply::close(context, u"showSceneTransitionPanel"_s);
}

} // namespace oryn::EffectWriterExceptions
