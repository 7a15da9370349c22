/*
 * Builds the Send To Application panel when the registry asks for it. Each call makes a new store
 * over the shared render queue, gives it two ways to present a file, and hands it to the panel,
 * which reports completed sends to the status callbacks.
 */
#include "Views/Panels/Export/SendToApplication/ORYNSendToApplicationPanel.h"
#include "Actions/Handlers/StatusCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"
#include "Export/SendToApplicationStore.h"
#include "Views/Components/FileManagerReveal.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

ORYN_PANEL_FACTORY(ORYNSendToApplicationPanel)
{
    registry.attachFactory(QStringLiteral("showSendToApplicationPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        // The desktop's application for the file, started with the file as its one
        // argument; without a launcher the file is shown in the file manager.
        auto open = [](const QString& file) {
            const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
            // Each test runs only if the one before it held. The path is passed as one list
            // element, so spaces in it need no quoting.
            return !launcher.isEmpty() && QFileInfo(file).isFile() && QProcess::startDetached(launcher, {file});
        };
        auto reveal = [](const QString& file) { oryn::FileManagerReveal::reveal(QUrl::fromLocalFile(file)); };
        auto* send = new oryn::SendToApplicationStore(oryn::RenderQueue::shared(), c.jobs, open, reveal);
        // Copied because the completion callback runs long after this call, when the context
        // reference may be gone.
        const auto apply = c.apply;
        return new oryn::ORYNSendToApplicationPanel(
            c.store, send, [apply](oryn::SendToApp target, const QString& file) {
                oryn::StatusCallbacks::sentToApplication(apply(), target, QFileInfo(file).fileName());
            });
    });
}
