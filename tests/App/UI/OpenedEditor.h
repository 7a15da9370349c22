#pragma once

#include "App/Editor/EditorSession.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>

namespace oryn::test {

/// Opens the catalog's selected project in `window` and waits until it has loaded:
/// its editor session, or none when no editor opened or it did not load in time.
inline EditorSession* openSelectedProject(ORYNApp& app, const app::MainWindow& window, int waitMs = 600'000)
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

/// Runs the event loop's turns until the editors left in `window` are gone: a left
/// editor's session closes on the next turn, its zones go one a turn after that and
/// the session with the last. False if that took more than `turns` turns.
inline bool finishLeavingEditor(const app::MainWindow& window, int turns = 200)
{
    for (int turn = 0; window.isLeavingEditor() && turn < turns; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return !window.isLeavingEditor();
}

} // namespace oryn::test
