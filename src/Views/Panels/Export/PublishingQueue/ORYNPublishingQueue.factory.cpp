#include "Views/Panels/Export/PublishingQueue/ORYNPublishingQueue.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/BackendEnvironment.h"
#include "Core/Services/Publish/PublishClient.h"
#include "Core/Services/ServiceCaller.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Approvals/PublishingPackApprovals.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Publishing/PublishManager.h"
#include "Core/Store/Publishing/PublishingQueueStore.h"
#include "Export/Publishing/PublishExportRun.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>

namespace {

/// The editor's client of the publish service: the signed-in account's token and
/// the base URL of the user defaults (loopback unless set).
oryn::PublishClient& productClient()
{
    using namespace oryn;
    static ServiceCaller* caller = nullptr;
    static QPointer<PublishClient> client;
    if (!client) {
        if (!caller)
            caller = new ServiceCaller(HttpClient::shared(), Scheduler::shared(),
                                       [](bool force, std::function<void(std::optional<QString>)> done) {
                                           AccountStore& account = AccountStore::shared();
                                           if (!account.isAuthenticated())
                                               return done(std::nullopt);
                                           account.refreshAccessTokenIfNeeded(force, std::move(done));
                                       });
        client = new PublishClient(
            *caller,
            [] {
                return BackendEnvironment::baseURL(UserDefaults::shared(),
                                                   QString::fromLatin1(PublishClient::kBaseURLKey),
                                                   QString::fromLatin1(PublishClient::kDefaultBaseURL));
            },
            QCoreApplication::instance());
    }
    return *client;
}

} // namespace

ORYN_PANEL_FACTORY(ORYNPublishingQueue)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPublishingQueuePanel"), [](const PanelContext& c) -> QWidget* {
        // The queue and the runs belong to the session: closing the panel ends neither.
        EditorStore* store = &c.store;
        JobRegistry* jobs = &c.jobs;
        PublishingQueueStore& queue = PublishingQueueStore::of(c.store);
        QObject* session = c.session;
        const auto apply = c.apply;
        const auto close = c.close;
        PublishingPackStore* packs = &PublishingPackApprovals::shared();
        auto* panel = new ORYNPublishingQueue(queue, [=, &queue](const QueuePublishTarget& target) {
            const auto folder = StandardLocations::caches(u"publishing");
            if (!folder) {
                apply().showStatus(QStringLiteral("Publishing needs a cache folder: %1").arg(folder.error().message()),
                                   WorkspaceActionTone::warning);
                return;
            }
            PublishExportServices services{store,
                                           jobs,
                                           &CloudRenderQueue::shared(),
                                           &queue,
                                           &PublishManager::of(*store),
                                           &productClient(),
                                           *folder,
                                           {},
                                           packs};
            const auto started = PublishExportRun::start(services, target, session ? session : &queue);
            if (started)
                apply().showStatus(*started, WorkspaceActionTone::success);
            else
                apply().showStatus(started.error(), WorkspaceActionTone::warning);
            if (close)
                close();
        });
        panel->setPacks(packs, [store] { return store->project() ? store->project()->name : QString(); });
        return panel;
    });
}
