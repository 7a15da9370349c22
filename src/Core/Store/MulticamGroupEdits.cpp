/*
 * Replaces one multicam group in a copy of the current timeline and hands the store the states
 * before and after as a single named command. Both public writers go through `record`, which alone
 * decides whether there is anything to store.
 */
#include "Core/Store/MulticamGroupEdits.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"

namespace oryn::MulticamGroupEdits {

namespace {

bool record(EditorStore& store, const QString& name, const MulticamClipGroup& changed)
{
    const auto before = store.currentTimeline();
    if (!before)
        return false;
    Timeline after = *before;
    for (auto& g : after.multicamGroups) {
        if (g.id != changed.id)
            continue;
        // Group equality looks at the angles' ids only; an edit of an angle's
        // offset or name must still be recorded, so compare every stored field.
        if (toJson(g) == toJson(changed))
            return false;
        g = changed;
        // The count is read before executing, so the result tells whether the store really took
        // the command, not merely that it was sent.
        const qint64 count = store.mutationCount();
        store.execute(std::make_shared<const TimelineSnapshotCommand>(name, *before, after, false));
        return store.mutationCount() != count;
    }
    return false;
}

} // namespace

// Returns a copy, so a caller can alter it freely; the timeline changes only once it is written
// back.
std::optional<MulticamClipGroup> group(const EditorStore& store, const QString& groupID)
{
    const auto t = store.currentTimeline();
    if (!t)
        return std::nullopt;
    for (const auto& g : t->multicamGroups)
        if (g.id == groupID)
            return g;
    return std::nullopt;
}

bool writeGroup(EditorStore& store, const MulticamClipGroup& changed)
{
    return record(store, QStringLiteral("Edit Multicam Group"), changed);
}

bool applySwitches(EditorStore& store, const QString& groupID, const QList<MulticamSwitchMarker>& markers)
{
    auto g = group(store, groupID);
    if (!g)
        return false;
    // Replaces the whole marker list; markers equal to those stored make `record` return false.
    g->switchMarkers = markers;
    return record(store, QStringLiteral("Apply Multicam Switches"), *g);
}

} // namespace oryn::MulticamGroupEdits
