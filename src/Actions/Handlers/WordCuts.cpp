#include "Actions/Handlers/WordCuts.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn::WordCuts {
namespace {

bool cuttable(const Clip& clip)
{
    return !ClipKind::isGap(clip.type);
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
        qint64 shift = 0;
        bool cut = false;
        for (const FrameSpan& span : removed) {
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
    if (!changed)
        return std::nullopt;
    return kept;
}

// The cuts are worked out on one copy and handed to the store as one command:
// five hundred words would otherwise each pay three times for a pass over the
// whole timeline. Blades move nothing, and the ranges are taken latest first, so
// blading at every range's ends first and then deleting every piece inside a
// range at once, the storyline closing up, gives what range-by-range cutting
// gives.
class CutCommand final : public TimelineSnapshotCommand {
public:
    CutCommand(const QString& name, const Timeline& before, const Timeline& after)
        : TimelineSnapshotCommand(name, before, after, false)
    {
        // The delete below already let the children follow their parents.
        markChildrenFollowed();
    }
};

// Whether the storyline's clips follow one another without overlapping, as a
// packed storyline's do: then the clip holding a frame is found by halving.
bool ordered(const ClipList& storyline)
{
    for (qsizetype i = 1; i < storyline.size(); ++i) {
        if (storyline.at(i).timelineStartFrame < frames::endOf(storyline.at(i - 1)))
            return false;
    }
    return true;
}

/// The storyline clips that have connected clips hanging on them.
QSet<QString> parentsOf(const Timeline& timeline)
{
    QSet<QString> parents;
    for (const Clip& clip : timeline.connectedClips) {
        if (clip.parentClipId)
            parents.insert(*clip.parentClipId);
    }
    return parents;
}

void split(Timeline& working, qsizetype i, qint64 frame, QSet<QString>& parents)
{
    ClipList& storyline = working.primaryStoryline;
    const QString id = storyline.at(i).id;
    TimelineEngine::splitClip(i, frame, storyline);
    // Only a clip with children has any to hand to its halves.
    if (parents.remove(id)) {
        TimelineEngine::reattachSplitChildren(working.connectedClips, id, storyline.at(i).id, storyline.at(i + 1).id,
                                              frame);
        parents.insert(storyline.at(i).id);
        parents.insert(storyline.at(i + 1).id);
    }
}

bool holds(const Clip& clip, qint64 frame)
{
    return cuttable(clip) && clip.timelineStartFrame < frame && frame < frames::endOf(clip);
}

// TimelineEngine::bladeClip in place on the one copy (the callers set the length).
// Splitting keeps an ordered storyline ordered.
void bladeLocally(Timeline& working, qint64 frame, bool isOrdered, QSet<QString>& parents)
{
    const ClipList& storyline = working.primaryStoryline;
    if (isOrdered) {
        const auto after = std::upper_bound(storyline.cbegin(), storyline.cend(), frame,
                                            [](qint64 f, const Clip& clip) { return f < clip.timelineStartFrame; });
        const qsizetype i = qsizetype(after - storyline.cbegin()) - 1;
        if (i >= 0 && holds(storyline.at(i), frame))
            split(working, i, frame, parents);
        return;
    }
    for (qsizetype i = 0; i < storyline.size(); ++i) {
        if (holds(storyline.at(i), frame)) {
            split(working, i, frame, parents);
            ++i;
        }
    }
}

void cutAll(Timeline& working, const QList<FrameSpan>& spans)
{
    const bool isOrdered = ordered(working.primaryStoryline);
    QSet<QString> parents = parentsOf(working);
    for (const FrameSpan& span : spans) {
        bladeLocally(working, span.end, isOrdered, parents);
        bladeLocally(working, span.start, isOrdered, parents);
    }
    QSet<QString> inside;
    QList<FrameSpan> removed;
    for (const Clip& clip : working.primaryStoryline) {
        if (!cuttable(clip))
            continue;
        for (const FrameSpan& span : spans) {
            if (clip.timelineStartFrame >= span.start && frames::endOf(clip) <= span.end) {
                inside.insert(clip.id);
                removed.append(FrameSpan{clip.timelineStartFrame, frames::endOf(clip)});
                break;
            }
        }
    }
    if (inside.isEmpty())
        return;
    working = DeleteClipCommand(working, inside, TimelineEditMode::constrained).after();
    if (!working.transcript || working.transcript->isEmpty())
        return;
    std::sort(removed.begin(), removed.end(), [](const FrameSpan& a, const FrameSpan& b) { return a.start < b.start; });
    if (auto words = closedUp(*working.transcript, removed))
        working.transcript = std::move(*words);
}

void commitLocal(EditorStore& store, const Timeline& before, const Timeline& after, const QString& name)
{
    if (after == before)
        return;
    store.execute(std::make_shared<const CutCommand>(name, before, after));
}

} // namespace

QList<FrameSpan> spansFromSeconds(const QList<SecondsSpan>& words, double frameRate)
{
    const double rate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    QList<FrameSpan> spans;
    spans.reserve(words.size());
    for (const SecondsSpan& word : words) {
        const auto start = frames::fromSeconds(word.startSeconds, rate, frames::FrameRounding::down);
        const auto end = frames::fromSeconds(word.endSeconds, rate, frames::FrameRounding::down);
        if (start && end)
            spans.append(FrameSpan{*start, *end});
    }
    return spans;
}

bool bladeFrames(EditorStore& store, QList<qint64> frames, const QString& undoName)
{
    const std::optional<Timeline> current = store.currentTimeline();
    if (frames.isEmpty() || !current)
        return false;
    std::sort(frames.begin(), frames.end(), std::greater<>());
    Timeline working = *current;
    const bool isOrdered = ordered(working.primaryStoryline);
    QSet<QString> parents = parentsOf(working);
    for (const qint64 frame : std::as_const(frames))
        bladeLocally(working, frame, isOrdered, parents);
    working.durationFrames = TimelineEngine::timelineDurationFrames(working);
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
    std::stable_sort(spans.begin(), spans.end(),
                     [](const FrameSpan& a, const FrameSpan& b) { return a.start > b.start; });
    spans.removeIf([](const FrameSpan& span) { return span.start >= span.end; });
    Timeline working = *current;
    cutAll(working, spans);
    store.beginTransaction();
    commitLocal(store, *current, working, undoName);
    store.commitTransaction(undoName, false);
    return true;
}

QList<TranscriptWord> wordsAfterCuts(const QList<TranscriptWord>& words, const QList<FrameSpan>& spans)
{
    QList<FrameSpan> merged;
    QList<FrameSpan> sorted = spans;
    sorted.removeIf([](const FrameSpan& span) { return span.start >= span.end; });
    std::sort(sorted.begin(), sorted.end(), [](const FrameSpan& a, const FrameSpan& b) { return a.start < b.start; });
    for (const FrameSpan& span : sorted) {
        if (!merged.isEmpty() && span.start <= merged.last().end)
            merged.last().end = std::max(merged.last().end, span.end);
        else
            merged.append(span);
    }
    return closedUp(words, merged).value_or(words);
}

} // namespace oryn::WordCuts
