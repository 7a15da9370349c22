#include "App/Editor/ProxyGenerationHandler.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Store/EditorStore.h"
#include "Export/ProxyGenerator.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QPointer>

namespace oryn {

ProxyGenerationHandler::ProxyGenerationHandler(EditorSession& session, ProxyGenerator& generator, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_generator(generator)
{
}

void ProxyGenerationHandler::setProgress(const QString& assetID, quint64 request, double fraction)
{
    if (m_running.value(assetID) != request)
        return;
    m_session.progress().setProxyProgress(assetID, fraction);
}

void ProxyGenerationHandler::handleGenerateProxy(const QString& assetID)
{
    std::optional<MediaAsset> asset;
    for (const MediaAsset& candidate : m_session.store().mediaAssets()) {
        if (candidate.id == assetID) {
            asset = candidate;
            break;
        }
    }
    if (!asset)
        return;
    const quint64 request = m_nextRequest++;
    m_running.insert(assetID, request);
    setProgress(assetID, request, 0.0);
    QPointer<ProxyGenerationHandler> self(this);
    auto job = m_generator.generate(*asset, [self, assetID, request](double fraction) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, assetID, request, fraction] {
                if (self)
                    self->setProgress(assetID, request, fraction);
            },
            Qt::QueuedConnection);
    });
    job.future().then(
        mainThreadContext(),
        [this, self = QPointer(this), assetID, name = asset->name, request](const std::optional<QString>& path) {
            if (!self)
                return;
            if (m_running.value(assetID) == request)
                m_running.remove(assetID);
            m_session.progress().clearProxyProgress(assetID);
            if (path) {
                // The asset may have left the project meanwhile; then nothing is recorded.
                m_session.store().updateAssetProxyPath(assetID, *path);
                m_session.showStatus(QStringLiteral("Proxy generated for %1.").arg(name), WorkspaceActionTone::success);
            } else {
                m_session.showStatus(QStringLiteral("Could not generate proxy for %1.").arg(name),
                                     WorkspaceActionTone::blocked);
            }
            Q_EMIT proxyFinished(assetID);
        });
}

} // namespace oryn
