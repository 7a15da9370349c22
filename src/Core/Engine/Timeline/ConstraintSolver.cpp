#include "Core/Engine/Timeline/ConstraintSolver.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipPrefetch.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

namespace oryn::ConstraintSolver {

namespace {

bool isProtected(const Clip& clip)
{
    return clip.details().constraints && clip.details().constraints->protectedRegion;
}

bool hasProtectedClip(const Timeline& timeline)
{
    return std::any_of(timeline.primaryStoryline.cbegin(), timeline.primaryStoryline.cend(), isProtected)
        || std::any_of(timeline.connectedClips.cbegin(), timeline.connectedClips.cend(), isProtected);
}

void restore(ClipList& clips, const QHash<QString, const Clip*>& previous)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips.at(i);
        if (!isProtected(clip))
            continue;
        const auto it = previous.constFind(clip.id);
        if (it == previous.cend())
            continue;
        const Clip& was = **it;
        if (clip.timelineStartFrame == was.timelineStartFrame && clip.durationFrames == was.durationFrames
            && clip.sourceInFrame == was.sourceInFrame && clip.sourceOutFrame == was.sourceOutFrame)
            continue;
        Clip& target = clips[i];
        target.timelineStartFrame = was.timelineStartFrame;
        target.durationFrames = was.durationFrames;
        target.sourceInFrame = was.sourceInFrame;
        target.sourceOutFrame = was.sourceOutFrame;
    }
}

void updateClipStart(const QString& id, qint64 frame, Timeline& timeline)
{
    mutateClip(timeline, id, [frame](Clip& clip) {
        if (clip.timelineStartFrame != frame)
            clip.timelineStartFrame = frame;
    });
}

/// Whether clamp() would change the clip.
bool needsClamp(const Clip& clip)
{
    if (clip.durationFrames <= 0 || clip.sourceInFrame < 0)
        return true;
    if (!clip.details().constraints)
        return false;
    const ClipConstraints& limits = *clip.details().constraints;
    return (limits.minDurationFrames && *limits.minDurationFrames >= 1
            && clip.durationFrames < *limits.minDurationFrames)
        || (limits.maxDurationFrames && *limits.maxDurationFrames >= 1
            && clip.durationFrames > *limits.maxDurationFrames);
}

/// What the passes that look at every clip will find to do, learnt in one walk
/// over the clips instead of one walk per pass.
struct Survey {
    bool protectedClip = false;
    bool clamp = false;
    /// The storyline's largest clip end (0 when it is empty), when the walk
    /// read every storyline clip.
    std::optional<qint64> storylineEnd;
    /// True when the storyline is packed already, each clip starting where the
    /// one before it ends and lasting a frame or more: packing it changes nothing.
    bool storylinePacked = false;
};

Survey survey(const Timeline& timeline)
{
    Survey found;
    const auto note = [&found](const Clip& clip) {
        found.protectedClip = found.protectedClip || isProtected(clip);
        found.clamp = found.clamp || needsClamp(clip);
        return found.protectedClip && found.clamp;
    };
    // The storyline is read first, and with it its extent: where each clip
    // should start when the list is packed, and the largest end.
    qint64 expected = 0;
    bool packed = true;
    qint64 largest = std::numeric_limits<qint64>::min();
    // Every clip is read, each in a node of its own: ask for them a little ahead.
    constexpr qsizetype ahead = 12;
    const ClipList& storyline = timeline.primaryStoryline;
    for (qsizetype i = 0; i < storyline.size(); ++i) {
        if (i + ahead < storyline.size())
            ClipPrefetch::read(storyline.at(i + ahead));
        const Clip& clip = storyline.at(i);
        if (note(clip))
            return found;
        packed = packed && clip.timelineStartFrame == expected && clip.durationFrames > 0;
        expected = frames::plus(expected, frames::notNegative(clip.durationFrames));
        largest = std::max(largest, frames::endOf(clip));
    }
    found.storylineEnd = timeline.primaryStoryline.isEmpty() ? 0 : largest;
    found.storylinePacked = packed;
    const ClipList& lanes = timeline.connectedClips;
    for (qsizetype i = 0; i < lanes.size(); ++i) {
        if (i + ahead < lanes.size())
            ClipPrefetch::read(lanes.at(i + ahead));
        if (note(lanes.at(i)))
            return found;
    }
    return found;
}

/// The same survey, from what an earlier one learnt of lists that `timeline`
/// shares clips with: a shared clip is the very value that was surveyed, so
/// only the clips between the shared ends are read. False when `known` cannot
/// tell (its lists held a clip to protect or clamp).
bool surveyFrom(const Timeline& timeline, const SurveyedLists& known, Survey& found)
{
    if (!known.clean)
        return false;
    const auto note = [&found](const Clip& clip) {
        found.protectedClip = found.protectedClip || isProtected(clip);
        found.clamp = found.clamp || needsClamp(clip);
    };
    constexpr qsizetype ahead = 12;
    const auto noteBetween = [&](const ClipList& clips, qsizetype from, qsizetype to, auto&& also) {
        for (qsizetype i = from; i < to; ++i) {
            if (i + ahead < to)
                ClipPrefetch::read(clips.at(i + ahead));
            note(clips.at(i));
            also(clips.at(i));
        }
    };
    const ClipList& storyline = timeline.primaryStoryline;
    const auto [head, tail] = storyline.sharedEnds(known.storyline);
    const qsizetype middleEnd = storyline.size() - tail;
    if (known.storylinePacked) {
        // The shared front is packed as it was: it ends where the clip after it
        // started, or where the whole list ended.
        const ClipList& was = known.storyline;
        qint64 expected = head < was.size() ? was.at(head).timelineStartFrame : known.storylineEnd;
        qint64 largest = head > 0 ? expected : std::numeric_limits<qint64>::min();
        bool packed = true;
        noteBetween(storyline, head, middleEnd, [&](const Clip& clip) {
            packed = packed && clip.timelineStartFrame == expected && clip.durationFrames > 0;
            expected = frames::plus(expected, frames::notNegative(clip.durationFrames));
            largest = std::max(largest, frames::endOf(clip));
        });
        if (tail > 0) {
            // The shared back was packed too, and held the old list's last clip.
            packed = packed && storyline.at(middleEnd).timelineStartFrame == expected;
            largest = std::max(largest, known.storylineEnd);
        }
        found.storylineEnd = storyline.isEmpty() ? 0 : largest;
        found.storylinePacked = packed;
    } else {
        // Where the storyline ends needs every clip: the old one said nothing of it.
        qint64 expected = 0;
        bool packed = true;
        qint64 largest = std::numeric_limits<qint64>::min();
        for (qsizetype i = 0; i < storyline.size(); ++i) {
            if (i + ahead < storyline.size())
                ClipPrefetch::read(storyline.at(i + ahead));
            const Clip& clip = storyline.at(i);
            if (i >= head && i < middleEnd)
                note(clip);
            packed = packed && clip.timelineStartFrame == expected && clip.durationFrames > 0;
            expected = frames::plus(expected, frames::notNegative(clip.durationFrames));
            largest = std::max(largest, frames::endOf(clip));
        }
        found.storylineEnd = storyline.isEmpty() ? 0 : largest;
        found.storylinePacked = packed;
    }
    const ClipList& lanes = timeline.connectedClips;
    const auto [laneHead, laneTail] = lanes.sharedEnds(known.lanes);
    noteBetween(lanes, laneHead, lanes.size() - laneTail, [](const Clip&) {});
    return true;
}

void clamp(ClipList& clips)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips.at(i);
        qint64 duration = clip.durationFrames;
        qint64 sourceIn = clip.sourceInFrame;
        qint64 sourceOut = clip.sourceOutFrame;
        if (duration <= 0) {
            duration = 1;
            sourceOut = std::max(sourceOut, frames::plus(sourceIn, 1));
        }
        if (sourceIn < 0)
            sourceIn = 0;
        if (clip.details().constraints) {
            const ClipConstraints& limits = *clip.details().constraints;
            // A limit of 0 or below counts as absent; the maximum is applied last.
            if (limits.minDurationFrames && *limits.minDurationFrames >= 1 && duration < *limits.minDurationFrames) {
                duration = *limits.minDurationFrames;
                sourceOut = frames::plus(sourceIn, duration);
            }
            if (limits.maxDurationFrames && *limits.maxDurationFrames >= 1 && duration > *limits.maxDurationFrames) {
                duration = *limits.maxDurationFrames;
                sourceOut = frames::plus(sourceIn, duration);
            }
        }
        if (duration == clip.durationFrames && sourceIn == clip.sourceInFrame && sourceOut == clip.sourceOutFrame)
            continue;
        Clip& target = clips[i];
        target.durationFrames = duration;
        target.sourceInFrame = sourceIn;
        target.sourceOutFrame = sourceOut;
    }
}

} // namespace

Timeline resolveProtectedRegions(const Timeline& timeline, const Timeline& previous)
{
    Timeline result = timeline;
    if (!hasProtectedClip(timeline))
        return result;
    const auto index = clipsByID(previous);
    restore(result.primaryStoryline, index);
    restore(result.connectedClips, index);
    return result;
}

Timeline resolveSyncGroups(const Timeline& timeline)
{
    Timeline result = timeline;
    const bool anyLocked = std::any_of(timeline.syncGroups.cbegin(), timeline.syncGroups.cend(),
                                       [](const SyncGroup& group) { return group.locked; });
    if (!anyLocked)
        return result;
    const auto index = clipsByID(timeline);
    for (const SyncGroup& group : timeline.syncGroups) {
        if (!group.locked)
            continue;
        const Clip* anchor = nullptr;
        int found = 0;
        for (const QString& id : group.clipIDs) {
            const auto it = index.constFind(id);
            if (it == index.cend())
                continue;
            ++found;
            if (!anchor || (*it)->timelineStartFrame < anchor->timelineStartFrame)
                anchor = *it;
        }
        if (found < 2)
            continue;
        // Starts and offsets come from the pass's input, so every member keeps
        // its offset from the anchor; only negative starts change.
        for (const QString& id : group.clipIDs) {
            const auto it = index.constFind(id);
            if (it == index.cend() || *it == anchor)
                continue;
            const qint64 offset = frames::minus((*it)->timelineStartFrame, anchor->timelineStartFrame);
            updateClipStart(id, frames::notNegative(frames::plus(anchor->timelineStartFrame, offset)), result);
        }
    }
    return result;
}

Timeline resolveConnectedClips(const Timeline& timeline)
{
    Timeline result = timeline;
    const auto attached = [](const Clip& clip) { return clip.parentClipId && clip.connectionFrame; };
    if (std::none_of(timeline.connectedClips.cbegin(), timeline.connectedClips.cend(), attached))
        return result;
    // Most attached clips already sit at their connection frame; the index of
    // parents is built only when one does not.
    std::optional<QHash<QString, const Clip*>> index;
    for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i) {
        if (i + 12 < timeline.connectedClips.size())
            ClipPrefetch::read(timeline.connectedClips.at(i + 12));
        const Clip& clip = timeline.connectedClips.at(i);
        if (!attached(clip))
            continue;
        // The connection frame is absolute: the engine moves it together with
        // the parent, so it already says where the clip belongs. Adding the
        // parent's start to it would push every clip of a parent that does not
        // start at frame 0 further right on each pass.
        const qint64 start = frames::notNegative(*clip.connectionFrame);
        if (start == clip.timelineStartFrame)
            continue;
        if (!index)
            index = clipsByID(timeline);
        if (index->contains(*clip.parentClipId))
            result.connectedClips[i].timelineStartFrame = start;
    }
    return result;
}

namespace {

/// Lane, start, length and list position side by side, so the passes of
/// resolveOverlaps read one array instead of every clip; the position as last key
/// makes the order stable.
struct OverlapKey {
    qint64 layer;
    qint64 start;
    qsizetype index;
    qint64 duration;
};

/// Orders `keys` lane by lane, each lane in time order. With few `lanes` (the
/// lanes met, in any order) the keys are grouped by lane in list order and a lane
/// already in order is not sorted.
void sortByLane(std::vector<OverlapKey>& keys, std::vector<qint64> lanes)
{
    using Key = OverlapKey;
    const auto earlier = [](const Key& a, const Key& b) {
        return std::tie(a.start, a.index) < std::tie(b.start, b.index);
    };
    if (lanes.size() <= 64) {
        std::sort(lanes.begin(), lanes.end());
        std::vector<size_t> counts(lanes.size(), 0);
        const auto laneOf = [&lanes](qint64 layer) {
            return size_t(std::lower_bound(lanes.cbegin(), lanes.cend(), layer) - lanes.cbegin());
        };
        for (const Key& key : keys)
            ++counts[laneOf(key.layer)];
        std::vector<size_t> next(lanes.size(), 0);
        for (size_t lane = 1; lane < lanes.size(); ++lane)
            next[lane] = next[lane - 1] + counts[lane - 1];
        std::vector<Key> grouped(keys.size());
        for (const Key& key : keys)
            grouped[next[laneOf(key.layer)]++] = key;
        keys = std::move(grouped);
        size_t begin = 0;
        for (const size_t end : next) { // each lane's end after the placing
            if (!std::is_sorted(keys.begin() + qsizetype(begin), keys.begin() + qsizetype(end), earlier))
                std::sort(keys.begin() + qsizetype(begin), keys.begin() + qsizetype(end), earlier);
            begin = end;
        }
    } else {
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return std::tie(a.layer, a.start, a.index) < std::tie(b.layer, b.start, b.index);
        });
    }
}

} // namespace

Timeline resolveOverlaps(const Timeline& timeline, TimelineEditMode /*mode: the rule is the same in both*/)
{
    Timeline result = timeline;
    const ClipList& clips = timeline.connectedClips;
    using Key = OverlapKey;
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(clips.size()));
    // Pushes the clip of `key` to start no earlier than `runningEnd`, the end of the
    // clips before it on its lane, and moves `runningEnd` past it.
    const auto pushPast = [&result](const Key& key, qint64& runningEnd) {
        qint64 start = key.start;
        if (start < runningEnd) {
            start = runningEnd;
            Clip& pushed = result.connectedClips[key.index];
            pushed.timelineStartFrame = start;
            // An attached clip is re-attached where it was pushed to, so the next
            // pass does not pull it back under its neighbour (and push another).
            if (pushed.parentClipId && pushed.connectionFrame)
                pushed.connectionFrame = start;
        }
        runningEnd = frames::plus(start, key.duration);
    };

    // Clips are mostly listed in time order on each lane, with few lanes: grouped
    // lane by lane in list order, a lane is then most often in order already
    // and is not sorted at all.
    std::vector<qint64> lanes;
    // Each lane's latest start so far while every lane is in time order in the
    // list (the usual case): the clips are then pushed in list order, lane by
    // lane as sorting would give them, without grouping or sorting anything.
    std::vector<qint64> laneStart;
    std::size_t lastLane = 0;
    bool inOrder = true;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (i + 16 < clips.size())
            ClipPrefetch::node(clips.at(i + 16));
        const Clip& clip = clips.at(i);
        keys.push_back({clip.layerIndex, clip.timelineStartFrame, i, clip.durationFrames});
        if (lanes.size() > 64)
            continue;
        if (!lanes.empty() && lanes[lastLane] == clip.layerIndex) {
            inOrder = inOrder && laneStart[lastLane] <= clip.timelineStartFrame;
            laneStart[lastLane] = clip.timelineStartFrame;
            continue;
        }
        const auto found = std::find(lanes.cbegin(), lanes.cend(), clip.layerIndex);
        lastLane = std::size_t(found - lanes.cbegin());
        if (found == lanes.cend()) {
            lanes.push_back(clip.layerIndex);
            laneStart.push_back(clip.timelineStartFrame);
            continue;
        }
        inOrder = inOrder && laneStart[lastLane] <= clip.timelineStartFrame;
        laneStart[lastLane] = clip.timelineStartFrame;
    }
    if (inOrder && lanes.size() <= 64) {
        // laneStart now holds each lane's running end instead.
        std::fill(laneStart.begin(), laneStart.end(), 0);
        lastLane = 0;
        for (const Key& key : keys) {
            if (lanes[lastLane] != key.layer)
                lastLane = std::size_t(std::find(lanes.cbegin(), lanes.cend(), key.layer) - lanes.cbegin());
            pushPast(key, laneStart[lastLane]);
        }
        return result;
    }
    sortByLane(keys, std::move(lanes));
    qint64 runningEnd = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        const Key& key = keys[k];
        if (k == 0 || keys[k - 1].layer != key.layer)
            runningEnd = 0;
        pushPast(key, runningEnd);
    }
    return result;
}

Timeline enforceMinDurations(const Timeline& timeline)
{
    Timeline result = timeline;
    clamp(result.primaryStoryline);
    clamp(result.connectedClips);
    return result;
}

Timeline resolve(const Timeline& timeline, TimelineEditMode editMode, const std::optional<Timeline>& previousTimeline,
                 bool childrenFollowed, const SurveyedLists* known, SurveyedLists* learnt)
{
    // The passes between the protected one and the minimum durations move clips,
    // never change their lengths or limits: what the input needs clamping (or
    // what a protected clip brought back) is all that can.
    Survey needs;
    if (!known || !surveyFrom(timeline, *known, needs))
        needs = survey(timeline);
    Timeline result =
        previousTimeline && needs.protectedClip ? resolveProtectedRegions(timeline, *previousTimeline) : timeline;
    // Children the edit left behind follow the parent it moved. A protected
    // clip given back its timing may have been a parent (or a child) the edit
    // had moved, so then they are looked at again.
    if (previousTimeline && (!childrenFollowed || needs.protectedClip))
        result = TimelineEngine::followParents(*previousTimeline, std::move(result));
    result = resolveSyncGroups(result);
    result = resolveConnectedClips(result);
    result = resolveOverlaps(result, editMode);
    if (needs.clamp || (previousTimeline && needs.protectedClip)) {
        const ClipList lanes = result.connectedClips;
        result = enforceMinDurations(result);
        // A clip a minimum lengthened may now reach its neighbour; pushing it
        // here rather than on the next, unrelated edit keeps resolve idempotent.
        if (result.connectedClips != lanes)
            result = resolveOverlaps(result, editMode);
    }
    // The storyline the walk above read is still the result's own when no pass
    // wrote to it (a write gives the result a list of its own), and then what
    // the walk learnt of it holds.
    const bool storylineAsSurveyed = result.primaryStoryline.sharesStorageWith(timeline.primaryStoryline);
    bool endKnown = storylineAsSurveyed && needs.storylineEnd.has_value();
    qint64 storylineEnd = endKnown ? *needs.storylineEnd : 0;
    if (editMode == TimelineEditMode::constrained && !(storylineAsSurveyed && needs.storylinePacked)) {
        const Timeline unpacked = result;
        qint64 end = 0;
        result.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(std::move(result.primaryStoryline), end);
        storylineEnd = end;
        endKnown = true;
        // Packing moves parents too; their children come along, which may make
        // them meet other clips on their lanes.
        if (result.primaryStoryline != unpacked.primaryStoryline) {
            result = TimelineEngine::followParents(unpacked, std::move(result));
            if (result.connectedClips != unpacked.connectedClips)
                result = resolveOverlaps(result, editMode);
        }
    }
    result.durationFrames = endKnown ? TimelineEngine::timelineDurationFrames(result, storylineEnd)
                                     : TimelineEngine::timelineDurationFrames(result);
    if (learnt) {
        // The passes only moved clips, so a clean input gives a clean result. Its
        // storyline is packed when packing ran (every clip lasts a frame or more
        // in a clean list) or when no pass wrote to a storyline found packed.
        const bool clean = !needs.protectedClip && !needs.clamp;
        const bool packed = clean && endKnown
            && (editMode == TimelineEditMode::constrained || (storylineAsSurveyed && needs.storylinePacked));
        learnt->storyline = result.primaryStoryline;
        learnt->lanes = result.connectedClips;
        learnt->clean = clean;
        learnt->storylinePacked = packed;
        learnt->storylineEnd = packed ? storylineEnd : 0;
    }
    return result;
}

} // namespace oryn::ConstraintSolver
