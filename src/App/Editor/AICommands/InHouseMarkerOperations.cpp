// Marker suggestions, chapters and splitting at markers of the in-house workflow.

#include "AI/Agent/TypedDuration.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "Core/Engine/Timeline/AddMarkerCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/AssistiveEditRuns.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/SpelledNumbers.h"

#include <QRegularExpression>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <set>

namespace oryn::InHouseOperations {

namespace {

using namespace InHouseTimelineEdits;
using Tone = WorkspaceActionTone;

constexpr double kLongTakeSeconds = 30;
// Counted in frames, unlike the seconds above: one second at 30 fps, half a second at 60.
constexpr qint64 kLongTakeMarkerDistance = 30;
// Limits the candidates looked at, not the markers added: one skipped because a marker is near
// still uses up a place. The B-roll limit below works the same way.
constexpr qsizetype kMaxCutPoints = 8;
constexpr qsizetype kMaxBRollPoints = 5;

/// A rate usable in frame arithmetic: the timeline's, 30 when it is not a positive number.
double rateOf(const Timeline& timeline)
{
    // Callers divide by this rate and build distances from it, so zero, negative, infinite and NaN
    // rates must not get through.
    return std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
}

} // namespace

void chapterMarkers(InHouseWorkflowRouter& router, const AICommandText&)
{
    // The run adds the markers itself and hands back only their number, so all that is left here
    // is choosing the message.
    const qint64 added = AssistiveEditRuns::chapterMarkers(router.store());
    if (added < 1)
        router.showStatus(QStringLiteral("No new chapter candidates — run Analyze Project first."), Tone::blocked);
    else
        router.showStatus(QStringLiteral("Added %1.").arg(CountText::of(added, u"chapter marker")), Tone::success);
}

void flagLongTakes(InHouseWorkflowRouter& router, const AICommandText&)
{
    const std::optional<Timeline> timeline = router.store().currentTimeline();
    if (!timeline)
        return;
    const double fps = std::max(1.0, rateOf(*timeline));
    QList<const Clip*> longTakes;
    // Strictly longer: at 30 fps a clip of 900 frames is exactly 30 seconds and passes, one of 901
    // is flagged. Gaps are left out, however long. The stored pointers refer to the local timeline
    // copy, which stays unchanged to the end of the function.
    for (const Clip& clip : timeline->primaryStoryline)
        if (!ClipKind::isGap(clip.type) && double(clip.durationFrames) / fps > kLongTakeSeconds)
            longTakes.append(&clip);
    if (longTakes.isEmpty()) {
        router.showStatus(QStringLiteral("No clips longer than 30s on primary storyline."), Tone::success);
        return;
    }
    Timeline after = *timeline;
    qint64 flagged = 0;
    for (const Clip* clip : longTakes) {
        // Tested against the growing copy, so markers added earlier in this loop count as well as
        // those from a former run.
        if (markerNear(after, clip->timelineStartFrame, kLongTakeMarkerDistance, QStringLiteral("purple")))
            continue;
        // Rounded to whole seconds for the label: 912 frames at 30 fps are 30.4 seconds and read
        // "30s".
        const QString seconds = QString::asprintf("%.0f", double(clip->durationFrames) / fps);
        after.markers.append(
            marker(clip->timelineStartFrame, QStringLiteral("Long Take (") + seconds + QStringLiteral("s)"),
                   QStringLiteral("purple"), QStringLiteral("Clip exceeds 30s — consider trimming or adding B-roll")));
        ++flagged;
    }
    if (flagged == 0) {
        router.showStatus(QStringLiteral("Long takes already flagged."), Tone::blocked);
        return;
    }
    // New markers were appended at the end of the list, so the order is restored before the
    // timeline is recorded.
    sortMarkers(after);
    record(router.store(), QStringLiteral("Flag Long Takes"), *timeline, after, false);
    router.showStatus(QStringLiteral("Flagged %1 with purple markers.").arg(CountText::of(flagged, u"long take")),
                      Tone::success);
}

// Pools silence ends, beats and shot starts, thins them out, drops those already on a cut and
// marks the earliest that remain. Each source may be empty; only when nothing is left does it
// refuse.
void cutPointSuggestions(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const double fps = rateOf(*timeline);
    // An ordered set merges frames that several sources name and yields them ascending, which the
    // thinning below relies on.
    std::set<qint64> candidates;
    // The end of a silence is used, the frame where sound comes back, not its start.
    for (const SilenceRegion& region : store.analysis().silenceRegions())
        candidates.insert(region.endFrame);
    for (qint64 beat : store.beatMarkerFrames())
        candidates.insert(beat);
    if (const auto& graph = store.analysis().perceptionGraph())
        for (const PerceptionShot& shot : graph->shots)
            candidates.insert(shot.startFrame);
    // Half a second, truncated to whole frames: 15 at 30 fps, 14 at 29.97.
    const qint64 spacing = qint64(fps * 0.5);
    QList<qint64> kept;
    // Each frame is measured from the last one kept, not the last one seen. With a spacing of 15
    // and candidates 100, 110 and 116, 110 is dropped and 116 stays, being 16 after 100.
    for (qint64 frame : candidates)
        if (kept.isEmpty() || frame - kept.constLast() >= spacing)
            kept.append(frame);
    QSet<qint64> boundaries;
    for (const Clip& clip : timeline->primaryStoryline) {
        boundaries.insert(clip.timelineStartFrame);
        boundaries.insert(clip.timelineStartFrame + clip.durationFrames);
    }
    // Only an exact match with a primary clip's start or end removes a frame, since there is
    // already a cut there; a frame beside it stays.
    kept.removeIf([&](qint64 frame) { return boundaries.contains(frame); });
    if (kept.isEmpty()) {
        router.showStatus(QStringLiteral("No cut suggestions — run Analyze Project and transcribe audio first."),
                          Tone::blocked);
        return;
    }
    Timeline after = *timeline;
    // A fifth of a second, 6 frames at 30 fps: a suggestion this close to an existing marker would
    // add nothing new.
    const qint64 near = qint64(fps * 0.2);
    qint64 added = 0;
    // The list is ascending, so the limit favours the start of the timeline.
    for (qsizetype i = 0; i < std::min(kept.size(), kMaxCutPoints); ++i) {
        if (markerNear(after, kept.at(i), near, QStringLiteral("blue")))
            continue;
        after.markers.append(marker(kept.at(i), QStringLiteral("Cut"), QStringLiteral("blue"),
                                    QStringLiteral("AI suggested cut point")));
        ++added;
    }
    if (added == 0) {
        router.showStatus(QStringLiteral("All suggested cuts already have markers nearby."), Tone::blocked);
        return;
    }
    sortMarkers(after);
    record(store, QStringLiteral("Suggest Cut Points"), *timeline, after, true);
    router.showStatus(QStringLiteral("Added %1 (blue markers).").arg(CountText::of(added, u"cut point suggestion")),
                      Tone::success);
}

void brollMarkers(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const auto& graph = store.analysis().perceptionGraph();
    // A missing timeline and a missing analysis end here alike, with the same message.
    if (!timeline || !graph) {
        router.showStatus(QStringLiteral("Run Analyze Project first to detect long shots for B-roll."), Tone::blocked);
        return;
    }
    const double fps = rateOf(*timeline);
    QList<const PerceptionShot*> longShots;
    // Three seconds exactly is enough: at 30 fps a shot of 90 frames counts. The pointers refer
    // into the graph read above, which must not be replaced before the loop below is done.
    for (const PerceptionShot& shot : graph->shots)
        if (double(shot.endFrame - shot.startFrame) >= fps * 3)
            longShots.append(&shot);
    if (longShots.isEmpty()) {
        router.showStatus(QStringLiteral("No long shots found — all shots are under 3 s."), Tone::blocked);
        return;
    }
    Timeline after = *timeline;
    qint64 added = 0;
    for (qsizetype i = 0; i < std::min(longShots.size(), kMaxBRollPoints); ++i) {
        const PerceptionShot& shot = *longShots.at(i);
        // Start plus half the length, in whole frames: a shot from 100 to 205 is marked at 152.
        const qint64 middle = shot.startFrame + (shot.endFrame - shot.startFrame) / 2;
        if (markerNear(after, middle, qint64(fps)))
            continue;
        after.markers.append(marker(middle, QStringLiteral("B-Roll"), QStringLiteral("orange"),
                                    QStringLiteral("Long shot — consider inserting B-roll here")));
        ++added;
    }
    if (added == 0) {
        router.showStatus(QStringLiteral("B-roll markers already placed for all long shots."), Tone::blocked);
        return;
    }
    sortMarkers(after);
    record(store, QStringLiteral("B-Roll Markers"), *timeline, after, true);
    router.showStatus(QStringLiteral("Added %1 (orange).").arg(CountText::of(added, u"B-roll suggestion marker")),
                      Tone::success);
}

void smartTrims(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    // Works from the transcript words in the store and returns the number of markers added; zero
    // leads to the hint to transcribe or analyze first.
    const qint64 added = AssistiveEditRuns::smartTrims(store, store.analysis().transcriptWords());
    if (added < 1)
        router.showStatus(QStringLiteral("No smart trim points found — transcribe audio or analyze project first."),
                          Tone::blocked);
    else
        router.showStatus(
            QStringLiteral("Added %1 (cyan markers).").arg(CountText::of(added, u"smart trim suggestion")),
            Tone::success);
}

namespace {

/// Markers at every `interval` ("add markers every 2 seconds"): from one interval
/// in up to the timeline's end, as one step; a step that would add more than
/// kMostRepeatedMarkers, or an interval that is no length, refuses.
constexpr qsizetype kMostRepeatedMarkers = 500;

// Here "after" is the text that followed the word "every", not a changed timeline as in the
// functions above.
void repeatedMarkers(InHouseWorkflowRouter& router, const Timeline& timeline, const QString& after, const QString& name)
{
    EditorStore& store = router.store();
    const double fps = std::max(1.0, rateOf(timeline));
    const std::optional<TypedDuration> every = TypedDuration::find(after, fps);
    // Stays empty when no duration was read, when it was refused or when its frame count is
    // unusable, so the check below covers all three. A refusal keeps its own reason in the
    // message.
    const std::optional<qint64> interval = every && every->refusal.isEmpty() ? every->framesAt(fps) : std::nullopt;
    // An interval below one frame could not move the loop forward.
    if (!every || !every->refusal.isEmpty() || !interval || *interval < 1) {
        router.showStatus(
            every && !every->refusal.isEmpty()
                ? every->refusal + QStringLiteral("; no marker was added.")
                : QStringLiteral("Name how often, such as \u201Cevery 2 seconds\u201D; no marker was added."),
            Tone::blocked);
        return;
    }
    QList<qint64> frames;
    // Frame 0 and the end itself get no marker: 300 frames at an interval of 60 give 60, 120, 180
    // and 240. The list may grow to one more than the limit, which is enough to tell too many from
    // exactly 500 and keeps a tiny interval from filling memory.
    for (qint64 f = *interval; f < timeline.durationFrames && frames.size() <= kMostRepeatedMarkers; f += *interval)
        frames.append(f);
    if (frames.isEmpty() || frames.size() > kMostRepeatedMarkers) {
        router.showStatus(
            frames.isEmpty() ? QStringLiteral("The timeline is shorter than %1; no marker was added.").arg(every->typed)
                             : QStringLiteral("Every %1 would add more than %2; no marker was added.")
                                   .arg(every->typed, CountText::of(kMostRepeatedMarkers, u"marker")),
            Tone::blocked);
        return;
    }
    // One snapshot for all of them: one step that undo takes back whole.
    Timeline marked = timeline;
    // Each command is built on the result of the one before and used only for its after(); none of
    // them is executed on the store.
    for (qint64 f : frames)
        marked = AddMarkerCommand(marked, marker(f, name, QStringLiteral("blue"), std::nullopt)).after();
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Add Markers"), timeline, marked, true));
    router.showStatus(QStringLiteral("Added %1 every %2.").arg(CountText::of(frames.size(), u"marker"), every->typed),
                      Tone::success);
}

} // namespace

void namedMarker(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // "add markers every 2 seconds" asks for many markers, never one.
    static const QRegularExpression every(QStringLiteral(R"(\bevery\b(.*)$)"));
    // Number words are turned into digits first, so "every two seconds" reads like "every 2
    // seconds", and the capture hands on what follows "every". The name is read from the command
    // itself, not from the normalised text.
    if (const QRegularExpressionMatch m = every.match(SpelledNumbers::withDigits(text.normalized)); m.hasMatch()) {
        repeatedMarkers(router, *timeline, m.captured(1), InHouseCommandReadings::markerName(text.command));
        return;
    }
    // Clock forms and forms like "2.5s" are tried first; the general duration reading below is
    // asked only when this one finds no time at all.
    InHouseCommandReadings::ReadFrames read = InHouseCommandReadings::markerFrame(text.command, rateOf(*timeline));
    // A time in words ("at two seconds", "at frame 95") is the marker's place too, never the playhead instead.
    if (!read.named) {
        if (const std::optional<TypedDuration> typed = TypedDuration::find(text.normalized, rateOf(*timeline))) {
            if (!typed->refusal.isEmpty() || typed->isNegative()) {
                router.showStatus(
                    (typed->refusal.isEmpty() ? typed->typed + QStringLiteral(" is before the start") : typed->refusal)
                        + QStringLiteral("; no marker was added."),
                    Tone::blocked);
                return;
            }
            // Marks the time as named even if its frame count does not fit, so the check further
            // down refuses it instead of using the playhead.
            read = {true, typed->framesAt(rateOf(*timeline))};
        }
    }
    // Comes before the check for missing frames, because a refused time carries a reason worth
    // showing.
    if (!read.refusal.isEmpty()) {
        router.showStatus(read.refusal + QStringLiteral("; no marker was added."), Tone::blocked);
        return;
    }
    if (read.named && !read.frames) {
        router.showStatus(QStringLiteral("That marker time is beyond any timeline; no marker was added."),
                          Tone::blocked);
        return;
    }
    // The playhead is used only when the command names no time: a named one without frames has
    // returned above.
    const qint64 frame = read.frames.value_or(store.playheadFrame());
    const QString name = InHouseCommandReadings::markerName(text.command);
    store.execute(
        std::make_shared<AddMarkerCommand>(*timeline, marker(frame, name, QStringLiteral("blue"), std::nullopt)));
    router.showStatus(QStringLiteral("Marker \"") + name + QStringLiteral("\" added."), Tone::success);
}

void splitAtMarkers(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    QList<qint64> frames;
    // A marker at frame 0 has nothing before it to cut off, so it is neither used nor counted.
    for (const Marker& m : timeline->markers)
        if (m.frame > 0)
            frames.append(m.frame);
    if (frames.isEmpty()) {
        router.showStatus(QStringLiteral("No markers to split at."), Tone::blocked);
        return;
    }
    QList<qint64> ascending = frames;
    std::sort(ascending.begin(), ascending.end());
    // Groups the separate blade commands into the single step named at the commit.
    store.beginTransaction();
    for (qint64 frame : ascending) {
        // Read anew for every marker, because the previous cut changed the clips. With a clip from
        // 0 to 300 and markers at 100 and 200, the second cut must find the piece from 100 to 300,
        // not the clip as it was.
        const std::optional<Timeline> current = store.currentTimeline();
        if (!current)
            break;
        QSet<QString> ids;
        // Both comparisons are strict, so a marker on a clip's edge cuts nothing and no empty
        // piece arises. This also makes a second marker on the same frame harmless, as the first
        // cut has put an edge there. Connected clips are cut along with the primary ones.
        for (const ClipList* list : {&current->primaryStoryline, &current->connectedClips})
            for (const Clip& clip : *list)
                if (!ClipKind::isGap(clip.type) && clip.timelineStartFrame < frame
                    && frame < clip.timelineStartFrame + clip.durationFrames)
                    ids.insert(clip.id);
        if (!ids.isEmpty())
            store.execute(std::make_shared<BladeClipCommand>(*current, ids, frame));
    }
    // Leaving the loop early also leads here, so the transaction opened above is closed on each
    // path.
    store.commitTransaction(QStringLiteral("Split at Markers"), false);
    const qint64 n = frames.size();
    router.showStatus(QStringLiteral("Split clips at %1.").arg(CountText::of(n, u"marker")), Tone::success);
}

} // namespace oryn::InHouseOperations
