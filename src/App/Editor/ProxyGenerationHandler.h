#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace oryn {

class EditorSession;
class ProxyGenerator;

/// The editor's side of making proxies: starts the generator for an asset of the
/// open project, shows its progress in the session's BackgroundProgress, and
/// when it ends records the proxy on the asset and reports in the status banner.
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

    /// Makes (or finds) the proxy of the asset with `assetID`; an id of no asset does nothing.
    void handleGenerateProxy(const QString& assetID);

Q_SIGNALS:
    /// A request ended (the status banner says how).
    void proxyFinished(const QString& assetID);

private:
    void setProgress(const QString& assetID, quint64 request, double fraction);

    EditorSession& m_session;
    ProxyGenerator& m_generator;
    quint64 m_nextRequest = 1;
    /// The running request of each asset; reports of other requests are stale.
    QHash<QString, quint64> m_running;
};

} // namespace oryn
