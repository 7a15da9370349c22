#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipPrefetch.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

namespace oryn::TimelineEngine {

Clip trimmed(const Clip& clip, TimelineTrimEdge edge, qint64 toFrame)
{
    Clip result = clip;
    const qint64 start = clip.timelineStartFrame;
    const qint64 end = frames::endOf(clip);
    if (edge == TimelineTrimEdge::end) {
        const qint64 newEnd = std::max(toFrame, frames::plus(start, 1));
        result.durationFrames = frames::atLeast(frames::minus(newEnd, start), 1);
        result.sourceOutFrame = frames::plus(clip.sourceInFrame, result.durationFrames);
    } else {
        const qint64 newStart = std::min(frames::notNegative(toFrame), frames::minus(end, 1));
        result.sourceInFrame = frames::notNegative(frames::plus(clip.sourceInFrame, frames::minus(newStart, start)));
        result.durationFrames = frames::atLeast(frames::minus(end, newStart), 1);
        result.timelineStartFrame = newStart;
    }
    return result;
}

namespace {

// `result` with the storyline a trim built: packed where the walk did not find it so
// (`packedEnd` is the end of a storyline it found packed), the connected clips
// following their parents (packing moved the later clips, and a trimmed start),
// and the caller's note of how both lists were built completed.
Timeline withTrimmedStoryline(const Timeline& timeline, Timeline result, ClipList clips,
                              std::optional<qint64> packedEnd, std::vector<qint64> wasStarts,
                              std::optional<ClipListDerivation> built, TimelineDerivation* derivation)
{
    qint64 storylineEnd = 0;
    if (packedEnd)
        storylineEnd = clips.isEmpty() ? 0 : *packedEnd;
    else
        clips = constrainedPrimaryStoryline(std::move(clips), storylineEnd);
    result.primaryStoryline = std::move(clips);
    std::optional<ClipListDerivation> children;
    if (derivation) {
        // Packing builds a list of its own, which the note does not tell of.
        if (packedEnd) {
            built->base = timeline.primaryStoryline;
            built->result = result.primaryStoryline;
            derivation->primary = std::move(built);
        }
        children.emplace();
    }
    result = followParents(timeline, std::move(result), std::move(wasStarts), children ? &*children : nullptr);
    if (children) {
        children->base = timeline.connectedClips;
        children->result = result.connectedClips;
        derivation->connected = std::move(children);
    }
    // The children moved; the storyline did not change since it was packed.
    result.durationFrames = timelineDurationFrames(result, storylineEnd);
    return result;
}

} // namespace

Timeline trimClip(const QString& clipID, TimelineTrimEdge edge, qint64 toFrame, const Timeline& timeline, bool ripple,
                  TimelineDerivation* derivation)
{
    Timeline result = timeline;
    if (const qsizetype i = indexOfClip(timeline.primaryStoryline, clipID); i >= 0) {
        const ClipList& was = timeline.primaryStoryline;
        const Clip& before = was.at(i);
        Clip after = trimmed(before, edge, toFrame);
        const qint64 difference = frames::minus(after.durationFrames, before.durationFrames);
        // A trim of the end that leaves its place moves the later clips by the
        // difference: as a ripple does, or as packing the storyline then does
        // when it was packed before (a gap closes, an overlap opens). The walk
        // moves them at once and finds out whether the storyline was packed;
        // when it was not, it is walked again without moving them, and packed.
        const bool endMoves = edge == TimelineTrimEdge::end && difference != 0;
        bool shifting = endMoves;
        const qint64 trimmedStart = before.timelineStartFrame;
        // The new storyline is built clip by clip rather than by changing a copy:
        // a copy would first take a share of every clip, and then give back the
        // share of each later clip as it is replaced by its shifted copy. The
        // walk also tells whether the result is packed (each clip starting where
        // the one before it ends, each lasting a frame or more), which is what a
        // ripple of a packed storyline gives: then packing it would change nothing
        // and is not run.
        ClipList clips;
        // The starts before the edit, for the children to find their parents by.
        std::vector<qint64> wasStarts(static_cast<std::size_t>(was.size()));
        qint64 expected = 0;
        qint64 largest = std::numeric_limits<qint64>::min();
        bool packed = true;
        // Whether the storyline before the trim was packed from frame 0.
        qint64 wasExpected = 0;
        bool wasPacked = true;
        const auto noteEnd = [&](const Clip& clip) {
            packed = packed && clip.timelineStartFrame == expected && clip.durationFrames > 0;
            expected = frames::plus(expected, frames::notNegative(clip.durationFrames));
            largest = std::max(largest, frames::endOf(clip));
        };
        // Every clip is read and shared or copied, each in a node of its own:
        // its node is asked for a little ahead (all of it when it is to be
        // copied, judged by the clip at hand: later clips all move), and then
        // what copying it takes a share of, so the walk waits for memory about
        // once, not per clip.
        constexpr qsizetype nodesAhead = 16;
        constexpr qsizetype copiesAhead = 8;
        const auto shifts = [&](qsizetype k) { return shifting && was.at(k).timelineStartFrame > trimmedStart; };
        // How the storyline is built, for a caller that asks (see ClipListDerivation).
        std::optional<ClipListDerivation> built;
        const auto walk = [&] {
            clips = ClipList();
            clips.reserve(was.size());
            expected = 0;
            largest = std::numeric_limits<qint64>::min();
            packed = true;
            wasExpected = 0;
            wasPacked = true;
            if (derivation)
                built.emplace();
            for (qsizetype k = 0; k < was.size(); ++k) {
                wasStarts[std::size_t(k)] = was.at(k).timelineStartFrame;
                wasPacked = wasPacked && was.at(k).timelineStartFrame == wasExpected && was.at(k).durationFrames > 0;
                wasExpected = frames::plus(wasExpected, frames::notNegative(was.at(k).durationFrames));
                const bool moving = shifts(k);
                if (k + nodesAhead < was.size())
                    ClipPrefetch::ahead(was.at(k + nodesAhead), moving);
                if (k + copiesAhead < was.size() && shifts(k + copiesAhead))
                    ClipPrefetch::copy(was.at(k + copiesAhead));
                if (k == i) {
                    // Kept for a second walk while one may follow.
                    if (shifting && !ripple)
                        clips.append(after);
                    else
                        clips.append(std::move(after));
                    if (built)
                        built->rewritten.push_back(k);
                } else if (moving) {
                    // Copied straight into its own node, then moved there: no
                    // temporary clip to move in and destroy per shifted clip.
                    clips.append(was.at(k));
                    Clip& later = clips[k];
                    later.timelineStartFrame = frames::plus(later.timelineStartFrame, difference);
                    if (built)
                        built->noteMoved(k, was.at(k), later);
                } else {
                    clips.appendShared(was, k);
                }
                noteEnd(clips.at(k));
            }
        };
        walk();
        if (shifting && !ripple && !(wasPacked && packed)) {
            shifting = false;
            walk();
        }
        return withTrimmedStoryline(timeline, std::move(result), std::move(clips),
                                    packed ? std::optional(largest) : std::nullopt, std::move(wasStarts),
                                    std::move(built), derivation);
    }
    if (const qsizetype j = indexOfClip(timeline.connectedClips, clipID); j >= 0)
        result.connectedClips.replace(j, trimmed(timeline.connectedClips.at(j), edge, toFrame));
    result.durationFrames = timelineDurationFrames(result);
    return result;
}

Timeline rollTrim(const QString& leftClipID, const QString& rightClipID, qint64 boundaryFrame, const Timeline& timeline)
{
    ClipList Timeline::*list = nullptr;
    qsizetype left = indexOfClip(timeline.primaryStoryline, leftClipID);
    qsizetype right = indexOfClip(timeline.primaryStoryline, rightClipID);
    if (left >= 0 && right >= 0) {
        list = &Timeline::primaryStoryline;
    } else {
        left = indexOfClip(timeline.connectedClips, leftClipID);
        right = indexOfClip(timeline.connectedClips, rightClipID);
        if (left < 0 || right < 0
            || timeline.connectedClips.at(left).layerIndex != timeline.connectedClips.at(right).layerIndex)
            return timeline;
        list = &Timeline::connectedClips;
    }

    const Clip leftClip = (timeline.*list).at(left);
    const Clip rightClip = (timeline.*list).at(right);
    const qint64 rightEnd = frames::endOf(rightClip);
    const qint64 cut =
        std::min(std::max(boundaryFrame, frames::plus(leftClip.timelineStartFrame, 1)), frames::minus(rightEnd, 1));

    Timeline result = timeline;
    ClipList& clips = result.*list;
    Clip& newLeft = clips[left];
    newLeft.durationFrames = frames::atLeast(frames::minus(cut, leftClip.timelineStartFrame), 1);
    newLeft.sourceOutFrame = frames::plus(leftClip.sourceInFrame, newLeft.durationFrames);

    Clip& newRight = clips[right];
    newRight.timelineStartFrame = cut;
    newRight.durationFrames = frames::atLeast(frames::minus(rightEnd, cut), 1);
    newRight.sourceInFrame = frames::notNegative(frames::minus(rightClip.sourceOutFrame, newRight.durationFrames));

    result.durationFrames = timelineDurationFrames(result);
    return result;
}

bool applySlide(ClipList& clips, const QString& clipID, qint64 toFrame)
{
    std::vector<qsizetype> order(static_cast<size_t>(clips.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Clip& x = clips.at(a);
        const Clip& y = clips.at(b);
        if (x.timelineStartFrame != y.timelineStartFrame)
            return x.timelineStartFrame < y.timelineStartFrame;
        return x.id < y.id;
    });
    const auto found = std::find_if(order.begin(), order.end(), [&](qsizetype i) { return clips.at(i).id == clipID; });
    if (found == order.end() || found == order.begin() || found + 1 == order.end())
        return false;

    const qsizetype previousIndex = *(found - 1);
    const qsizetype currentIndex = *found;
    const qsizetype nextIndex = *(found + 1);
    const Clip previous = clips.at(previousIndex);
    const Clip current = clips.at(currentIndex);
    const Clip next = clips.at(nextIndex);

    const qint64 currentDuration = frames::atLeast(current.durationFrames, 1);
    const qint64 nextEnd = frames::plus(next.timelineStartFrame, frames::atLeast(next.durationFrames, 1));
    const qint64 lowest = frames::plus(previous.timelineStartFrame, 1);
    const qint64 highest = std::max(frames::minus(frames::minus(nextEnd, currentDuration), 1), lowest);
    const qint64 newStart = std::min(std::max(toFrame, lowest), highest);
    if (newStart == current.timelineStartFrame)
        return false;

    // Replaced by position: a list that repeats an id still changes only the
    // three clips the slide is about.
    Clip& newPrevious = clips[previousIndex];
    newPrevious.durationFrames = frames::atLeast(frames::minus(newStart, previous.timelineStartFrame), 1);
    newPrevious.sourceOutFrame = frames::plus(previous.sourceInFrame, newPrevious.durationFrames);

    Clip& newCurrent = clips[currentIndex];
    newCurrent.timelineStartFrame = newStart;
    newCurrent.durationFrames = currentDuration;
    newCurrent.sourceOutFrame = frames::plus(current.sourceInFrame, currentDuration);

    Clip& newNext = clips[nextIndex];
    newNext.timelineStartFrame = frames::plus(newStart, currentDuration);
    newNext.durationFrames = frames::atLeast(frames::minus(nextEnd, newNext.timelineStartFrame), 1);
    newNext.sourceInFrame = frames::notNegative(frames::minus(next.sourceOutFrame, newNext.durationFrames));
    return true;
}

Timeline slideClip(const QString& clipID, qint64 toFrame, const Timeline& timeline)
{
    const qint64 frame = frames::notNegative(toFrame);
    ClipList storyline = timeline.primaryStoryline;
    if (applySlide(storyline, clipID, frame)) {
        Timeline result = timeline;
        result.primaryStoryline = constrainedPrimaryStoryline(std::move(storyline));
        result.durationFrames = timelineDurationFrames(result);
        return result;
    }

    const qsizetype found = indexOfClip(timeline.connectedClips, clipID);
    if (found < 0)
        return timeline;
    const qint64 lane = timeline.connectedClips.at(found).layerIndex;
    ClipList laneClips;
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i)
        if (timeline.connectedClips.at(i).layerIndex == lane) {
            laneClips.append(timeline.connectedClips.at(i));
            positions.append(i);
        }
    if (!applySlide(laneClips, clipID, frame))
        return timeline;

    Timeline result = timeline;
    for (qsizetype k = 0; k < positions.size(); ++k)
        if (!(laneClips.at(k) == timeline.connectedClips.at(positions.at(k))))
            result.connectedClips[positions.at(k)] = laneClips.at(k);
    result.durationFrames = timelineDurationFrames(result);
    return result;
}

Timeline slipClip(const QString& clipID, qint64 deltaFrames, const Timeline& timeline)
{
    Timeline result = timeline;
    mutateClip(result, clipID, [deltaFrames](Clip& clip) {
        clip.sourceInFrame = frames::notNegative(frames::plus(clip.sourceInFrame, deltaFrames));
        clip.sourceOutFrame = frames::plus(clip.sourceInFrame, frames::atLeast(clip.durationFrames, 1));
    });
    return result;
}

} // namespace oryn::TimelineEngine
