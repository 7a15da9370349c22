/*
 * Finds, changes and records timeline content on plain Timeline values, so an operation can build
 * its result away from the store. The usual path is to copy the current timeline, edit the copy
 * with these helpers, and pass both versions to the recording function, which is the one place
 * here that touches the store. The beat slide follows the same pattern by returning a new timeline
 * and leaving its input alone. Lookups go through the storyline before the connected clips, so a
 * storyline clip wins if an id occurs in both.
 */
#include "App/Editor/AICommands/InHouseTimelineEdits.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn::InHouseTimelineEdits {

bool mutateClip(Timeline& timeline, const QString& id, const std::function<void(Clip&)>& update)
{
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        // The search reads through a const reference and takes mutable access for the matching
        // clip alone, so a miss leaves both lists unwritten.
        const ClipList& read = *list;
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (read.at(i).id == id) {
                update((*list)[i]);
                return true;
            }
        }
    }
    return false;
}

// The pointer refers into the given timeline, so it is valid only while that timeline lives and
// its clip lists are not changed.
const Clip* clipWithID(const Timeline& timeline, const QString& id)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.id == id)
                return &clip;
    return nullptr;
}

Marker marker(qint64 frame, const QString& name, const QString& color, std::optional<QString> note,
              std::optional<MarkerKind> kind)
{
    Marker made;
    made.id = newUuidString();
    made.frame = frame;
    made.name = name;
    made.color = color;
    made.note = std::move(note);
    made.kind = kind;
    return made;
}

void sortMarkers(Timeline& timeline)
{
    std::stable_sort(timeline.markers.begin(), timeline.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
}

bool markerNear(const Timeline& timeline, qint64 frame, qint64 distance, const QString& color)
{
    // The comparison is strict: with a distance of 10 around frame 100, markers at 91 to 109 count
    // and one at 110 does not. A distance of 0 matches nothing.
    for (const Marker& m : timeline.markers)
        if ((color.isEmpty() || m.color == color) && std::abs(m.frame - frame) < distance)
            return true;
    return false;
}

void record(EditorStore& store, const QString& name, const Timeline& before, const Timeline& after, bool isAIGenerated,
            const QString& mergeKey)
{
    // The command holds the whole timeline before and after the edit, so callers need not describe
    // what changed.
    store.execute(std::make_shared<TimelineSnapshotCommand>(name, before, after, isAIGenerated), mergeKey);
}

Timeline snappedToBeats(const Timeline& timeline, const QList<qint64>& beats, qint64 within, qint64& snapped)
{
    snapped = 0;
    Timeline after = timeline;
    ClipList& clips = after.primaryStoryline;
    // Only clips with a neighbour on both sides can slide, so fewer than three clips leave nothing
    // to do.
    if (beats.isEmpty() || clips.size() < 3)
        return after;
    // Holds list positions sorted by start frame, with the id breaking ties, so neighbours are
    // found by time while the list itself keeps its order.
    std::vector<qsizetype> order(size_t(clips.size()));
    for (qsizetype i = 0; i < clips.size(); ++i)
        order[size_t(i)] = i;
    const ClipList& read = clips;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Clip& x = read.at(a);
        const Clip& y = read.at(b);
        if (x.timelineStartFrame != y.timelineStartFrame)
            return x.timelineStartFrame < y.timelineStartFrame;
        return x.id < y.id;
    });
    for (size_t k = 1; k + 1 < order.size(); ++k) {
        const Clip& current = read.at(order[k]);
        if (ClipKind::isGap(current.type))
            continue;
        const qint64 start = current.timelineStartFrame;
        // Finds the first beat at or after the start, then compares it with the beat before. With
        // beats at 90 and 100 and a start of 95 both are 5 away, and the <= picks 90.
        const auto next = std::lower_bound(beats.cbegin(), beats.cend(), start);
        qint64 nearest = next != beats.cend() ? *next : beats.constLast();
        if (next != beats.cbegin() && (next == beats.cend() || start - *(next - 1) <= *next - start))
            nearest = *(next - 1);
        const qint64 distance = std::abs(nearest - start);
        if (distance == 0 || distance >= within)
            continue;
        const Clip& before = read.at(order[k - 1]);
        const Clip& following = read.at(order[k + 1]);
        // Length and far end are taken as values before any write, since the writes below change
        // the very clips they come from. A length below 1 counts as 1.
        const qint64 duration = std::max<qint64>(current.durationFrames, 1);
        const qint64 nextEnd = following.timelineStartFrame + std::max<qint64>(following.durationFrames, 1);
        // The same bounds as a slide: the clip before keeps a frame, the one after too.
        if (nearest < before.timelineStartFrame + 1 || nearest > nextEnd - duration - 1)
            continue;
        // Example: clips at 0 to 50, 50 to 90 and 90 to 120 with a beat at 47 become 0 to 47, 47
        // to 87 and 87 to 120. The total stays the same, and the next round already sees the moved
        // neighbours.
        Clip& newBefore = clips[order[k - 1]];
        newBefore.durationFrames = nearest - newBefore.timelineStartFrame;
        newBefore.sourceOutFrame = newBefore.sourceInFrame + newBefore.durationFrames;
        Clip& newCurrent = clips[order[k]];
        newCurrent.timelineStartFrame = nearest;
        newCurrent.durationFrames = duration;
        newCurrent.sourceOutFrame = newCurrent.sourceInFrame + duration;
        Clip& newNext = clips[order[k + 1]];
        newNext.timelineStartFrame = nearest + duration;
        newNext.durationFrames = nextEnd - newNext.timelineStartFrame;
        newNext.sourceInFrame = std::max<qint64>(0, newNext.sourceOutFrame - newNext.durationFrames);
        ++snapped;
    }
    return after;
}

Effect effect(EffectType type, QMap<QString, CodableValue> parameters)
{
    Effect made;
    made.id = newUuidString();
    made.type = type;
    made.enabled = true;
    made.parameters = std::move(parameters);
    return made;
}

} // namespace oryn::InHouseTimelineEdits
