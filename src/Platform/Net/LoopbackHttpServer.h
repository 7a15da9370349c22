#pragma once

#include "Platform/Net/HttpRequest.h"

#include <QHash>
#include <QObject>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace oryn {

/// One request as the loopback server received it.
struct LoopbackRequest {
    QByteArray method;
    /// The path without the query, still percent-encoded.
    QByteArray path;
    QByteArray query;
    HttpHeaders headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

/// What the server does with one request.
struct LoopbackResponse {
    enum class Behaviour {
        reply, ///< an HTTP/1.1 reply from the fields below
        drop, ///< close the connection without a byte
        notHttp, ///< answer `body` raw, without a status line, then close
        stall, ///< keep the connection open and never answer
    };
    Behaviour behaviour = Behaviour::reply;
    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    /// Wait this long before the status line.
    int delayMs = 0;
    /// When above 0 the body goes out in pieces of `dripBytes`, one every
    /// `dripIntervalMs`, so bytes keep moving for a long time.
    int dripBytes = 0;
    int dripIntervalMs = 0;
    /// Leave out Content-Length; the end of the body is then the closed connection.
    bool omitContentLength = false;

    static LoopbackResponse json(int status, const QByteArray& body);
    static LoopbackResponse redirect(int status, const QByteArray& location);
};

/// A small HTTP/1.1 server on 127.0.0.1 for tests and stand-ins of the backend
/// services. Routes are scripted by method and path; unknown routes get 404. Every
/// reply closes its connection. Only loopback is ever bound.
///
/// Other programs on the machine can reach it, so it keeps to its `Limits`: a
/// request must arrive whole within a time limit (idle and trickling connections
/// are closed with 408), headers and bodies have caps (431, 413), and so do the
/// open connections and the bytes buffered for all of them together. When every
/// connection slot is taken, the oldest connection still waiting for its request
/// makes room, so a flood of idle connections cannot lock out a real client.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

    struct Limits {
        /// From the connection's opening to the last byte of its request.
        int requestTimeoutMs = 30'000;
        int maxConnections = 128;
        qint64 maxHeaderBytes = 32 * 1024;
        qint64 maxBodyBytes = 4 * 1024 * 1024;
        /// Request bytes held for all connections together.
        qint64 maxBufferedBytes = 64 * 1024 * 1024;
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    /// Listens on 127.0.0.1; port 0 picks a free port. False when the port is taken.
    bool listen(quint16 port = 0);
    quint16 port() const;
    /// "http://127.0.0.1:<port>" followed by `path`.
    QUrl url(const QString& path = QStringLiteral("/")) const;

    /// Answers every `method` request to `path` with a fixed response.
    void route(const QByteArray& method, const QByteArray& path, const LoopbackResponse& response);
    /// Answers with whatever the handler makes of the request.
    void route(const QByteArray& method, const QByteArray& path, Handler handler);
    /// Answers every `method` request whose path starts with `prefix` and matches no
    /// exact route; the longest matching prefix wins, the later one of equal length.
    void routePrefix(const QByteArray& method, const QByteArray& prefix, Handler handler);

    /// Every request received so far, in arrival order.
    const QList<LoopbackRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    /// Whether requests() keeps the bodies (on by default); a server that takes in
    /// large uploads turns it off so it holds no more than one request at a time.
    void setKeepsRequestBodies(bool keeps) { m_keepsBodies = keeps; }

    static constexpr qint64 kMaxRequestBytes = 4 * 1024 * 1024;

    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }
    /// Connections open right now, answered or not.
    int openConnections() const { return int(m_open.size()); }

Q_SIGNALS:
    void requestReceived(const oryn::LoopbackRequest& request);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const LoopbackRequest& request);
    void writeReply(QTcpSocket* socket, const LoopbackResponse& response);
    void refuse(QTcpSocket* socket, int status);
    void forget(QTcpSocket* socket);

    QTcpServer* m_server = nullptr;
    QHash<QByteArray, Handler> m_routes;
    QList<QPair<QByteArray, Handler>> m_prefixRoutes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    /// Every open connection, oldest first.
    QList<QTcpSocket*> m_open;
    qint64 m_bufferedBytes = 0;
    Limits m_limits;
    QList<LoopbackRequest> m_requests;
    bool m_keepsBodies = true;
};

} // namespace oryn
