#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipIdMatch.h"
#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/ClipPrefetch.h"
#include "Core/Models/Timeline/SemanticTrack.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace oryn::TimelineEngine {

namespace {

// The placeholder a position-mode delete leaves: the deleted clip's frames,
// flags, effects and settings under a new id, as a gap without media.
Clip gapReplacing(const Clip& deleted)
{
    Clip gap = deleted;
    gap.id = newUuidString();
    gap.assetId.reset();
    gap.type = NLEClipType::gap;
    gap.name = QStringLiteral("Gap");
    return gap;
}

bool onSoundLane(const Clip& clip)
{
    const SemanticTrack lane = resolveSemanticTrack(clip.details().semanticRole, clip.type, clip.layerIndex);
    return lane == SemanticTrack::dialogue || lane == SemanticTrack::music || lane == SemanticTrack::sfx;
}

/// Whether an id is one of a delete's ids. Most deletes name a clip or a few:
/// comparing with those few looks at each id's length first, where a set
/// lookup hashes every id of the storyline.
class NamedIds {
public:
    explicit NamedIds(const QSet<QString>& ids)
        : m_set(ids)
        , m_few(ids.size() <= kFew ? ids.values() : QList<QString>())
    {
    }
    bool isEmpty() const { return m_set.isEmpty(); }
    /// Asked of every clip of the storyline and the children: kept in the walks
    /// that ask it, where a call per clip into a library search cost more than
    /// comparing the ids.
    [[gnu::always_inline]] bool contains(const QString& id) const
    {
        if (m_set.size() > kFew)
            return m_set.contains(id);
        for (const QString& named : m_few)
            if (ClipIdMatch::sameText(named, id))
                return true;
        return false;
    }

private:
    static constexpr qsizetype kFew = 8;
    const QSet<QString>& m_set;
    const QList<QString> m_few;
};

/// The positions of the clips `pred` holds for, in order. Each clip sits in a
/// node of its own and its ids' characters in blocks of their own: the nodes
/// are asked for well ahead and, once a node is at hand, its ids' characters,
/// so the walk does not wait on memory several times per clip.
template <class Pred>
std::vector<qsizetype> positionsOf(const ClipList& clips, Pred pred)
{
    constexpr qsizetype nodesAhead = 16;
    constexpr qsizetype idsAhead = 8;
    std::vector<qsizetype> found;
    const qsizetype n = clips.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + nodesAhead < n)
            __builtin_prefetch(&clips.at(i + nodesAhead));
        if (i + idsAhead < n) {
            const Clip& next = clips.at(i + idsAhead);
            __builtin_prefetch(next.id.constData());
            if (next.parentClipId)
                __builtin_prefetch(next.parentClipId->constData());
        }
        if (pred(clips.at(i)))
            found.push_back(i);
    }
    return found;
}

/// The clips but those at `gone` (positions in order), shared with `clips`.
ClipList without(const ClipList& clips, const std::vector<qsizetype>& gone)
{
    ClipList rest;
    rest.reserve(clips.size() - qsizetype(gone.size()));
    auto skip = gone.cbegin();
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (skip != gone.cend() && *skip == i)
            ++skip;
        else
            rest.appendShared(clips, i);
    }
    return rest;
}

/// The storyline without the named clips, packed as
/// constrainedPrimaryStoryline() packs it, and its largest clip end. `starts`
/// receives the start of every clip of `storyline` when the walk read them all
/// (it stays empty otherwise).
///
/// Built clip by clip: removing from a copy and packing that would take a share
/// of every clip first and then give back the share of each later clip as it
/// is replaced by its moved copy. When what stays is in time order with every
/// clip a frame or more long (a packed storyline always is), packing keeps the
/// order and puts each clip where the one before it ends, which the walk does
/// as it goes; otherwise the clips that stay are packed as usual.
///
/// `built`, when given, receives how the list was built, unless the clips that
/// stay had to be packed as usual.
ClipList closedUp(const ClipList& storyline, const NamedIds& ids, qint64& largestEnd, std::vector<qint64>& starts,
                  std::optional<ClipListDerivation>* built)
{
    const std::vector<qsizetype> gone = ids.isEmpty()
        ? std::vector<qsizetype>()
        : positionsOf(storyline, [&](const Clip& c) { return ids.contains(c.id); });
    if (gone.empty()) // nothing to close up: a packed list stays the very list it was
        return constrainedPrimaryStoryline(storyline, largestEnd);
    ClipListDerivation note;
    ClipList kept;
    kept.reserve(storyline.size() - qsizetype(gone.size()));
    qint64 cursor = 0;
    qint64 previousStart = std::numeric_limits<qint64>::min();
    bool inOrder = true;
    auto next = gone.cbegin();
    // Each clip that stays is shared or copied: its node is asked for a little
    // ahead (all of it when it is to be copied), and then what copying it takes
    // a share of (see ClipPrefetch).
    constexpr qsizetype nodesAhead = 16;
    constexpr qsizetype copiesAhead = 8;
    starts.resize(static_cast<std::size_t>(storyline.size()));
    for (qsizetype i = 0; i < storyline.size(); ++i) {
        starts[std::size_t(i)] = storyline.at(i).timelineStartFrame;
        const bool moving = cursor != starts[std::size_t(i)];
        if (i + nodesAhead < storyline.size())
            ClipPrefetch::ahead(storyline.at(i + nodesAhead), moving);
        if (i + copiesAhead < storyline.size() && moving)
            ClipPrefetch::copy(storyline.at(i + copiesAhead));
        if (next != gone.cend() && *next == i) {
            ++next;
            continue;
        }
        const Clip& clip = storyline.at(i);
        inOrder = inOrder && clip.timelineStartFrame > previousStart && clip.durationFrames > 0;
        previousStart = clip.timelineStartFrame;
        if (!inOrder || clip.timelineStartFrame == cursor) {
            kept.appendShared(storyline, i);
        } else {
            // Copied straight into its own node and moved there.
            kept.append(clip);
            Clip& moved = kept[kept.size() - 1];
            moved.timelineStartFrame = cursor;
            if (built)
                note.noteMoved(kept.size() - 1, clip, moved);
        }
        cursor = frames::plus(cursor, clip.durationFrames);
    }
    if (inOrder) {
        // Every clip lasts a frame or more, so the last one ends furthest.
        largestEnd = kept.isEmpty() ? 0 : frames::endOf(kept.last());
        if (built) {
            note.base = storyline;
            note.result = kept;
            note.removed = gone;
            *built = std::move(note);
        }
        return kept;
    }
    // Out of order somewhere: the clips that stay are packed as usual.
    return constrainedPrimaryStoryline(without(storyline, gone), largestEnd);
}

} // namespace

Timeline deleteClips(const QSet<QString>& idSet, const Timeline& timeline, TimelineEditMode mode,
                     TimelineDerivation* derivation)
{
    const NamedIds ids(idSet);
    Timeline result = timeline;
    // The storyline's largest clip end, once packing has told it.
    std::optional<qint64> storylineEnd;
    std::vector<qint64> storylineStarts;
    if (mode == TimelineEditMode::position) {
        for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
            if (ids.contains(timeline.primaryStoryline.at(i).id))
                result.primaryStoryline.replace(i, gapReplacing(timeline.primaryStoryline.at(i)));
    } else {
        result.primaryStoryline = closedUp(timeline.primaryStoryline, ids, storylineEnd.emplace(), storylineStarts,
                                           derivation ? &derivation->primary : nullptr);
    }
    // How the children are built, for a caller that asks: those of deleted
    // parents are left out, and the rest follow their parents.
    std::optional<ClipListDerivation> notedChildren;
    if (derivation && mode != TimelineEditMode::position)
        notedChildren.emplace();

    if (!ids.isEmpty()) {
        // Direct children go with their parent; grandchildren stay.
        const ClipList& children = timeline.connectedClips;
        const std::vector<qsizetype> gone = positionsOf(children, [&](const Clip& clip) {
            return ids.contains(clip.id) || (clip.parentClipId && ids.contains(*clip.parentClipId));
        });
        if (!gone.empty()) {
            result.connectedClips = without(children, gone);
            if (notedChildren)
                notedChildren->removed = gone;
        }
        result.markers.removeIf(
            [&](const Marker& marker) { return marker.targetClipId && ids.contains(*marker.targetClipId); });
    }
    // Closing up moves the later storyline clips; their children come along.
    result = followParents(timeline, std::move(result), std::move(storylineStarts),
                           notedChildren ? &*notedChildren : nullptr);
    if (notedChildren) {
        notedChildren->base = timeline.connectedClips;
        notedChildren->result = result.connectedClips;
        derivation->connected = std::move(notedChildren);
    }
    result.durationFrames =
        storylineEnd ? timelineDurationFrames(result, *storylineEnd) : timelineDurationFrames(result);
    return result;
}

std::pair<Timeline, std::optional<Clip>> detachAudio(const QString& clipID, const Timeline& timeline)
{
    const Clip* source = findClip(timeline, clipID);
    if (!source || !ClipKind::isVideo(source->type) || source->details().audioDetached == true)
        return {timeline, std::nullopt};

    // The lowest lane already holding sound, or -1.
    qint64 lowest = 0;
    bool anySound = false;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (onSoundLane(clip)) {
                lowest = anySound ? std::min(lowest, clip.layerIndex) : clip.layerIndex;
                anySound = true;
            }
    qint64 lane = anySound && lowest < -1 ? lowest : -1;
    // A clip already there over the same frames would be moved along to make room,
    // and the mix would change: the sound goes a lane lower until it lies alone.
    const qint64 start = source->timelineStartFrame;
    const qint64 end = start + source->durationFrames;
    const auto taken = [&](qint64 candidate) {
        return std::any_of(timeline.connectedClips.cbegin(), timeline.connectedClips.cend(), [&](const Clip& clip) {
            return clip.layerIndex == candidate && clip.timelineStartFrame < end
                && start < clip.timelineStartFrame + clip.durationFrames;
        });
    };
    while (taken(lane))
        --lane;

    Clip audio = *source;
    audio.id = newUuidString();
    audio.type = NLEClipType::audio;
    audio.name = source->name + QStringLiteral(" (Audio)");
    audio.layerIndex = lane;
    audio.parentClipId.reset();
    audio.connectionFrame.reset();
    audio.editDetails().relationshipType = ClipRelationshipType::freeform;
    audio.editDetails().aiGenerated.reset();
    audio.editDetails().semanticRole = QStringLiteral("dialogue");
    audio.editDetails().audioDetached.reset();

    Timeline result = timeline;
    mutateClip(result, clipID, [](Clip& clip) { clip.editDetails().audioDetached = true; });
    result.connectedClips.append(audio);
    result.durationFrames = timelineDurationFrames(result);
    return {result, audio};
}

} // namespace oryn::TimelineEngine
