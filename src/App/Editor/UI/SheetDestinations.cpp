#include "App/Editor/UI/SheetDestinations.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "Platform/Foundation/Scheduler.h"

#include <QPointer>

namespace oryn {

namespace {

void blocked(EditorSession& session, const QString& message)
{
    session.showStatus(message, WorkspaceActionTone::blocked);
}

} // namespace

void SheetDestinations::openSettings(ORYNEditorLayout& window, SettingsCategory category)
{
    EditorSession& session = window.session();
    if (!window.hasSheetContent(QStringLiteral("showSettingsPanel"))) {
        blocked(session, QStringLiteral("Settings — %1 is not available yet.").arg(rawValue(category)));
        return;
    }
    // The window state has no section of the settings sheet yet: it opens at its own.
    session.updateWindowState([](EditorWindowState& w) { w.showSettingsPanel = true; });
}

void SheetDestinations::showRoadmapFeature(ORYNEditorLayout& window, RoadmapFeatureKey key)
{
    // The milestone sheet is not built yet; once it is, it opens here 0.18 s later.
    blocked(window.session(), rawValue(key) + QStringLiteral(" is not available yet."));
}

void SheetDestinations::openCloudQueue(ORYNEditorLayout& window)
{
    EditorSession& session = window.session();
    if (!window.hasSheetContent(QStringLiteral("showCloudQueue"))) {
        blocked(session, QStringLiteral("The Cloud Queue is not available yet."));
        return;
    }
    session.scheduler().schedule(kDeferredSheetMs, [guard = QPointer<EditorSession>(&session)] {
        if (guard)
            guard->updateWindowState([](EditorWindowState& w) { w.showCloudQueue = true; });
    });
}

} // namespace oryn
