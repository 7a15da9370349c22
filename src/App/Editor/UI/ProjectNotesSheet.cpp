/*
 * Registers a builder for the project notes sheet, which the layout runs with a host widget to get
 * the panel. The builder finds the open project's package path, makes a notes store with it and
 * hands that store to the new panel. The panel's close callback only clears the window flag.
 */
#include "App/Editor/UI/ProjectNotesSheet.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/Notes/ProjectNotesStore.h"
#include "Views/Panels/Organization/ProjectNotes/ORYNProjectNotesPanel.h"

namespace oryn::ProjectNotesSheet {

void install(ORYNEditorLayout& layout)
{
    EditorSession* session = &layout.session();
    layout.setSheetContent(QStringLiteral("showProjectNotesPanel"), [session](QWidget* host) -> QWidget* {
        EditorStore& store = session->store();
        // With no open project the path is an empty string, and the notes store and panel are
        // still built.
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        // A new note records where the playhead stands on the current timeline.
        auto playhead = [&store]() -> QString {
            // Read when the store calls it, not when the sheet is built, so the stamp follows the
            // playhead. At 30 frames per second, frame 90 lies three seconds in. Without a
            // timeline there is no rate to convert with, so the stamp is empty.
            const std::optional<Timeline> timeline = store.currentTimeline();
            if (!timeline)
                return {};
            return Timecode::format(store.playheadFrame(), TimecodeFormat::hmsf,
                                    RationalFrameRate::fromFramesPerSecond(timeline->frameRate));
        };
        auto notes = std::make_unique<ProjectNotesStore>(package, std::move(playhead), session->scheduler());
        return new ORYNProjectNotesPanel(
            std::move(notes),
            [session] { session->updateWindowState([](EditorWindowState& w) { w.showProjectNotesPanel = false; }); },
            host);
    });
}

} // namespace oryn::ProjectNotesSheet
