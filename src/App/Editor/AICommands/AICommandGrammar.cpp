/*
 * Carries out typed editing commands on the current timeline. A typical handler takes a copy of
 * the timeline, works out which clips are meant (those named in the text, else usually the
 * selection), drops those already in the wanted state, records one step in the store and toasts
 * the outcome. Refusals leave the timeline as it was. Each handler answers true for a refusal as
 * well as for an edit: the result says that the command was dealt with, not that anything changed.
 */
#include "App/Editor/AICommands/AICommandGrammar.h"

#include "AI/Agent/TypedDuration.h"
#include "AI/Pacing/PacingTightening.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/CountText.h"

#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/DetachAudioCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/ToggleClipLockedCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Platform/Foundation/Uuid.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

// Finds the name for its toast by going through the router's rows for the first one that matches
// the text and whose handler can end up here. Handlers that fall back to this function must be in
// the condition below, or the toast would only say "AI Command". The row's own text test is needed
// as well, because several rows can share this handler.
bool notAvailable(AICommandRouter& router, const AICommandText& text)
{
    QString name = QStringLiteral("AI Command");
    for (const AICommandRow& row : AICommandRouter::rows())
        if ((row.run == &notAvailable || row.run == &newWindow || row.run == &copyGrade || row.run == &pasteGrade
             || row.run == &analyzeObjectTracker || row.run == &applyTrackerToEffect)
            && row.matches(text)) {
            name = QString::fromLatin1(row.title);
            break;
        }
    toast(router, false, name, {}, QStringLiteral("%1 is not available in this version yet.").arg(name));
    return true;
}

bool newWindow(AICommandRouter& router, const AICommandText& text)
{
    // The fallback runs only when the router could not open the window; since it answers true
    // itself, so does this handler. copyGrade() and pasteGrade() work the same way.
    return router.openReferenceWindow() || notAvailable(router, text);
}

bool freeText(AICommandRouter& router, const AICommandText& text)
{
    // The strip shows the command as one bounded line; the task gets all of it.
    router.session().progress().startAnalysis(AIFreeTextTask::summaryName(text.trimmed, text.trimmed));
    // The true returned below means the text was handed over; it says nothing about how the task
    // ends.
    router.freeTextTask().start(text.trimmed);
    return true;
}

// Switches the correction on, or off when the text has " off" in it. The edit is made on a copy of
// the timeline, and the copy is compared with the original before any step is recorded.
bool rollingShutter(AICommandRouter& router, const AICommandText& text)
{
    const bool enable = !text.contains(" off");
    EditorStore& store = router.session().store();
    const std::optional<QString> chosen = oneClipOrRefuse(router, text, QStringLiteral("Rolling Shutter"));
    // Two empty answers differ: no value means the helper has already refused the command, so
    // nothing more is said here, while an empty id means that no clip was found and is explained
    // below.
    if (!chosen)
        return true;
    const QString id = *chosen;
    const std::optional<Timeline> timeline = store.currentTimeline();
    const QString title = QStringLiteral("Rolling Shutter");
    if (id.isEmpty() || !timeline || !findClip(*timeline, id)) {
        toast(router, false, title, {}, QStringLiteral("Select a clip to apply rolling shutter correction."));
        return true;
    }
    Timeline after = *timeline;
    // Answers whether the clip was in the given list, which lets the caller go on to the connected
    // clips only if the storyline does not hold it. It stops at the first clip with the id.
    const auto toggle = [&](ClipList& clips) {
        for (qsizetype i = 0; i < clips.size(); ++i) {
            if (clips.at(i).id != id)
                continue;
            Clip& clip = clips[i];
            // The correction the picture draws (an earlier build's stamp goes too).
            clip.editDetails().effects.removeIf([](const Effect& e) {
                // Both types are removed even when switching on, so asking twice replaces the
                // correction and does not pile up a second one.
                return e.type == EffectTypeName::rollingShutterCorrection || e.type == EffectTypeName::rollingShutter;
            });
            if (enable) {
                Effect effect;
                effect.id = newUuidString();
                effect.type = EffectTypeName::rollingShutter;
                effect.parameters.insert(QStringLiteral("amount"), CodableValue(QStringLiteral("Medium (50%)")));
                clip.editDetails().effects.append(effect);
            }
            return true;
        }
        return false;
    };
    if (!toggle(after.primaryStoryline))
        toggle(after.connectedClips);
    // Switching off on a clip with neither effect removes nothing, so the copy still equals the
    // original and no step is recorded.
    if (after == *timeline) {
        toast(router, false, title, {},
              QStringLiteral("The clip has no rolling shutter correction; nothing was changed."));
        return true;
    }
    // The step holds the whole timeline before and after the edit, so both must come from the same
    // snapshot.
    store.execute(std::make_shared<TimelineSnapshotCommand>(
        enable ? QStringLiteral("Rolling Shutter Correction") : QStringLiteral("Remove Rolling Shutter Correction"),
        *timeline, after, true));
    toast(router, true, title, {id},
          enable ? QStringLiteral("Rolling shutter correction enabled.")
                 : QStringLiteral("Rolling shutter correction removed."));
    return true;
}

// Adds one effect with fixed, mild values; the picture is not measured. An earlier enhancement on
// the clip is not looked for, so each run asks for another effect with its own id.
bool enhanceColor(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<QString> chosen = oneClipOrRefuse(router, text, QStringLiteral("Enhance Color"));
    if (!chosen)
        return true;
    const QString id = *chosen;
    const std::optional<Timeline> timeline = store.currentTimeline();
    // The pointer leads into the local `timeline` copy and holds as long as that copy does.
    const Clip* clip = timeline && !id.isEmpty() ? findClip(*timeline, id) : nullptr;
    if (!clip) {
        toast(router, false, QStringLiteral("Enhance Color"), {},
              QStringLiteral("Select a clip to enhance its color."));
        return true;
    }
    const QString name = clip->name.isEmpty() ? QStringLiteral("clip") : clip->name;
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::aiColorEnhance;
    effect.parameters.insert(QStringLiteral("exposure"), CodableValue(0.1));
    effect.parameters.insert(QStringLiteral("contrast"), CodableValue(15.0));
    effect.parameters.insert(QStringLiteral("highlights"), CodableValue(-10.0));
    effect.parameters.insert(QStringLiteral("shadows"), CodableValue(12.0));
    executeAsAI(store, AddEffectCommand(*timeline, id, effect));
    toast(router, true, QStringLiteral("Enhance Color"), {id}, QStringLiteral("Color enhanced on %1.").arg(name));
    return true;
}

// Unlike enhanceColor(), this works from the clip's stored grade and changes that grade in place
// of adding an effect. It reads the values, derives the balanced ones, and writes them into a copy
// of the timeline only if they differ.
bool balanceColor(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<QString> chosen = oneClipOrRefuse(router, text, QStringLiteral("Balance Color"));
    if (!chosen)
        return true;
    const QString id = *chosen;
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* clip = timeline && !id.isEmpty() ? findClip(*timeline, id) : nullptr;
    const QString title = QStringLiteral("Balance Color");
    if (!clip) {
        toast(router, false, title, {}, QStringLiteral("Select a clip to balance its color."));
        return true;
    }
    const QString name = clip->name.isEmpty() ? QStringLiteral("the clip") : clip->name;
    // Sound clips and gaps are refused by kind before any grade is read, as a balance on them
    // would be a step with nothing to see.
    if (ClipKind::isAudio(clip->type) || ClipKind::isGap(clip->type)) {
        toast(router, false, title, {id}, QStringLiteral("%1 has no picture to balance.").arg(name));
        return true;
    }
    // The inspector's automatic white balance, on the clip's own grade.
    const VideoGradeValues before = VideoGradeValues::stored(*clip);
    const VideoGradeValues after = before.whiteBalanced();
    if (after == before) {
        toast(router, false, title, {id},
              QStringLiteral("%1's white balance is already neutral; nothing was changed.").arg(name));
        return true;
    }
    Timeline balanced = *timeline;
    mutateClip(balanced, id, [&](Clip& c) { after.writeInto(c); });
    store.execute(std::make_shared<TimelineSnapshotCommand>(title, *timeline, balanced, true));
    using C = VideoGradeControl;
    // Rounds for the toast only: 12.34 is shown as 12.3, while the grade keeps the full value.
    const auto number = [](double v) { return QString::number(v, 'f', 1); };
    // All five texts go into a single arg() call, which fills them in one pass, so a clip name
    // containing "%2" is not itself taken for a place to fill.
    toast(router, true, title, {id},
          QStringLiteral("Balanced color on %1: temperature %2 \u2192 %3, tint %4 \u2192 %5.")
              .arg(name, number(before[C::temperature]), number(after[C::temperature]), number(before[C::tint]),
                   number(after[C::tint])));
    return true;
}

// Reads the speed first and the clips second, so a command without a usable speed is refused
// whatever is selected. The clips not yet at that speed are then changed together, and the toast
// counts those that really differ afterwards.
bool setSpeed(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return true;
    // Clip references are taken out before the speed is read, otherwise the 2 in "set clip 2 to
    // 3x" could pass for a speed.
    const AICommandNumbers::SpeedReading reading =
        AICommandNumbers::speed(withoutClipReferences(*before, text.normalized));
    // A refusal is a speed that was read but cannot be accepted, and carries its own message.
    // Finding no speed at all is the separate case below.
    if (!reading.refusal.isEmpty()) {
        toast(router, false, QStringLiteral("Speed"), {}, reading.refusal);
        return true;
    }
    const std::optional<double> speed = reading.speed;
    if (!speed) {
        toast(router, false, QStringLiteral("Speed"), {},
              QStringLiteral("Name a speed such as 2x, half or 150%; nothing was changed."));
        return true;
    }
    const QString title = QStringLiteral("Speed");
    // Clips the command names win over the selection.
    const NamedClips named = namedClips(*before, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    // `named.named` tells whether the text spoke of clips at all; only if it did not does the
    // selection count. The selection is first reduced to clips that are on this timeline.
    const QList<QString> found = named.named ? named.ids : clipsOnTimeline(*before, targetClips(router));
    if (found.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("Select a clip or name one (\"clip 2\", \"the first clip\"); nothing was changed."));
        return true;
    }
    // A clip already at that speed keeps its value as it is (an unset speed is 1×).
    const QHash<QString, const Clip*> byID = clipsByID(*before);
    QList<QString> toSet;
    // Example: for 2x with one clip at 2 and one with no speed set, only the second is listed. For
    // 1x the unset clip is passed over, since unset counts as 1.0.
    for (const QString& id : found)
        if (const Clip* clip = byID.value(id); clip && clip->details().speed.value_or(1.0) != *speed)
            toSet.append(id);
    // One step for the whole pass; each clip keeps its direction.
    aiStep(store, QStringLiteral("Set Speed %1\u00D7").arg(speedText(*speed)), [&] {
        // Each command is built from the timeline and clip handed to the callback, not from
        // `before`, which no longer matches once the first clip has been edited.
        editEachClip(store, toSet, [&](const Timeline& t, const Clip& clip) {
            return std::make_shared<const SetClipSpeedCommand>(t, clip.id, *speed,
                                                               clip.details().reversed.value_or(false));
        });
    });
    // Compares the starting copy with the store as it now is, so an edit that had no effect is not
    // counted as a change.
    const QList<QString> changed = changedClips(*before, *store.currentTimeline(), toSet);
    // Reached when every clip already had the speed, and also when none of the edits changed its
    // clip.
    if (changed.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("%1 at %2\u00D7 speed; nothing was changed.")
                  .arg(QStringLiteral("The ") + CountText::noun(found.size(), u"clip") + QStringLiteral(" already ")
                           + CountText::verb(found.size(), u"plays", u"play"),
                       speedText(*speed)));
        return true;
    }
    toast(router, true, title, changed,
          QStringLiteral("Set %1 to %2\u00D7 speed.").arg(CountText::of(changed.size(), u"clip"), speedText(*speed)));
    return true;
}

// Picks the clips whose grade has a value other than zero, sets those grades to zero in one step,
// and counts the result by comparing timelines.
bool resetGrade(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    if (!store.currentTimeline())
        return true;
    // A copy, because the lookup below points into it and the final comparison needs the state
    // before the edit.
    const Timeline before = *store.currentTimeline();
    const QString title = QStringLiteral("Reset Grade");
    const NamedClips named = namedClips(before, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    const QList<QString> found = named.named ? named.ids : clipsOnTimeline(before, targetClips(router));
    if (found.isEmpty()) {
        toast(router, false, title, {}, QStringLiteral("Select a clip to reset its grade; nothing was changed."));
        return true;
    }
    // A clip whose grade is already neutral (or that has none) has nothing to reset:
    // writing a neutral grade onto it would record a step that changes no picture.
    const QHash<QString, const Clip*> byID = clipsByID(before);
    // True if a colour grade effect on the clip has at least one of the seven values set to a
    // number other than zero. Missing values and values that are not numbers count as neutral, and
    // other effect types are ignored.
    const auto graded = [&](const QString& id) {
        const Clip* clip = byID.value(id);
        if (!clip)
            return false;
        for (const Effect& e : clip->details().effects) {
            if (e.type != EffectTypeName::colorGrade)
                continue;
            for (const char* key :
                 {"exposure", "contrast", "brightness", "highlights", "shadows", "saturation", "hue"}) {
                // Held in a local because asDouble() gives a pointer, and a pointer into a
                // temporary would be dead by the time it is read.
                const CodableValue value = e.parameters.value(QLatin1String(key));
                if (const double* v = value.asDouble(); v && *v != 0)
                    return true;
            }
        }
        return false;
    };
    QList<QString> toReset;
    for (const QString& id : found)
        if (graded(id))
            toReset.append(id);
    aiStep(store, title, [&] {
        editEachClip(store, toReset, [](const Timeline& t, const Clip& clip) {
            // The seven zeros stand against the seven values tested in `graded`; if one list
            // grows, the other has to follow, or a clip could be listed and never become neutral.
            return std::make_shared<const SetColorGradeCommand>(t, clip.id, 0, 0, 0, 0, 0, 0, 0);
        });
    });
    // The count is of the grades that really changed.
    const QList<QString> changed = changedClips(before, *store.currentTimeline(), toReset);
    if (changed.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("%1 no grade to reset; nothing was changed.")
                  .arg(CountText::verb(found.size(), u"That clip has", u"Those clips have")));
        return true;
    }
    toast(router, true, title, changed,
          QStringLiteral("Grade reset on %1.").arg(CountText::of(changed.size(), u"clip")));
    return true;
}

bool copyGrade(AICommandRouter& router, const AICommandText& text)
{
    // The grade clipboard reports through the status banner itself.
    return router.copyGrade() || notAvailable(router, text);
}

bool pasteGrade(AICommandRouter& router, const AICommandText& text)
{
    return router.pasteGrade() || notAvailable(router, text);
}

// The text is not looked at: which clips to trim, and by how much, is left to PacingTightening, so
// clip names in the command have no influence here.
bool tightenPacing(AICommandRouter& router, const AICommandText&)
{
    EditorStore& store = router.session().store();
    const QString title = PacingTightening::kStepName;
    if (!store.currentTimeline()) {
        toast(router, false, title, {}, QStringLiteral("No active timeline."));
        return true;
    }
    // The pacing coach's Tighten 10% is the same one step.
    QList<QString> ids;
    // The ids are filled in from inside the step and read straight after it, which relies on the
    // step running its callback before it returns.
    aiStep(store, title, [&] { ids = PacingTightening::tighten(store).trimmed; });
    if (ids.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("No clip is long enough to tighten (clips keep at least half a second); nothing was "
                             "changed."));
        return true;
    }
    toast(router, true, title, ids, QStringLiteral("Trimmed %1 by 10%.").arg(plural(ids.size(), "longest clip")));
    return true;
}

// Lets the command itself decide whether there is sound to detach. Only when it reports no change
// is the clip looked at, to pick the message that explains why.
bool detachAudio(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    // The clip the command names wins over the inspector's.
    const std::optional<QString> chosen = oneClipOrRefuse(router, text, QStringLiteral("Detach Audio"));
    if (!chosen)
        return true;
    const QString id = *chosen;
    if (id.isEmpty() || !findClip(*timeline, id))
        return true;
    // A clip whose sound is already detached (or that has none) changes nothing: no step, and it says so.
    if (!executeAsAI(store, DetachAudioCommand(*timeline, id))) {
        // Nothing was changed, so the copy taken at the start still describes the clip. An unset
        // `audioDetached` does not equal true and leads to the "no audio" message.
        const Clip* clip = findClip(*timeline, id);
        toast(router, false, QStringLiteral("Detach Audio"), {},
              clip->details().audioDetached == true
                  ? QStringLiteral("This clip's audio is already detached; nothing was changed.")
                  : QStringLiteral("This clip has no audio to detach; nothing was changed."));
        return true;
    }
    toast(router, true, QStringLiteral("Detach Audio"), {id}, QStringLiteral("Audio detached into a connected clip."));
    return true;
}

// Settles the clips, then the length, then which ends fade, and writes it all into a copy of the
// timeline. The store is touched only after every chosen clip has passed the length check, so one
// clip that is too short stops the whole command.
bool addFades(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const QString title = QStringLiteral("Add Fades");
    const NamedClips named = namedClips(*timeline, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    // Clips the command names, else the selection, else the whole storyline.
    const QList<QString> targets = named.named ? named.ids : clipsOnTimeline(*timeline, targetClips(router));
    QSet<QString> chosen(targets.cbegin(), targets.cend());
    // Only storyline clips are filled in here; a connected clip gets a fade if it is named or
    // selected.
    if (chosen.isEmpty())
        for (const Clip& c : timeline->primaryStoryline)
            chosen.insert(c.id);
    // A length the user typed ("over 2 seconds", "over 10 frames") wins over the named pace.
    qint64 length = text.contains("slow") ? 12 : text.contains("fast") ? 3 : 6;
    // Needed to turn typed seconds into frames: "over 2 seconds" is 60 frames at 30 fps and 48 at
    // 24. Rates below 1 or not finite fall back to 30.
    const double fps = std::isfinite(timeline->frameRate) && timeline->frameRate >= 1 ? timeline->frameRate : 30.0;
    // Without a typed length the pace decides: 12 frames for "slow", 3 for "fast", otherwise 6.
    // Clip references are removed first so that their numbers are not read as a length.
    if (const std::optional<TypedDuration> typed =
            TypedDuration::find(withoutClipReferences(*timeline, text.normalized), fps)) {
        const std::optional<qint64> frames = typed->framesAt(fps);
        if (!typed->refusal.isEmpty()) {
            toast(router, false, title, {},
                  QStringLiteral("A fade takes one length: %1; nothing was changed.").arg(typed->refusal));
            return true;
        }
        // Catches a length that gives no frame count and one that comes to less than a frame, such
        // as "over 0 seconds".
        if (!frames || *frames < 1) {
            toast(router, false, title, {},
                  QStringLiteral("A fade of %1 is not a length a fade can have (1 frame or more); nothing was "
                                 "changed.")
                      .arg(typed->typed));
            return true;
        }
        length = *frames;
    } else if (text.contains(" over ")) {
        // A length was asked for but cannot be read: never the named pace in its place.
        toast(router, false, title, {},
              QStringLiteral("Name the fade's length, such as \u201Cover 2 seconds\u201D or \u201Cover 10 "
                             "frames\u201D; nothing was changed."));
        return true;
    }
    // "Crossfade" and "add fade" set both ends, while "fade in" or "fade out" alone leaves the
    // other end's length as it is.
    const bool fadeIn = text.containsAny({"fade in", "crossfade", "add fade"});
    const bool fadeOut = text.containsAny({"fade out", "crossfade", "add fade"});
    Timeline after = *timeline;
    QList<QString> ids;
    QSet<QString> seen;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (qsizetype i = 0; i < list->size(); ++i) {
            const Clip& c = list->at(i);
            // Gaps have nothing to fade even when they are selected. The `seen` set keeps an id
            // that turns up twice from being handled again.
            if (ClipKind::isGap(c.type) || !chosen.contains(c.id) || seen.contains(c.id))
                continue;
            seen.insert(c.id);
            // A 60-frame fade on a 45-frame clip ends the command here. Clips earlier in the loop
            // already have their new fades, but only in `after`, which is thrown away. A fade
            // exactly as long as the clip is accepted.
            if (length > c.durationFrames) {
                toast(router, false, title, {},
                      QStringLiteral("A fade of %1 is longer than %2 (%3); nothing was changed.")
                          .arg(CountText::of(length, u"frame"),
                               c.name.isEmpty() ? QStringLiteral("the clip") : c.name.left(80),
                               CountText::of(c.durationFrames, u"frame")));
                return true;
            }
            ids.append(c.id);
            AudioSettings& audio = (*list)[i].editDetails().audio;
            if (fadeIn)
                audio.fadeInFrames = length;
            if (fadeOut)
                audio.fadeOutFrames = length;
        }
    // Clips that already had these lengths come out equal and are not counted; if none is left, no
    // step is recorded.
    const QList<QString> changed = changedClips(*timeline, after, ids);
    if (changed.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("Those clips already fade over %1; nothing was changed.")
                  .arg(CountText::of(length, u"frame")));
        return true;
    }
    store.execute(std::make_shared<TimelineSnapshotCommand>(title, *timeline, after, true));
    toast(router, true, title, changed,
          QStringLiteral("Fades applied to %1 (%2).")
              .arg(CountText::of(changed.size(), u"clip"), CountText::of(length, u"frame")));
    return true;
}

// Mutes or unmutes the named clips. Without names the two directions differ: muting takes the
// music and sound clips, unmuting takes every muted clip of whatever kind.
bool muteClips(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    // Tested as a whole word, so the "mute" inside "unmute" does not matter, and any text without
    // "unmute" is a request to mute.
    const bool unmute = text.hasWord("unmute");
    const QString title = unmute ? QStringLiteral("Unmute") : QStringLiteral("Mute");
    // The clips the command names ("mute clip 3", "mute the music"), else the music and sound clips.
    const NamedClips named = namedClips(*timeline, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    // Only clips in the other state change: muting a muted clip would record a step that changes nothing.
    QList<QString> ids;
    QSet<QString> seen;
    const QSet<QString> namedIDs(named.ids.cbegin(), named.ids.cend());
    bool anySound = false;
    for (const Clip* c : allClips(*timeline)) {
        // With named clips this only means "is one of them", whatever its kind; without names it
        // means the music role or an audio clip.
        const bool sound = named.named
            ? namedIDs.contains(c->id)
            : c->details().semanticRole == QStringLiteral("music") || ClipKind::isAudio(c->type);
        anySound = anySound || sound;
        // Example without names: a muted video clip and an audible music clip. "Mute" takes the
        // music clip alone, and "unmute" takes the video clip alone, because for unmuting the kind
        // of clip is not asked.
        const bool candidate =
            unmute ? (!named.named || sound) && c->details().audio.muted : sound && !c->details().audio.muted;
        if (candidate && !seen.contains(c->id)) {
            seen.insert(c->id);
            ids.append(c->id);
        }
    }
    // No transaction is opened for an empty list, so a command with nothing to do leaves no empty
    // step.
    if (!ids.isEmpty()) {
        store.beginTransaction();
        editEachClip(store, ids, [&](const Timeline& t, const Clip& clip) {
            // The clip's settings are copied and one flag is changed, so the fades and other audio
            // values go back as they were.
            AudioSettings audio = clip.details().audio;
            audio.muted = !unmute;
            return std::make_shared<const UpdateClipAudioCommand>(t, clip.id, audio);
        });
        store.commitTransaction(named.named  ? (unmute ? QStringLiteral("Unmute Clips") : QStringLiteral("Mute Clips"))
                                    : unmute ? QStringLiteral("Unmute All")
                                             : QStringLiteral("Mute Music"),
                                true);
    }
    const QList<QString> changed = changedClips(*timeline, *store.currentTimeline(), ids);
    // `anySound` separates two cases that both end with an empty list: a timeline without any
    // music or audio clip, and one where all of them are muted already.
    if (changed.isEmpty()) {
        toast(router, false, title, {},
              named.named     ? (unmute ? QStringLiteral("Those clips are not muted; nothing was changed.")
                                        : QStringLiteral("Those clips are already muted; nothing was changed."))
                  : unmute    ? QStringLiteral("No clip is muted; nothing was changed.")
                  : !anySound ? QStringLiteral("No music or audio clip to mute; nothing was changed.")
                              : QStringLiteral("The music and audio clips are already muted; nothing was changed."));
        return true;
    }
    toast(router, true, title, changed,
          QStringLiteral("%1 %2.")
              .arg(unmute ? QStringLiteral("Unmuted") : QStringLiteral("Muted"))
              .arg(CountText::of(changed.size(), u"clip")));
    return true;
}

// The command used here can only flip a lock, so the clips are filtered by their present state
// first. What is left needs exactly one flip each.
bool lockClips(AICommandRouter& router, const AICommandText& text)
{
    const bool unlock = text.hasWord("unlock");
    EditorStore& store = router.session().store();
    if (!store.currentTimeline())
        return true;
    const std::optional<Timeline> timeline = store.currentTimeline();
    // Clips the command names win over the selection.
    const NamedClips named = namedClips(*timeline, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, unlock ? QStringLiteral("Unlock") : QStringLiteral("Lock"), {}, named.refusal);
        return true;
    }
    const QList<QString> targets = named.named ? named.ids : targetClips(router);
    // The lock command flips a clip's protection: decide from that flag, so that
    // locking a locked clip never unlocks it. Nothing to flip records no step.
    QList<QString> toggled;
    QSet<QString> seen;
    const QHash<QString, const Clip*> byID = clipsByID(*timeline);
    for (const QString& id : targets) {
        const Clip* clip = id.isEmpty() ? nullptr : byID.value(id);
        // A clip without constraints counts as unlocked.
        const bool isLocked = clip && clip->details().constraints && clip->details().constraints->protectedRegion;
        // Locking (`unlock` false) picks clips that are not locked, unlocking picks those that
        // are. The `seen` test matters because a doubled id would be flipped twice and end up
        // where it began.
        if (clip && isLocked == unlock && !seen.contains(id)) {
            seen.insert(id);
            toggled.append(id);
        }
    }
    if (!toggled.isEmpty()) {
        store.beginTransaction();
        // The flips run inside one transaction, so locking five clips is recorded as a single
        // step.
        editEachClip(store, toggled, [](const Timeline& t, const Clip& clip) {
            return std::make_shared<const ToggleClipLockedCommand>(t, clip.id);
        });
        store.commitTransaction(unlock ? QStringLiteral("Unlock Clips") : QStringLiteral("Lock Clips"), true);
    }
    const QString title = unlock ? QStringLiteral("Unlock") : QStringLiteral("Lock");
    if (toggled.isEmpty()) {
        // Tells a command with no clip to act on from one whose clips are already in the wanted
        // state. Targets that are not on this timeline count as none.
        const bool none = clipsOnTimeline(*timeline, targets).isEmpty();
        toast(router, false, title, {},
              none ? QStringLiteral("Select a clip to %1; nothing was changed.")
                         .arg(unlock ? QStringLiteral("unlock") : QStringLiteral("lock"))
                   : QStringLiteral("Already %1; nothing was changed.")
                         .arg(unlock ? QStringLiteral("unlocked") : QStringLiteral("locked")));
        return true;
    }
    toast(router, true, title, toggled,
          QStringLiteral("%1 %2.")
              .arg(unlock ? QStringLiteral("Unlocked") : QStringLiteral("Locked"))
              .arg(CountText::of(toggled.size(), u"clip")));
    return true;
}

} // namespace oryn::AICommandGrammar
