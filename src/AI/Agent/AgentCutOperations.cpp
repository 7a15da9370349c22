/*
 * Carries out five cutting edits on a timeline, each in two stages. The prepare step checks what
 * it can from the request alone and returns a ready future, which holds either a finished result
 * or a function that later receives the store and the timeline. That function works out the whole
 * edit from the timeline it is given, on a copy or as a set of clip ids, and only then opens a
 * store transaction, executes one command and commits. Refusals and "nothing was changed" results
 * return before a transaction begins, so they leave the document and the store's transaction level
 * as they were. Cuts and trims are worked out from the latest clip to the earliest, because
 * shortening the storyline moves only what comes after.
 */
#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/StorylineRangeCuts.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionShot.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/CountText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

// The cutting operations: silent pauses, filler words, trimming to a length,
// putting the storyline in a new order and applying an AI draft.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentResults::failure;
using AgentResults::success;

// Upper bound for frame numbers taken from a request. A start and a length that both sit at the
// bound add up to 2^41, far inside qint64.
constexpr qint64 kMaxFrames = qint64(1) << 40; // about a thousand years at 30 fps
constexpr qsizetype kMaxDraftClips = 100'000;
/// More separate cuts than any dialogue needs at once; each cut edits the storyline.
constexpr qsizetype kMaxFillerCuts = 10'000;

// One wording for two uses: the whole failure when stale shots were the reason nothing could go,
// and a closing remark when other clips were still removed.
QString staleAnalysis()
{
    return QStringLiteral("Analysis is out of date. Run Analyze Project again.");
}

/// The graph's shots judge only the document they were built from.
bool graphIsCurrent(const EditorStore& store)
{
    // No stamp means no usable graph, so the answer is false. A graph stamped 12 is current while
    // the store counts 12 mutations and out of date once it counts 13.
    const auto stamp = store.analysis().perceptionGraphMutationCount();
    return stamp && *stamp >= store.mutationCount();
}

/// Below this the shot's picture is taken as still.
constexpr double kStillMotion = 0.02;

/// Whether a clip may go on the strength of its quiet sound: it has no picture
/// (a sound clip), or the shot's picture is empty too (dark, still, nobody in it).
/// A quiet clip with something to see is kept.
bool nothingToSee(const Clip& clip, const PerceptionShot& shot)
{
    // Sound clips pass on loudness alone, since the shot's picture belongs to whatever is on
    // screen at that frame and not to them.
    if (ClipKind::isAudio(clip.type))
        return true;
    // All three signs must agree, so one doubtful reading keeps the clip. The negated density test
    // also accepts a value that is not a number as nobody in the shot.
    return shot.luminanceBand == LuminanceBand::dark && shot.motionLevel < kStillMotion && !(shot.subjectDensity > 0);
}

// Only exactly 1 takes the singular; zero takes the plural. Both forms carry their own leading
// space where the caller needs one.
QString plural(qint64 count, const QString& one, const QString& many)
{
    return count == 1 ? one : many;
}

/// The word as the filler set spells it: lower case, punctuation trimmed at both ends.
QString fillerKey(const QString& word)
{
    // "Um," becomes "um", while marks inside a word stay, so "uh-huh" keeps its hyphen. A token
    // made only of punctuation ends as an empty key.
    QString key = word.toLower();
    qsizetype from = 0;
    qsizetype to = key.size();
    while (from < to && (key.at(from).isPunct() || key.at(from).isSpace()))
        ++from;
    // The bound on from stops the two scans from crossing, so the length passed to mid is never
    // negative.
    while (to > from && (key.at(to - 1).isPunct() || key.at(to - 1).isSpace()))
        --to;
    return key.mid(from, to - from);
}

/// One range to cut out of a storyline clip, end exclusive, and the words in it.
struct FillerCut {
    // Timeline frames, already padded and clamped to the host clip.
    qint64 start = 0;
    qint64 end = 0;
    // Grows when neighbouring cuts merge, so the reported total counts words and not cuts.
    qint64 words = 1;
    /// Which storyline clip holds it, in start order.
    qsizetype host = -1;
};

/// The last frame anything of the timeline reaches.
qint64 contentEnd(const Timeline& timeline)
{
    // Clip ends are exclusive and a marker counts at its own frame: a clip at 100 lasting 50 gives
    // 150, and a marker at 180 raises the result to 180. An empty timeline gives 0.
    qint64 end = 0;
    for (const Clip& clip : timeline.primaryStoryline)
        end = std::max(end, frames::plus(clip.timelineStartFrame, clip.durationFrames));
    for (const Clip& clip : timeline.connectedClips)
        end = std::max(end, frames::plus(clip.timelineStartFrame, clip.durationFrames));
    for (const Marker& marker : timeline.markers)
        end = std::max(end, marker.frame);
    return end;
}

// Records the edit as a whole timeline before and after, so the caller must have finished every
// change in the after copy. Callers wrap it in beginTransaction and commitTransaction.
void executeSnapshot(EditorStore& store, const QString& name, const Timeline& before, const Timeline& after,
                     bool isAIGenerated)
{
    store.execute(std::make_shared<const TimelineSnapshotCommand>(name, before, after, isAIGenerated));
}

} // namespace

// Picks storyline clips that are gaps, carry the "silence" role, or are quiet with nothing to see,
// then deletes them with one command. Loudness and picture come from the perception graph, so
// without a graph only gaps and clips with that role can go.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::RemoveSilentPauses& edit,
                                                 const AgentRequest& request)
{
    if (const auto refused =
            AgentChecks::count(edit.minDurationFrames, 0, kMaxFrames, QStringLiteral("The minimum pause length")))
        return AgentResults::ready(failure(*refused));
    const qint64 minimum = edit.minDurationFrames;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([minimum, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        // Read when the edit is applied rather than when it is prepared, so thresholds learned in
        // between count.
        const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
        // The floor of 0.1 keeps the division below from meeting zero or a negative number, and
        // limits the stretch to ten times the requested length.
        const double multiplier =
            std::isfinite(thresholds.pacingTargetMultiplier) ? std::max(thresholds.pacingTargetMultiplier, 0.1) : 1.0;
        // A larger multiplier lowers the bar: a minimum of 30 frames gives 20 at multiplier 1.5
        // and 60 at 0.5. The result is at least 1, so a clip of zero length never qualifies.
        const qint64 effective = std::max<qint64>(1, qint64(double(minimum) / multiplier));
        const auto& graph = store.analysis().perceptionGraph();
        const ShotAtFrame shots(graph);
        const bool current = graphIsCurrent(store);

        qint64 nonGaps = 0;
        for (const Clip& clip : timeline.primaryStoryline)
            if (!ClipKind::isGap(clip.type))
                ++nonGaps;
        // Limits one run to three quarters of the count of non-gap clips, rounded down: 10 such
        // clips allow 7 removals. At least one removal is allowed, so a storyline holding nothing
        // but gaps can still lose one.
        const qint64 cap = std::max<qint64>(1, qint64(double(nonGaps) * 0.75));

        QList<Clip> candidates;
        bool staleSkipped = false;
        qsizetype keptForPicture = 0;
        for (const Clip& clip : timeline.primaryStoryline) {
            if (isProtected(clip) || clip.durationFrames < effective)
                continue;
            // These need no analysis, so they qualify even when the graph is absent or out of
            // date.
            if (ClipKind::isGap(clip.type) || clip.details().semanticRole == QStringLiteral("silence")) {
                candidates.append(clip);
                continue;
            }
            if (!graph)
                continue;
            // The clip is judged by the single shot at its middle frame; a clip at 100 lasting 41
            // frames is looked up at 120.
            const qint64 middle = frames::plus(clip.timelineStartFrame, clip.durationFrames / 2);
            const PerceptionShot* shot = shots.at(middle);
            // Written as a negated less-than so that a loudness that is not a number keeps the
            // clip instead of removing it.
            if (!shot || !shot->audioPresent || !(shot->audioRMS < thresholds.silenceDBThreshold))
                continue;
            // Tested before the age of the graph, so a quiet clip with a visible picture is
            // counted as kept and does not cause the out-of-date message.
            if (!nothingToSee(clip, *shot)) {
                ++keptForPicture;
                continue;
            }
            // Shots found before the last edit may describe other clips by now.
            if (!current) {
                staleSkipped = true;
                continue;
            }
            candidates.append(clip);
        }
        // Latest first, so when the cap cuts the list short it is the earliest pauses that stay in
        // the timeline.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Clip& a, const Clip& b) { return a.timelineStartFrame > b.timelineStartFrame; });
        if (candidates.size() > cap)
            candidates.resize(cap);
        const QString kept = keptForPicture == 0 ? QString()
                                                 : QStringLiteral(" Kept ") + QString::number(keptForPicture)
                + plural(keptForPicture, QStringLiteral(" quiet clip whose picture is not empty."),
                         QStringLiteral(" quiet clips whose picture is not empty."));
        if (candidates.isEmpty()) {
            // A failure only when stale shots held back a clip and nothing else qualified;
            // otherwise finding no pause is a normal success.
            if (staleSkipped)
                return failure(staleAnalysis());
            return success(name,
                           QStringLiteral("No silent pauses found matching criteria; nothing was changed.") + kept);
        }
        QList<QString> skipped;
        for (const Clip& clip : timeline.primaryStoryline)
            if (isProtected(clip) && clip.durationFrames >= minimum)
                skipped.append(clip.id);
        QSet<QString> ids;
        QList<QString> affected;
        for (const Clip& clip : std::as_const(candidates)) {
            ids.insert(clip.id);
            affected.append(clip.id);
        }
        store.beginTransaction();
        store.execute(std::make_shared<const DeleteClipCommand>(timeline, ids, store.viewState().editMode()));
        store.commitTransaction(name, true);
        QString message =
            QStringLiteral("Removed ") + CountText::of(ids.size(), u"silent pause") + QStringLiteral(".") + kept;
        if (staleSkipped)
            message += QLatin1Char(' ') + staleAnalysis();
        return success(name, message, affected, skipped);
    });
}

// Finds the storyline clip under each filler word, turns the word into a slightly padded range
// inside that clip, merges ranges that meet, and removes them all as one snapshot. Words are
// matched during preparation, places only when the timeline is known.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::RemoveFillersFromTranscript& edit,
                                                 const AgentRequest& request)
{
    if (edit.words.isEmpty())
        return AgentResults::ready(failure(QStringLiteral("No transcript words provided for filler removal.")));
    const QString name = request.intent.humanReadableName;
    QList<TranscriptWord> fillers;
    for (const TranscriptWord& word : edit.words)
        if (AITimelineAgent::fillerWords().contains(fillerKey(word.word)))
            fillers.append(word);
    if (fillers.isEmpty())
        return AgentResults::ready(
            success(name, QStringLiteral("No filler words found in transcript; nothing was changed.")));
    return AgentResults::ready([fillers, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const double rate = fps(timeline);
        // The storyline's non-gap clips in start order, to find each word's clip.
        QList<const Clip*> clips;
        // The list holds pointers into the given timeline, which stays unmodified here; edits go
        // to the working copy.
        for (const Clip& clip : timeline.primaryStoryline)
            if (!ClipKind::isGap(clip.type))
                clips.append(&clip);
        // The binary search below relies on this order.
        std::stable_sort(clips.begin(), clips.end(),
                         [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });
        QList<FillerCut> cuts;
        for (const TranscriptWord& word : fillers) {
            const auto after =
                std::upper_bound(clips.cbegin(), clips.cend(), word.startFrame,
                                 [](qint64 frame, const Clip* c) { return frame < c->timelineStartFrame; });
            // The search gives the first clip that starts after the word, so the one before it is
            // the only possible host. With clips starting at 0, 100 and 250, a word at 120 finds
            // the clip at 250 and takes the one at 100. A word ahead of the first clip has no
            // host.
            if (after == clips.cbegin())
                continue;
            const qsizetype host = (after - 1) - clips.cbegin();
            const Clip& clip = *clips.at(host);
            const qint64 clipEnd = frames::plus(clip.timelineStartFrame, clip.durationFrames);
            // The word may start in a gap behind the clip found, because gaps were left out of the
            // list.
            if (word.startFrame >= clipEnd || isProtected(clip))
                continue;
            FillerCut cut;
            // Two frames of padding before the word and one after, held inside the clip: a word
            // from 120 to 130 in a clip from 100 to 200 gives the range 118 to 131.
            cut.start = std::max(clip.timelineStartFrame, frames::minus(word.startFrame, 2));
            cut.end = std::min(frames::plus(word.endFrame, 1), clipEnd);
            cut.host = host;
            const qint64 length = frames::minus(cut.end, cut.start);
            // Clamping can leave an empty range, and a very long range suggests a bad word timing;
            // both are dropped. At 30 fps a range of 60 frames is already too long.
            if (length < 1 || double(length) / rate >= 2) // a cut stays under two seconds
                continue;
            cuts.append(cut);
        }
        // Latest first, so no cut moves the place of one still to come; cuts that
        // overlap inside one clip become one.
        std::sort(cuts.begin(), cuts.end(), [](const FillerCut& a, const FillerCut& b) {
            // For equal starts the longer range comes first, and identical ranges end up side by
            // side, which the duplicate check below depends on.
            return a.start != b.start ? a.start > b.start : a.end > b.end;
        });
        QList<FillerCut> merged;
        FillerCut previous;
        for (const FillerCut& cut : std::as_const(cuts)) {
            // Ranges that only touch merge as well: 105 to 118 joins 118 to 131 and becomes 105 to
            // 131 with two words. Ranges in different clips stay apart even when they meet at the
            // clip boundary.
            if (!merged.isEmpty() && cut.end >= merged.last().start && cut.host == merged.last().host) {
                FillerCut& last = merged.last();
                // A word listed twice is one word.
                if (cut.start != previous.start || cut.end != previous.end)
                    last.words += 1;
                last.start = std::min(last.start, cut.start);
                last.end = std::max(last.end, cut.end);
                // Remembers the range as it was before merging, since the merged one has grown and
                // would no longer match a repeated word.
                previous = cut;
                continue;
            }
            merged.append(cut);
            previous = cut;
        }
        if (merged.size() > kMaxFillerCuts)
            return failure(QStringLiteral("More than ") + QString::number(kMaxFillerCuts)
                           + QStringLiteral(" filler cuts are more than one run takes; remove fillers in parts."));
        // Clips connected to a piece stay, on the piece before it (or after it).
        QList<StorylineRangeCuts::RangeCut> ranges;
        // Keeps the order of merged, so the results of the one-by-one path can be matched back by
        // index.
        ranges.reserve(merged.size());
        for (const FillerCut& cut : std::as_const(merged))
            ranges.append({cut.start, cut.end});
        Timeline working = timeline;
        qint64 removed = 0;
        // The joint cut either yields a whole new timeline, in which case every word counts, or
        // nothing. The fallback then edits the working copy range by range, and only words of
        // ranges reported as done are counted.
        if (std::optional<Timeline> together = StorylineRangeCuts::together(timeline, ranges)) {
            working = std::move(*together);
            for (const FillerCut& cut : std::as_const(merged))
                removed += cut.words;
        } else {
            const QList<bool> done = StorylineRangeCuts::oneByOne(working, ranges);
            for (qsizetype i = 0; i < merged.size(); ++i)
                if (done.at(i))
                    removed += merged.at(i).words;
        }
        if (removed > 0) {
            const QString step = QStringLiteral("Remove Fillers (") + QString::number(removed)
                + plural(removed, QStringLiteral(" word)"), QStringLiteral(" words)"));
            store.beginTransaction();
            executeSnapshot(store, step, timeline, working, true);
            store.commitTransaction(step, true);
        }
        // Words found but none could be cut (too long, outside the storyline): no
        // count of zero as a success.
        if (removed == 0)
            return failure(
                QStringLiteral("No filler word could be cut (protected clips keep theirs, and a cut must lie "
                               "inside the storyline); nothing was changed."),
                name);
        return success(name,
                       QStringLiteral("Removed ") + QString::number(removed)
                           + plural(removed, QStringLiteral(" filler word"), QStringLiteral(" filler words"))
                           + QStringLiteral(" from dialogue."));
    });
}

// Shortens clips at their end, from the last clip backwards, until the excess is used up or every
// unprotected clip is at its shortest. No storyline clip is removed, so the target may not be
// reached, and the message then says so.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::TrimToTargetDuration& edit,
                                                 const AgentRequest& request)
{
    const qint64 target = edit.targetFrames;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([target, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const qint64 second = wholeFps(timeline);
        if (target < second)
            return failure(QStringLiteral("Target duration must be at least 1 second (")
                           + CountText::of(second, u"frame") + QStringLiteral(" at ") + QString::number(second)
                           + QStringLiteral("fps)."));
        const qint64 length = TimelineEngine::timelineDurationFrames(timeline);
        if (target >= length)
            return success(name, QStringLiteral("Timeline already within target duration; nothing was changed."));
        const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
        // The learned value is held between 0.1 second and one hour, with 0.8 second used when it
        // is not finite. At 30 fps, 0.8 second makes the shortest clip 24 frames.
        const double minSeconds =
            std::isfinite(thresholds.minClipLengthSecs) ? std::clamp(thresholds.minClipLengthSecs, 0.1, 3600.0) : 0.8;
        const qint64 shortest = std::max<qint64>(1, qint64(fps(timeline) * minSeconds));
        // The storyline gives up what it runs past the target; a connected clip (a
        // music bed, a title) that runs past the storyline's new end is cut there
        // too, or it would hold the timeline at its old length.
        qint64 storylineEnd = 0;
        for (const Clip& clip : timeline.primaryStoryline)
            storylineEnd = std::max(storylineEnd, frames::plus(clip.timelineStartFrame, clip.durationFrames));
        // Zero or negative when only a connected clip or the stored length runs past the target;
        // the storyline loop then stops at once and only the later steps act.
        qint64 excess = storylineEnd - target;
        QList<Clip> candidates;
        for (const Clip& clip : timeline.primaryStoryline)
            if (!isProtected(clip))
                candidates.append(clip);
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Clip& a, const Clip& b) { return a.timelineStartFrame > b.timelineStartFrame; });
        // Trimming latest first never moves a clip still to be trimmed, so every end
        // edge moves where the timeline argument has it and one packing at the end
        // gives what packing after each trim would.
        QHash<QString, qsizetype> index;
        // Candidates are sorted copies, so each trimmed clip has to find its way back to its
        // original position by id.
        for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
            index.insert(timeline.primaryStoryline.at(i).id, i);
        Timeline working = timeline;
        QList<QString> affected;
        for (const Clip& clip : std::as_const(candidates)) {
            if (excess <= 0)
                break;
            const qint64 room = clip.durationFrames - shortest;
            if (room < 1)
                continue;
            // With 100 frames of excess and a shortest length of 24, a clip of 90 gives up 66 and
            // leaves 34 for the clip before it.
            const qint64 trim = std::min(excess, room);
            working.primaryStoryline[index.value(clip.id)] = TimelineEngine::trimmed(
                clip, TimelineTrimEdge::end, frames::plus(clip.timelineStartFrame, clip.durationFrames - trim));
            affected.append(clip.id);
            excess -= trim;
        }
        // Packing comes before followParents, which needs the final storyline to compare with the
        // original one.
        working.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(std::move(working.primaryStoryline));
        working = TimelineEngine::followParents(timeline, std::move(working));
        // Starts at the target and rises to the storyline's real end, so connected clips are never
        // cut back further than a storyline that could not shrink enough.
        qint64 end = target;
        for (const Clip& clip : working.primaryStoryline)
            end = std::max(end, frames::plus(clip.timelineStartFrame, clip.durationFrames));
        // Runs backwards so that removing an entry does not shift the ones still to be visited.
        for (qsizetype i = working.connectedClips.size() - 1; i >= 0; --i) {
            const Clip& clip = working.connectedClips.at(i);
            if (isProtected(clip) || frames::plus(clip.timelineStartFrame, clip.durationFrames) <= end)
                continue;
            // Taken before the removal, because clip refers into the list and is no longer valid
            // after removeAt.
            affected.append(clip.id);
            if (clip.timelineStartFrame >= end)
                working.connectedClips.removeAt(i);
            else
                working.connectedClips[i] = TimelineEngine::trimmed(clip, TimelineTrimEdge::end, end);
        }
        // The stored length is a floor the engine keeps; the trimmed timeline ends where its content ends.
        working.durationFrames = contentEnd(working);
        // Markers count towards this length, so one standing past the last clip can keep it above
        // the target.
        const qint64 reached = working.durationFrames;
        const auto secondsOf = [&](qint64 n) { return QString::number(double(n) / fps(timeline), 'f', 1); };
        if (reached >= length)
            return success(name,
                           QStringLiteral("Timeline stays at ") + secondsOf(length)
                               + QStringLiteral(" s: protected clips and clips at their shortest leave "
                                                "nothing to trim; nothing was changed."));
        store.beginTransaction();
        executeSnapshot(store, name, timeline, working, true);
        store.commitTransaction(name, true);
        // The message says the length the timeline really has now.
        QString message = QStringLiteral("Trimmed timeline to ") + CountText::of(reached, u"frame")
            + QStringLiteral(" (") + secondsOf(reached) + QStringLiteral(" s).");
        if (reached > target)
            message = QStringLiteral("Trimmed timeline to ") + CountText::of(reached, u"frame") + QStringLiteral(" (")
                + secondsOf(reached) + QStringLiteral(" s); protected clips and clips at their shortest keep it above ")
                + secondsOf(target) + QStringLiteral(" s.");
        return success(name, message, affected);
    });
}

// Rebuilds the storyline in the requested order with the clips laid end to end from frame 0. The
// order must name every storyline clip exactly once.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::Resequence& edit, const AgentRequest& request)
{
    const QList<QString> order = edit.newOrderClipIDs;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([order, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        QHash<QString, qsizetype> index;
        for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
            if (index.contains(timeline.primaryStoryline.at(i).id))
                return failure(QStringLiteral("Resequence needs each storyline clip to have its own id."));
            else
                index.insert(timeline.primaryStoryline.at(i).id, i);
        QList<qsizetype> picked;
        QSet<qsizetype> seen;
        // Ids that match no storyline clip are passed over, and the count check afterwards
        // decides. For clips A, B, C the order C, X, A, B is accepted as C, A, B, while C, A is
        // refused.
        for (const QString& id : order) {
            const auto found = index.constFind(id);
            if (found == index.cend())
                continue;
            if (seen.contains(*found))
                return failure(QStringLiteral("Resequence order names clip ") + id
                               + QStringLiteral(" more than once."));
            seen.insert(*found);
            picked.append(*found);
        }
        if (picked.size() != timeline.primaryStoryline.size())
            return failure(QStringLiteral("Resequence clip count mismatch."));
        Timeline after = timeline;
        ClipList storyline;
        storyline.reserve(picked.size());
        qint64 cursor = 0;
        // Lengths stay and only starts change: with A, B, C lasting 30, 50 and 20, the order C, A,
        // B starts them at 0, 20 and 50.
        for (const qsizetype i : std::as_const(picked)) {
            Clip clip = timeline.primaryStoryline.at(i);
            clip.timelineStartFrame = cursor;
            cursor = frames::plus(cursor, clip.durationFrames);
            storyline.append(std::move(clip));
        }
        after.primaryStoryline = storyline;
        after.durationFrames = TimelineEngine::timelineDurationFrames(after);
        // Clips are compared whole, starts included, so closing a space between clips counts as a
        // change even when the order is the same.
        if (after.primaryStoryline == timeline.primaryStoryline)
            return success(name, QStringLiteral("The clips are already in that order; nothing was changed."));
        store.beginTransaction();
        executeSnapshot(store, name, timeline, after, true);
        store.commitTransaction(name, true);
        // The clips that now stand somewhere else.
        QList<QString> moved;
        // Compares positions, not frames: a clip that kept its place in the order is left out even
        // if its start changed.
        for (qsizetype k = 0; k < picked.size(); ++k)
            if (picked.at(k) != k)
                moved.append(timeline.primaryStoryline.at(picked.at(k)).id);
        return success(name, QStringLiteral("Resequenced ") + CountText::of(moved.size(), u"clip") + u'.', moved);
    });
}

// Replaces the whole storyline with the draft's clips, while connected clips and markers are
// carried over from the timeline. The draft is checked completely first, so a single bad clip
// refuses all of it.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ApplyDraftTimeline& edit,
                                                 const AgentRequest& request)
{
    if (edit.clips.isEmpty())
        return AgentResults::ready(
            failure(QStringLiteral("AI draft produced an empty clip list — no changes applied.")));
    if (edit.clips.size() > kMaxDraftClips)
        return AgentResults::ready(failure(QStringLiteral("AI draft holds more clips than a timeline can take.")));
    QSet<QString> ids;
    QList<QString> affected;
    for (const Clip& clip : edit.clips) {
        // Ids must be present and unique, since other edits here look clips up by id.
        if (clip.id.isEmpty() || ids.contains(clip.id))
            return AgentResults::ready(failure(QStringLiteral("AI draft holds a clip without an id of its own.")));
        if (clip.durationFrames < 0 || clip.durationFrames > kMaxFrames || clip.timelineStartFrame < 0
            || clip.timelineStartFrame > kMaxFrames)
            return AgentResults::ready(failure(QStringLiteral("AI draft holds a clip with frames out of range.")));
        ids.insert(clip.id);
        affected.append(clip.id);
    }
    const QList<Clip> clips = edit.clips;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([clips, ids, affected, name](EditorStore& store,
                                                            const Timeline& timeline) -> AIEditResult {
        // This check has to wait for the timeline, which the preparation step does not have.
        for (const Clip& connected : timeline.connectedClips)
            if (ids.contains(connected.id))
                return failure(QStringLiteral("AI draft reuses the id of a connected clip."));
        Timeline after = timeline;
        // The engine settles the final starts, so the draft's own start frames are input to the
        // packing and not a promise of where clips land.
        after.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(ClipList(clips));
        after.durationFrames = TimelineEngine::timelineDurationFrames(after);
        // Compared after packing, so a draft that differs only in ways the packing evens out adds
        // no undo step.
        if (after == timeline)
            return success(name, QStringLiteral("The AI draft matches the timeline; nothing was changed."));
        store.beginTransaction();
        executeSnapshot(store, name, timeline, after, true);
        store.commitTransaction(name, true);
        return success(
            name, QStringLiteral("Applied AI draft with ") + CountText::of(clips.size(), u"clip") + QStringLiteral("."),
            affected);
    });
}

} // namespace oryn
