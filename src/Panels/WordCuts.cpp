/*
 * Cuts the primary storyline at frames, or removes whole spans of it along with the transcript
 * words over them. `bladeAt` sends a single command straight to the store. `bladeFrames` and
 * `cutSpans` instead work through their list on a local timeline, resolving every step under the
 * edit mode read at the start, and pass the end result to the store as one command inside a
 * transaction.
 */
#include "Panels/WordCuts.h"

#include "Core/Engine/BladeClipCommand.h"
#include "Core/Engine/ConstraintSolver.h"
#include "Core/Engine/DeleteClipCommand.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn::WordCuts {
namespace {

bool cuttable(const Clip& clip)
{
    return clip.type != NLEClipType::gap;
}

// The frame must lie strictly inside, since a cut on an edge would leave a piece without length. A
// clip over 10 to 20 is held by frames 11 to 19.
QSet<QString> holding(const Timeline& timeline, qint64 frame)
{
    QSet<QString> ids;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (cuttable(clip) && clip.timelineStartFrame < frame && frame < frames::endOf(clip))
            ids.insert(clip.id);
    }
    return ids;
}

// The transcript after the clips covering `removed` left the storyline and the
// clips after them closed up: words over a removed range go, later words move
// left by the removed frames before them.
std::optional<QList<TranscriptWord>> closedUp(const QList<TranscriptWord>& words, const QList<FrameSpan>& removed)
{
    bool changed = false;
    QList<TranscriptWord> kept;
    kept.reserve(words.size());
    for (const TranscriptWord& word : words) {
        // Words and spans are both in frames from before the removal, so the shift is summed first
        // and applied once. With 10 to 20 and 30 to 35 removed, a word at 40 to 44 moves by 15 to
        // 25 to 29.
        qint64 shift = 0;
        bool cut = false;
        for (const FrameSpan& span : removed) {
            // A word without length counts as one frame long, so it is still caught by a span that
            // covers it. A word starting exactly at a span's end is kept and shifted.
            if (word.startFrame < span.end && span.start < std::max(word.endFrame, frames::plus(word.startFrame, 1))) {
                cut = true;
                break;
            }
            if (span.end <= word.startFrame)
                shift = frames::plus(shift, span.end - span.start);
        }
        if (cut) {
            changed = true;
            continue;
        }
        TranscriptWord moved = word;
        if (shift != 0) {
            moved.startFrame = frames::minus(moved.startFrame, shift);
            moved.endFrame = frames::minus(moved.endFrame, shift);
            changed = true;
        }
        kept.append(std::move(moved));
    }
    // No value tells the caller to leave the transcript as it is.
    if (!changed)
        return std::nullopt;
    return kept;
}

// The cuts are worked out on one copy, each step resolved as the store resolves
// an edit, and handed to the store as one command: five hundred words would
// otherwise each pay for the store's write-back, notices and journal three times.
class CutCommand final : public TimelineSnapshotCommand {
public:
    CutCommand(const QString& name, const Timeline& before, const Timeline& after)
        : TimelineSnapshotCommand(name, before, after, false)
    {
        // Every step below already let the children follow their parents.
        markChildrenFollowed();
    }
};

// The old `working` is needed both as the state before the edit and to work out which children
// follow; it is replaced only after those arguments have been used.
void step(Timeline& working, const TimelineSnapshotCommand& command, TimelineEditMode mode)
{
    working = ConstraintSolver::resolve(command.after(), mode, working, command.childrenFollowFrom(working));
}

bool bladeLocally(Timeline& working, qint64 frame, TimelineEditMode mode)
{
    const QSet<QString> ids = holding(working, frame);
    // No clip to cut is a normal case, for example when a span starts on an existing edge.
    if (ids.isEmpty())
        return false;
    step(working, BladeClipCommand(working, ids, frame), mode);
    return true;
}

void cutOne(Timeline& working, const FrameSpan& span, TimelineEditMode mode)
{
    // Cutting at both ends first leaves pieces that lie wholly inside the span. For a clip over 0
    // to 100 and a span of 30 to 50, only the piece from 30 to 50 passes the test below.
    bladeLocally(working, span.start, mode);
    bladeLocally(working, span.end, mode);
    QSet<QString> inside;
    QList<FrameSpan> removed;
    for (const Clip& clip : working.primaryStoryline) {
        if (cuttable(clip) && clip.timelineStartFrame >= span.start && frames::endOf(clip) <= span.end) {
            inside.insert(clip.id);
            // The ranges of the deleted clips are noted, not the span itself, because a gap inside
            // the span is not deleted and must not shift the words. They have to be collected
            // before the delete takes the clips away.
            removed.append(FrameSpan{clip.timelineStartFrame, frames::endOf(clip)});
        }
    }
    if (inside.isEmpty())
        return;
    step(working, DeleteClipCommand(working, inside, TimelineEditMode::constrained), mode);
    if (!working.transcript || working.transcript->isEmpty())
        return;
    std::sort(removed.begin(), removed.end(), [](const FrameSpan& a, const FrameSpan& b) { return a.start < b.start; });
    if (auto words = closedUp(*working.transcript, removed))
        working.transcript = std::move(*words);
}

void commitLocal(EditorStore& store, const Timeline& before, const Timeline& after, const QString& name)
{
    // Nothing is executed when the steps left the timeline equal to what it was.
    if (after == before)
        return;
    store.execute(std::make_shared<const CutCommand>(name, before, after));
}

} // namespace

QList<FrameSpan> spansFromSeconds(const QList<SecondsSpan>& words, double frameRate)
{
    // A rate below 1, or one that is not finite, is treated as 1 frame per second.
    const double rate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    QList<FrameSpan> spans;
    spans.reserve(words.size());
    for (const SecondsSpan& word : words) {
        // Both ends round down: at 30 frames per second, 1.25 seconds becomes frame 37. A very
        // short word from 1.01 to 1.03 seconds becomes 30 to 30, an empty span that `cutSpans`
        // skips.
        const auto start = frames::fromSeconds(word.startSeconds, rate, frames::FrameRounding::down);
        const auto end = frames::fromSeconds(word.endSeconds, rate, frames::FrameRounding::down);
        // A word with a time that cannot be converted is dropped, so the result can be shorter
        // than the input and its indexes need not match.
        if (start && end)
            spans.append(FrameSpan{*start, *end});
    }
    return spans;
}

bool bladeAt(EditorStore& store, qint64 frame)
{
    const std::optional<Timeline> current = store.currentTimeline();
    if (!current)
        return false;
    const QSet<QString> ids = holding(*current, frame);
    // Unlike `bladeFrames`, this reports false when no clip holds the frame.
    if (ids.isEmpty())
        return false;
    store.execute(std::make_shared<const BladeClipCommand>(*current, ids, frame));
    return true;
}

bool bladeFrames(EditorStore& store, QList<qint64> frames, const QString& undoName)
{
    const std::optional<Timeline> current = store.currentTimeline();
    if (frames.isEmpty() || !current)
        return false;
    std::sort(frames.begin(), frames.end(), std::greater<>());
    const TimelineEditMode mode = store.viewState().editMode();
    Timeline working = *current;
    for (const qint64 frame : std::as_const(frames))
        bladeLocally(working, frame, mode);
    // The transaction opens only after the work on the copy is done. The result is true even if no
    // frame hit a clip.
    store.beginTransaction();
    commitLocal(store, *current, working, undoName);
    store.commitTransaction(undoName, false);
    return true;
}

bool cutSpans(EditorStore& store, QList<FrameSpan> spans, const QString& undoName)
{
    const std::optional<Timeline> current = store.currentTimeline();
    if (spans.isEmpty() || !current)
        return false;
    // Latest first, because removing a span moves what comes after it. Taking 40 to 50 out before
    // 100 to 120 would move the later material to 90 to 110, and its span would then miss it.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const FrameSpan& a, const FrameSpan& b) { return a.start > b.start; });
    const TimelineEditMode mode = store.viewState().editMode();
    Timeline working = *current;
    for (const FrameSpan& span : std::as_const(spans)) {
        // Empty and reversed spans are passed over.
        if (span.start < span.end)
            cutOne(working, span, mode);
    }
    store.beginTransaction();
    commitLocal(store, *current, working, undoName);
    store.commitTransaction(undoName, false);
    return true;
}

} // namespace oryn::WordCuts
