#include "App/Editor/HubCommandHandler.h"

#include "App/Editor/EditorSession.h"
#include "App/EditorCommandCenter.h"
#include "App/HubFeatures/HabitTracker.h"

namespace oryn {

bool HubCommandHandler::run(EditorSession& session, EditorCommandCenter* commands, const QString& command)
{
    if (command == QLatin1String(HabitTracker::kExportCommand)) {
        if (commands && commands->call(QStringLiteral("exportProject")))
            return true;
        session.showStatus(QStringLiteral("Export is not available right now."), WorkspaceActionTone::blocked);
        return false;
    }
    if (commands && commands->callHandleAIQuery(command))
        return true;
    session.showStatus(
        QStringLiteral("\"%1\" was not run: typed AI commands are not available in this window.").arg(command),
        WorkspaceActionTone::blocked);
    return false;
}

} // namespace oryn
