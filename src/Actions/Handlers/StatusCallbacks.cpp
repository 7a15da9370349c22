/*
 * Shows a panel's closing message and then closes that panel by its flag. Most calls go through
 * sayThenClose; the search pick and the readiness export have no message and close directly.
 * Nothing here touches the store.
 */
#include "Actions/Handlers/StatusCallbacks.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Models/Export/SendToApp.h"
#include "Core/Models/Export/SocialPlatform.h"

namespace oryn {
namespace {

// The message is skipped when the context has no status callback, but the panel closes either way.
// The flag must name the panel that made the call.
void sayThenClose(const PanelApplyContext& context, const QString& message, WorkspaceActionTone tone,
                  const QString& flag)
{
    if (context.showStatus)
        context.showStatus(message, tone);
    PanelApply::close(context, flag);
}

} // namespace

void StatusCallbacks::smartSearchSelected(const PanelApplyContext& context)
{
    PanelApply::close(context, QStringLiteral("showSmartSearchPanel"));
}

void StatusCallbacks::restoringVersion(const PanelApplyContext& context, const QString& versionName)
{
    sayThenClose(context, QStringLiteral("Restoring '") + versionName + QStringLiteral("'…"), WorkspaceActionTone::info,
                 QStringLiteral("showProjectVersionPanel"));
}

void StatusCallbacks::exportQueued(const PanelApplyContext& context, const QString& destination)
{
    sayThenClose(context, QStringLiteral("Export queued to '") + destination + QStringLiteral("'."),
                 WorkspaceActionTone::success, QStringLiteral("showAdvancedExportPanel"));
}

void StatusCallbacks::sentToApplication(const PanelApplyContext& context, SendToApp application, const QString& what)
{
    // rawValue gives the application's stored text, so that text is what the user reads in the
    // message.
    sayThenClose(context,
                 QStringLiteral("Sent to ") + rawValue(application) + QStringLiteral(": '") + what
                     + QStringLiteral("'."),
                 WorkspaceActionTone::success, QStringLiteral("showSendToApplicationPanel"));
}

void StatusCallbacks::queuedForPublishing(const PanelApplyContext& context, SocialPlatform platform)
{
    sayThenClose(context, QStringLiteral("Queued for publishing: ") + rawValue(platform) + QStringLiteral("."),
                 WorkspaceActionTone::success, QStringLiteral("showPublishingQueuePanel"));
}

void StatusCallbacks::exportFromReadiness(const PanelApplyContext& context, const std::function<void()>& exportProject)
{
    // An empty std::function would throw std::bad_function_call when called, hence the test; the
    // export starts before the panel closes.
    if (exportProject)
        exportProject();
    PanelApply::close(context, QStringLiteral("showExportReadinessPanel"));
}

} // namespace oryn
