#include "App/Editor/RecoveryRestore.h"

#include <algorithm>

namespace oryn {

namespace {

Timeline* timelineAt(Project& project, const QString& key)
{
    for (Timeline& t : project.timelines)
        if (t.id == key)
            return &t;
    if (project.compoundTimelines)
        if (auto found = project.compoundTimelines->find(key); found != project.compoundTimelines->end())
            return &*found;
    return nullptr;
}

bool isProjectTimeline(const Project& project, const QString& id)
{
    return std::any_of(project.timelines.cbegin(), project.timelines.cend(),
                       [&](const Timeline& t) { return t.id == id; });
}

/// The timeline the store shows for `selected`, as its current timeline.
std::optional<Timeline> shownFor(Project& project, const std::optional<QString>& selected)
{
    std::optional<QString> key = selected;
    if (!key && !project.timelines.isEmpty())
        key = project.timelines.first().id;
    if (key)
        if (const Timeline* found = timelineAt(project, *key))
            return *found;
    return std::nullopt;
}

} // namespace

RecoveryRestore RecoveryRestore::of(const Project& project, const std::optional<QString>& selectedTimelineID,
                                    const RecoverySnapshot& snapshot)
{
    RecoveryRestore result{project, selectedTimelineID, std::nullopt};
    Project& restored = result.project;
    const Timeline& recovered = snapshot.timeline;
    if (!snapshot.replayed.isEmpty()) {
        for (const auto& [key, timeline] : snapshot.replayed) {
            if (Timeline* match = timelineAt(restored, key))
                *match = timeline;
            else
                restored.timelines.append(timeline);
        }
        // The project timeline changed last is shown; one inside a compound clip is not.
        for (auto it = snapshot.replayed.crbegin(); it != snapshot.replayed.crend(); ++it)
            if (isProjectTimeline(restored, it->first)) {
                result.shownTimelineID = it->first;
                break;
            }
    } else {
        const Timeline* loaded = timelineAt(restored, recovered.id);
        // An offer of the mixers alone carries the timeline as it is: nothing to put back.
        if (!snapshot.mixers || !loaded || *loaded != recovered) {
            auto match = std::find_if(restored.timelines.begin(), restored.timelines.end(),
                                      [&](const Timeline& t) { return t.id == recovered.id; });
            if (match != restored.timelines.end())
                *match = recovered;
            else if (!restored.timelines.isEmpty())
                restored.timelines.first() = recovered;
            else
                restored.timelines.append(recovered);
            result.shownTimelineID = recovered.id;
        }
    }
    result.shown = shownFor(restored, result.shownTimelineID);
    return result;
}

} // namespace oryn
