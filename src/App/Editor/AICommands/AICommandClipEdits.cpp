/*
 * Carries out typed requests to remove, copy or reverse clips, each ending in a toast that reports
 * success or says why nothing changed. A handler holds its own copy of the store's current
 * timeline, picks clip ids from it and makes the edit as one AI step. Removals and copies settle
 * every refusal before the store is edited, while reversal edits first and then compares the two
 * timelines to learn what changed. A true return means the text was dealt with, even if it was
 * refused or there is no timeline; only the removal by position returns false, when the text holds
 * no time.
 */
#include "App/Editor/AICommands/AICommandGrammar.h"

#include "AI/Agent/TypedDuration.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

#include <cmath>

// Removals by time and length, and copies: the clip structure commands that read
// a typed time or count.
namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

namespace {

/// Seconds as a removal's toast writes them: "1s", "2.5s".
QString secondsText(double seconds, int decimals)
{
    // Scaling by the number of decimals tests whether the value fits in them; the tolerance
    // absorbs floating-point error. With one decimal, 2 gives "2.0s" and 0.5 gives "0.5s", but
    // 0.25 scales to 2.5, is not whole, and goes to shortNumber instead of being rounded to a
    // wrong length.
    const double scaled = seconds * std::pow(10.0, decimals);
    return (std::abs(scaled - std::round(scaled)) < 1e-9 ? QString::number(seconds, 'f', decimals)
                                                         : AICommandNumbers::shortNumber(seconds))
        + QLatin1Char('s');
}

/// Why `typed` cannot be the time a removal reads, or empty when it can be.
QString unusableTime(const TypedDuration& typed, double fps, const char* negative)
{
    if (!typed.refusal.isEmpty())
        return typed.refusal;
    // Callers dereference framesAt(fps) once this returns empty, so the missing-frame test must
    // stay, and they must pass the same fps here as there.
    if (typed.isNegative() || !typed.framesAt(fps))
        return typed.typed + QLatin1Char(' ') + QLatin1String(negative);
    return {};
}

/// The removable clips of `clips` that `wanted` picks, each once, in order.
template <class Wanted>
QList<QString> removableWhere(const QList<const Clip*>& clips, Wanted wanted)
{
    QList<QString> ids;
    // An id that occurs twice in the list is reported once, at its first place, so the toast's
    // count is a count of distinct clips.
    QSet<QString> seen;
    for (const Clip* c : clips)
        if (removable(*c) && wanted(*c) && !seen.contains(c->id)) {
            seen.insert(c->id);
            ids.append(c->id);
        }
    return ids;
}

/// Deletes `ids` as one AI-made step.
void removeAsAI(EditorStore& store, const Timeline& timeline, const QList<QString>& ids)
{
    // The set drops the order of the ids, which is why callers keep their own list for the toast.
    executeAsAI(store,
                DeleteClipCommand(timeline, QSet<QString>(ids.cbegin(), ids.cend()), TimelineEditMode::constrained));
}

} // namespace

// Looks at storyline and connected clips alike and removes whole clips by where they start. At 30
// fps "after 10s" is frame 300: a clip starting at 300 goes, while one starting at 290 and running
// past 300 stays uncut.
bool removeAfter(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    // A rate of zero, below zero or NaN becomes 1, because std::max returns its first argument
    // when the comparison is false. The time is parsed and turned into frames at this one rate.
    const double fps = std::max(1.0, timeline->frameRate);
    const std::optional<TypedDuration> typed = TypedDuration::find(text.normalized, fps);
    // The only false return: without a time there is no position to remove from, so the text is
    // left unhandled.
    if (!typed)
        return false;
    const QString title = QStringLiteral("Remove After");
    if (const QString why = unusableTime(*typed, fps, "is before the start of the timeline"); !why.isEmpty()) {
        toast(router, false, title, {}, why + QStringLiteral("; nothing was removed."));
        return true;
    }
    const qint64 frame = *typed->framesAt(fps);
    const QList<QString> ordered =
        removableWhere(allClips(*timeline), [&](const Clip& c) { return c.timelineStartFrame >= frame; });
    if (ordered.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("No removable clips found after that position (locked or protected clips skipped)."));
        return true;
    }
    removeAsAI(store, *timeline, ordered);
    // The toast repeats the time in seconds as it was parsed, not the frame it became.
    const QString at = secondsText(typed->seconds, 0);
    toast(router, true, QStringLiteral("Remove After %1").arg(at), ordered,
          QStringLiteral("Removed %1 after %2.").arg(CountText::of(ordered.size(), u"clip"), at));
    return true;
}

// Only storyline clips are measured; connected clips are left alone however short they are. The
// comparison is strict: for 2 seconds at 30 fps the threshold is 60 frames, so a clip of 59 goes
// and one of 60 stays.
bool removeShort(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const double fps = std::max(1.0, timeline->frameRate);
    const QString title = QStringLiteral("Remove Short Clips");
    // Without a length the shortest clips kept are half a second long, and the toast says so.
    double seconds = 0.5;
    // The cast drops the fraction: at 25 fps half a second is 12.5 frames, so the threshold is 12
    // and a 12-frame clip is kept.
    qint64 threshold = qint64(seconds * fps);
    if (const std::optional<TypedDuration> typed = TypedDuration::find(text.normalized, fps)) {
        if (const QString why = unusableTime(*typed, fps, "is not a length"); !why.isEmpty()) {
            toast(router, false, title, {}, why + QStringLiteral("; nothing was removed."));
            return true;
        }
        // Seconds and threshold change together, so the length named in the toast is the one the
        // clips were measured against.
        seconds = typed->seconds;
        threshold = *typed->framesAt(fps);
    }
    QList<const Clip*> storyline;
    for (const Clip& c : timeline->primaryStoryline)
        storyline.append(&c);
    const QList<QString> ordered =
        removableWhere(storyline, [&](const Clip& c) { return c.durationFrames < threshold; });
    const QString under = secondsText(seconds, 1);
    if (ordered.isEmpty()) {
        toast(router, false, title, {}, QStringLiteral("No removable clips found under %1.").arg(under));
        return true;
    }
    removeAsAI(store, *timeline, ordered);
    toast(router, true, title, ordered,
          QStringLiteral("Removed %1 under %2.").arg(CountText::of(ordered.size(), u"clip"), under));
    return true;
}

// Builds the whole resulting timeline in memory and commits it as a single snapshot step, so one
// undo takes back every copy.
bool duplicateClips(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    const QString title = QStringLiteral("Duplicate");
    // Clips the command names win over the selection.
    const NamedClips named = namedClips(*timeline, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    // The flag decides, not whether ids is empty: a request that names clips never falls back to
    // the selection.
    const QList<QString> found = named.named ? named.ids : clipsOnTimeline(*timeline, targetClips(router));
    if (found.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("Select a clip or name one (\"clip 2\", \"the first clip\"); nothing was duplicated."));
        return true;
    }
    // "twice", "three times", "5 copies": that many copies, one after another.
    const AICommandNumbers::CountReading count =
        AICommandNumbers::copies(withoutClipReferences(*timeline, text.normalized));
    // Clip references were blanked before the count was read, so the 2 in "duplicate clip 2 three
    // times" is not taken for a number of copies.
    if (!count.refusal.isEmpty()) {
        toast(router, false, title, {}, count.refusal);
        return true;
    }
    const qint64 times = count.count.value_or(1);
    const QString step =
        times == 1 ? QStringLiteral("Duplicate Clips") : QStringLiteral("Duplicate Clips \u00D7%1").arg(times);
    // Each clip's copies go right after it: on the storyline they are placed in its
    // order and the clips behind move along (their connected clips with them); a
    // connected clip's copies follow it on its lane.
    // One pass over each list: a clip's place is never looked for per clip.
    const QSet<QString> wanted(found.cbegin(), found.cend());
    // Guards against an id that occurs more than once: only its first clip is copied, the
    // storyline being searched before the connected clips.
    QSet<QString> done;
    QList<QString> copies;
    const auto copiesOf = [&](const Clip& source, ClipList& into) {
        Clip copy = source;
        copy.selected = false;
        for (qint64 k = 1; k <= times; ++k) {
            // Every copy needs an id of its own, since look-ups, selection and the toast all go by
            // id.
            copy.id = newUuidString();
            // For a connected clip this is the final place unless followParents moves it: a source
            // at frame 100 lasting 50, copied twice, gets copies at 150 and 200. Storyline copies
            // have theirs overwritten below.
            copy.timelineStartFrame = source.timelineStartFrame + copy.durationFrames * k;
            copies.append(copy.id);
            into.append(copy);
        }
    };
    Timeline after = *timeline;
    ClipList storyline;
    storyline.reserve(timeline->primaryStoryline.size() + (wanted.size() * times));
    for (const Clip& c : timeline->primaryStoryline) {
        storyline.append(c);
        if (wanted.contains(c.id) && !done.contains(c.id)) {
            done.insert(c.id);
            copiesOf(c, storyline);
        }
    }
    after.primaryStoryline = std::move(storyline);
    // Walks the untouched timeline while appending to the new one, so fresh copies are never
    // visited and the list being read does not change.
    for (const Clip& c : timeline->connectedClips)
        if (wanted.contains(c.id) && !done.contains(c.id)) {
            done.insert(c.id);
            copiesOf(c, after.connectedClips);
        }
    // Lays the storyline end to end from frame 0. With A of 50 frames and B of 30, two copies of A
    // put the A clips at 0, 50 and 100 and B at 150. A negative duration counts as 0 so that
    // starts never run backwards.
    qint64 start = 0;
    for (Clip& c : after.primaryStoryline) {
        c.timelineStartFrame = start;
        start += std::max<qint64>(0, c.durationFrames);
    }
    after.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(std::move(after.primaryStoryline));
    // Compares with the original timeline, so it has to come after the storyline starts are
    // settled; the total duration is taken last, once connected clips have their places too.
    after = TimelineEngine::followParents(*timeline, std::move(after));
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    if (!copies.isEmpty())
        executeAsAI(store, TimelineSnapshotCommand(step, *timeline, after, true));
    if (copies.isEmpty()) {
        toast(router, false, title, {}, QStringLiteral("No clip could be duplicated; nothing was changed."));
        return true;
    }
    // Two clips copied three times read "Duplicated 2 clips 3 times (6 copies)"; for a single copy
    // each, the number of copies equals the number of clips and is given alone.
    toast(
        router, true, title, copies,
        times == 1
            ? QStringLiteral("Duplicated %1 \u2014 placed after originals.").arg(CountText::of(copies.size(), u"clip"))
            : QStringLiteral("Duplicated %1 %2 times (%3 copies) \u2014 placed after originals.")
                  .arg(CountText::of(found.size(), u"clip"))
                  .arg(times)
                  .arg(copies.size()));
    return true;
}

// Words about ordering rule the request out, so "reverse the clip order" is not read as playing
// clips backwards.
bool reversesClips(const AICommandText& text)
{
    return text.hasAnyWord({"reverse", "backwards", "backward"})
        && !text.hasAnyWord({"order", "sequence", "resequence", "shuffle"});
}

bool reverseClips(AICommandRouter& router, const AICommandText& text)
{
    EditorStore& store = router.session().store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return true;
    const QString title = QStringLiteral("Reverse");
    // Clips the command names win over the selection.
    const NamedClips named = namedClips(*before, text);
    if (!named.refusal.isEmpty()) {
        toast(router, false, title, {}, named.refusal);
        return true;
    }
    const QList<QString> found = named.named ? named.ids : clipsOnTimeline(*before, targetClips(router));
    if (found.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("Select a clip or name one (\"clip 2\", \"the first clip\"); nothing was changed."));
        return true;
    }
    // The hash holds pointers into the local timeline copy, which therefore has to outlive it.
    // Clips already reversed are filtered out here, so asking twice does not turn them forwards
    // again.
    const QHash<QString, const Clip*> byID = clipsByID(*before);
    QList<QString> toSet;
    for (const QString& id : found)
        if (const Clip* clip = byID.value(id); clip && !clip->details().reversed.value_or(false))
            toSet.append(id);
    // One step for the whole pass; each clip keeps its speed.
    aiStep(store, title, [&] {
        // The command sets speed and direction together, so the current speed is passed back in,
        // or 1.0 where the clip stores none.
        editEachClip(store, toSet, [](const Timeline& t, const Clip& clip) {
            return std::make_shared<const SetClipSpeedCommand>(t, clip.id, clip.details().speed.value_or(1.0), true);
        });
    });
    // The store is read again after the edit, so the toast counts clips that really differ, not
    // those that were asked for.
    const QList<QString> changed = changedClips(*before, *store.currentTimeline(), toSet);
    if (changed.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("The %1 already %2 backwards; nothing was changed.")
                  .arg(CountText::noun(found.size(), u"clip"), CountText::verb(found.size(), u"plays", u"play")));
        return true;
    }
    toast(router, true, title, changed,
          QStringLiteral("%1 now %2 backwards.")
              .arg(CountText::of(changed.size(), u"clip"), CountText::verb(changed.size(), u"plays", u"play")));
    return true;
}

} // namespace oryn::AICommandGrammar
