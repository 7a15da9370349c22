/*
 * Ties a proxy queue to the session: requests enter by asset id, progress goes to the session's
 * display, and finish handles each ending the queue reports. The remembered project id tells a
 * switch of project from a change within it.
 */
#include "App/Editor/ProxyGenerationHandler.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Services/AppPerformancePreferences.h"
#include "Core/Store/EditorStore.h"
#include "Export/ProxyGenerator.h"
#include "Export/ProxyQueue.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

ProxyGenerationHandler::ProxyGenerationHandler(EditorSession& session, ProxyGenerator& generator, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_queue(std::make_unique<ProxyQueue>(generator, session.scheduler()))
{
    connect(m_queue.get(), &ProxyQueue::progress, this, [this](const QString& assetID, double fraction) {
        m_session.progress().setProxyProgress(assetID, fraction);
    });
    connect(m_queue.get(), &ProxyQueue::finished, this, &ProxyGenerationHandler::finish);
    // The id of a project already open is noted first, so its next change is not taken for a
    // switch.
    const auto& project = m_session.store().project();
    m_projectID = project ? project->id : QString();
    connect(&m_session.store(), &EditorStore::projectChanged, this, [this] {
        const auto& open = m_session.store().project();
        const QString id = open ? open->id : QString();
        if (id == m_projectID)
            return;
        // Updated before cancelling, so a projectChanged raised during cancelAll would not count
        // as another switch.
        m_projectID = id;
        m_queue->cancelAll();
    });
}

ProxyGenerationHandler::~ProxyGenerationHandler() = default;

void ProxyGenerationHandler::handleGenerateProxy(const QString& assetID)
{
    std::optional<MediaAsset> asset;
    for (const MediaAsset& candidate : m_session.store().mediaAssets()) {
        if (candidate.id == assetID) {
            asset = candidate;
            break;
        }
    }
    // A repeated request is ignored, which keeps the progress of the first from falling back to 0.
    if (!asset || m_queue->contains(assetID))
        return;
    // Read at each request, so a changed performance mode takes effect with the next one.
    m_queue->setLimit(ProxyQueue::limitFor(AppPerformancePreferences::loadMode(m_session.defaults())));
    // The row shows 0 % at once, also while the request waits for its turn.
    m_session.progress().setProxyProgress(assetID, 0.0);
    // Comes after the progress is set: were the request to end inside this call, a later 0 % would
    // leave a row that nothing clears.
    m_queue->enqueue(*asset);
}

void ProxyGenerationHandler::cancelProxy(const QString& assetID)
{
    m_queue->cancel(assetID);
}

void ProxyGenerationHandler::finish(const QString& assetID, const std::optional<QString>& path)
{
    m_session.progress().clearProxyProgress(assetID);
    // The id stands in when the asset is no longer in the project.
    QString name = assetID;
    for (const MediaAsset& asset : m_session.store().mediaAssets()) {
        if (asset.id == assetID)
            name = asset.name;
    }
    if (path) {
        // The asset may have left the project meanwhile; then nothing is recorded.
        m_session.store().updateAssetProxyPath(assetID, *path);
        m_session.showStatus(QStringLiteral("Proxy generated for %1.").arg(name), WorkspaceActionTone::success);
    } else {
        m_session.showStatus(QStringLiteral("Could not generate proxy for %1.").arg(name),
                             WorkspaceActionTone::blocked);
    }
    // Emitted last, so receivers find the progress cleared and the path handed to the store.
    Q_EMIT proxyFinished(assetID);
}

} // namespace oryn
