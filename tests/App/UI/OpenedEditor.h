#pragma once

#include "App/Editor/EditorSession.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"

#include <QSignalSpy>

namespace oryn::test {

/// Opens the catalog's selected project in `window` and waits until it has loaded:
/// its editor session, or none when no editor opened or it did not load in time.
inline EditorSession* openSelectedProject(ORYNApp& app, const app::MainWindow& window, int waitMs = 60'000)
{
    app.openSelectedProject();
    EditorSession* session = window.editorSession();
    if (session && session->isProjectLoading()) {
        QSignalSpy opened(session, &EditorSession::projectOpened);
        if (!opened.wait(waitMs))
            return nullptr;
    }
    return session;
}

} // namespace oryn::test
