#pragma once

#include "Platform/Net/HttpRequest.h"
#include "Platform/Net/NetError.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <expected>
#include <functional>

class QThread;

namespace oryn {

using HttpResult = std::expected<HttpReply, NetError>;

/// The one way the editor talks HTTP. Every request gets the same policy:
///  - only http and https; plain http only to a loopback host;
///  - TLS errors are never ignored;
///  - redirects are followed only to http(s) targets that pass the same check,
///    never from https down to http, and only within the origin when the request
///    carries an "Authorization" header or a password;
///  - an idle and a total time limit, and a cap on the reply body.
/// Any HTTP status is a reply; only failures to get one are errors.
///
/// Threading: create and use it on one thread (the main thread); completions run
/// there, from the event loop, never inside `send`. A streamed request (one with
/// a `bodySink`) is carried out on the client's own download thread, so a busy
/// GUI thread can neither stall it nor make its bytes pile up in memory; its sink
/// runs there, its completion still on the client's thread.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    using Completion = std::function<void(const HttpResult&)>;

    /// Sends the request. `done` runs exactly once, unless `context` (when given)
    /// is destroyed first: the request is then abandoned and `done` never runs.
    void send(const HttpRequest& request, QObject* context, Completion done);

    /// Requests still running.
    int pendingCount() const;

    /// The client of the application, parented to the application object.
    static HttpClient& shared();

    /// The policy check run before sending (and on each redirect target): none when allowed.
    static std::optional<NetError> checkTarget(const QUrl& url);

private:
    struct StreamedCall {
        QPointer<QObject> context;
        bool hasContext = false;
        Completion done;
        QMetaObject::Connection contextWatch;
    };

    void settleStreamed(quint64 id, const HttpResult& result);
    void abandonStreamed(quint64 id);

    QThread* m_streamThread = nullptr;
    QObject* m_streamHost = nullptr;
    QHash<quint64, StreamedCall> m_streamed;
    quint64 m_nextStream = 0;
};

} // namespace oryn
