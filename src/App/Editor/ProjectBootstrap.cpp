/*
 * Repairs the session's store from the top down: a missing project, then a missing timeline, then
 * a missing selection. Once a timeline is current, a further call leaves the store alone and only
 * configures playback again.
 */
#include "App/Editor/ProjectBootstrap.h"

#include "App/Editor/EditorSession.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

void ensureProjectAndTimeline(EditorSession& session)
{
    EditorStore& store = session.store();
    if (!store.project()) {
        Timeline timeline;
        timeline.id = newUuidString();
        timeline.name = QStringLiteral("Timeline 1");
        timeline.frameRate = 30;
        Project project;
        project.id = newUuidString();
        project.name = session.options().initialProjectName;
        project.frameRate = 30;
        project.width = 1920;
        project.height = 1080;
        project.colorSpace = QStringLiteral("Rec. 709");
        project.timelines = {timeline};
        store.setProject(std::move(project));
        store.setSelectedTimelineID(timeline.id);
    } else if (!store.currentTimeline()) {
        // Timelines may exist with none selected, so only an empty list gets a new one.
        if (store.project()->timelines.isEmpty()) {
            Timeline timeline;
            timeline.id = newUuidString();
            timeline.name = QStringLiteral("Timeline 1");
            // A 25 fps project gets a 25 fps timeline; a stored rate of zero or less gives 30.
            timeline.frameRate = store.project()->frameRate > 0 ? store.project()->frameRate : 30;
            store.updateProject([&](Project& p) { p.timelines.append(timeline); });
        }
        // first() needs a non-empty list, which the branch above provides.
        store.setSelectedTimelineID(store.project()->timelines.first().id);
    }
    if (const auto current = store.currentTimeline())
        session.playbackEngine().configure(current->frameRate, current->durationFrames);
}

} // namespace oryn
