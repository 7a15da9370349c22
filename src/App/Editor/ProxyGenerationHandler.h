#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class EditorSession;
class ProxyGenerator;
class ProxyQueue;

/// The editor's side of making proxies: queues the generator for an asset of the
/// open project (a few transcodes at a time, see `ProxyQueue`), shows its
/// progress in the session's BackgroundProgress, and when it ends records the
/// proxy on the asset and reports in the status banner. When the project closes
/// or another one opens, every request is cancelled.
///
/// Progress arrives from the generator's thread and is applied on the GUI thread;
/// a report that arrives after its request has ended is dropped, so a finished
/// proxy never shows up as running again.
///
/// Main thread only; the session and the generator must outlive the handler.
class ProxyGenerationHandler : public QObject {
    Q_OBJECT
public:
    ProxyGenerationHandler(EditorSession& session, ProxyGenerator& generator, QObject* parent = nullptr);
    ~ProxyGenerationHandler() override;

    /// Makes (or finds) the proxy of the asset with `assetID`; an id of no asset does nothing.
    void handleGenerateProxy(const QString& assetID);
    /// Stops the request of an asset, waiting or running.
    void cancelProxy(const QString& assetID);
    ProxyQueue& queue() const { return *m_queue; }

Q_SIGNALS:
    /// A request ended (the status banner says how).
    void proxyFinished(const QString& assetID);

private:
    void finish(const QString& assetID, const std::optional<QString>& path);

    EditorSession& m_session;
    std::unique_ptr<ProxyQueue> m_queue;
    QString m_projectID;
};

} // namespace oryn
