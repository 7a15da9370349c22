#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace oryn {

// Operations on a timeline value shared by the engine, the solver and the
// commands. Lookup rule everywhere: exact string equality of the clip id, the
// primary storyline first, then the connected clips, first match wins.

/// Where a clip sits: which list and at which index.
struct ClipLocation {
    bool inPrimaryStoryline = true;
    qsizetype index = -1;
};

/// Index of the first clip with the id in the list, or -1.
qsizetype indexOfClip(const ClipList& clips, QStringView id);

/// The first clip with the id, storyline first, then connected clips.
std::optional<ClipLocation> locateClip(const Timeline& timeline, QStringView id);

/// The clip found by the lookup rule, or null.
const Clip* findClip(const Timeline& timeline, QStringView id);

/// Every clip of both lists by its id, the first clip of an id winning as the
/// lookup rule has it: for a pass over many clips that looks each one up.
QHash<QString, const Clip*> clipsByID(const Timeline& timeline);

/// True when some clip of either list has the id.
bool containsClip(const Timeline& timeline, QStringView id);

/// Changes the clip found by the lookup rule in place; nothing else of the
/// timeline changes (no duration recomputation, no re-ordering). The update is
/// not called when no clip has the id. Returns whether a clip was found.
template <class Update>
bool mutateClip(Timeline& timeline, QStringView id, Update&& update)
{
    const auto location = locateClip(timeline, id);
    if (!location)
        return false;
    ClipList& list = location->inPrimaryStoryline ? timeline.primaryStoryline : timeline.connectedClips;
    std::forward<Update>(update)(list[location->index]);
    return true;
}

/// The clips that touch one of the timeline's protected ranges, storyline clips
/// first, each once, in walking order.
QList<Clip> clipsInProtectedRange(const Timeline& timeline);

/// A copy of the timeline whose clips touching a protected range are marked
/// protected, so the constraint solver holds them from then on. The mark is never
/// cleared here.
Timeline withProtectedRegionsEnforced(const Timeline& timeline);

} // namespace oryn
