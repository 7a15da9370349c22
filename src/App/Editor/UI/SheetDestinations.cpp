/*
 * Opens the settings, roadmap and cloud queue sheets for callers that hold only a window. Each
 * function first asks whether the window has content registered for the sheet; if not, it reports
 * that on the status line and stops, otherwise it passes the request to the sheet's own opener.
 */
#include "App/Editor/UI/SheetDestinations.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/MilestoneSheets.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/SettingsSheets.h"

namespace oryn {

namespace {

void blocked(EditorSession& session, const QString& message)
{
    session.showStatus(message, WorkspaceActionTone::blocked);
}

} // namespace

void SheetDestinations::openSettings(ORYNEditorLayout& window, SettingsCategory category)
{
    // SettingsSheets::openAt returns silently when its model is absent, so this check is what
    // gives the user an answer in a window without the sheet.
    if (!window.hasSheetContent(QStringLiteral("showSettingsPanel"))) {
        blocked(
            window.session(),
            QStringLiteral("Settings — %1 cannot open: this window has no Settings sheet.").arg(rawValue(category)));
        return;
    }
    SettingsSheets::openAt(window, category);
}

void SheetDestinations::showRoadmapFeature(ORYNEditorLayout& window, RoadmapFeatureKey key)
{
    if (!window.hasSheetContent(QStringLiteral("showRoadmapFeatureSheet"))) {
        blocked(window.session(), rawValue(key) + QStringLiteral(" cannot open: this window has no roadmap sheet."));
        return;
    }
    MilestoneSheets::openFeature(window, key);
}

void SheetDestinations::openCloudQueue(ORYNEditorLayout& window)
{
    if (!window.hasSheetContent(QStringLiteral("showCloudQueue"))) {
        blocked(window.session(), QStringLiteral("The Cloud Queue cannot open: this window has no queue sheet."));
        return;
    }
    MilestoneSheets::openCloudQueue(window);
}

} // namespace oryn
