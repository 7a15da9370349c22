#include "Platform/Net/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace oryn {

namespace {

QByteArray routeKey(const QByteArray& method, const QByteArray& path)
{
    return method.toUpper() + ' ' + path;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

enum class Parse { incomplete, complete, bad, headerTooLarge, bodyTooLarge };

// Parses one complete request from the front of `buffer`.
Parse parseRequest(QByteArray& buffer, const LoopbackHttpServer::Limits& limits, LoopbackRequest& request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return buffer.size() > limits.maxHeaderBytes ? Parse::headerTooLarge : Parse::incomplete;
    if (headerEnd > limits.maxHeaderBytes)
        return Parse::headerTooLarge;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return Parse::bad;
    request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    qint64 contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            contentLength = value.toLongLong(&ok);
            if (!ok || contentLength < 0)
                return Parse::bad;
            if (contentLength > limits.maxBodyBytes)
                return Parse::bodyTooLarge;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            return Parse::bad; // only bodies of a declared length
        }
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < contentLength)
        return Parse::incomplete;
    if (buffer.size() == bodyStart + contentLength) {
        // The usual case, one request per connection: the buffer becomes the body.
        request.body = std::move(buffer);
        request.body.remove(0, bodyStart);
        buffer = QByteArray();
    } else {
        request.body = buffer.mid(bodyStart, contentLength);
        buffer.remove(0, bodyStart + contentLength);
    }
    return Parse::complete;
}

} // namespace

QByteArray LoopbackRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

LoopbackResponse LoopbackResponse::json(int status, const QByteArray& body)
{
    LoopbackResponse response;
    response.status = status;
    response.headers = {{"Content-Type", "application/json"}};
    response.body = body;
    return response;
}

LoopbackResponse LoopbackResponse::redirect(int status, const QByteArray& location)
{
    LoopbackResponse response;
    response.status = status;
    response.headers = {{"Location", location}};
    return response;
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(port()) + path);
}

void LoopbackHttpServer::route(const QByteArray& method, const QByteArray& path, const LoopbackResponse& response)
{
    m_routes.insert(routeKey(method, path), [response](const LoopbackRequest&) { return response; });
}

void LoopbackHttpServer::route(const QByteArray& method, const QByteArray& path, Handler handler)
{
    m_routes.insert(routeKey(method, path), std::move(handler));
}

void LoopbackHttpServer::routePrefix(const QByteArray& method, const QByteArray& prefix, Handler handler)
{
    m_prefixRoutes.append({routeKey(method, prefix), std::move(handler)});
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_open.size() >= m_limits.maxConnections) {
            // Make room by dropping the oldest connection still waiting for its
            // request; answered ones finish on their own.
            const auto waiting =
                std::find_if(m_open.cbegin(), m_open.cend(), [this](QTcpSocket* s) { return m_buffers.contains(s); });
            if (waiting == m_open.cend()) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            QTcpSocket* oldest = *waiting;
            forget(oldest);
            oldest->abort();
            oldest->deleteLater();
        }
        socket->setParent(this);
        m_buffers.insert(socket, {});
        m_open.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            forget(socket);
            socket->deleteLater();
        });
        // The whole request must arrive in time, however slowly its bytes trickle in.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(m_limits.requestTimeoutMs, socket, [this, guard] {
            if (guard && m_buffers.contains(guard))
                refuse(guard, 408);
        });
    }
}

void LoopbackHttpServer::forget(QTcpSocket* socket)
{
    if (const auto it = m_buffers.constFind(socket); it != m_buffers.cend()) {
        m_bufferedBytes -= it->size();
        m_buffers.erase(it);
    }
    m_open.removeOne(socket);
}

void LoopbackHttpServer::refuse(QTcpSocket* socket, int status)
{
    if (const auto it = m_buffers.constFind(socket); it != m_buffers.cend()) {
        m_bufferedBytes -= it->size();
        m_buffers.erase(it);
    }
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        forget(socket);
        socket->deleteLater();
    });
    LoopbackResponse refusal;
    refusal.status = status;
    writeReply(socket, refusal);
}

void LoopbackHttpServer::onReadable(QTcpSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end()) {
        socket->readAll(); // after the request: ignored
        return;
    }
    // Never take in more than the caps allow, for this connection or for all.
    const qint64 room = m_limits.maxHeaderBytes + 4 + m_limits.maxBodyBytes + 1 - it->size();
    // Only what has arrived, read straight into the request's buffer: asking
    // read() for the whole room would allocate it each time, megabytes per few
    // kilobytes of a large upload.
    const qint64 wanted = std::clamp<qint64>(socket->bytesAvailable(), 1, std::max<qint64>(room, 1));
    const qsizetype before = it->size();
    it->resize(before + wanted);
    const qint64 got = std::max<qint64>(0, socket->read(it->data() + before, wanted));
    it->resize(before + got);
    m_bufferedBytes += got;
    if (m_bufferedBytes > m_limits.maxBufferedBytes)
        return refuse(socket, 503);

    const qint64 held = it->size();
    LoopbackRequest request;
    switch (parseRequest(*it, m_limits, request)) {
    case Parse::incomplete:
        if (it->size() > m_limits.maxHeaderBytes + 4 + m_limits.maxBodyBytes)
            return refuse(socket, 413);
        return;
    case Parse::bad: return refuse(socket, 400);
    case Parse::headerTooLarge: return refuse(socket, 431);
    case Parse::bodyTooLarge: return refuse(socket, 413);
    case Parse::complete: break;
    }
    // One request per connection: the reply closes it.
    m_bufferedBytes -= held;
    m_buffers.erase(it);
    m_requests.append(request);
    if (!m_keepsBodies)
        m_requests.last().body.clear();
    Q_EMIT requestReceived(request);
    respond(socket, request);
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const LoopbackRequest& request)
{
    const QByteArray key = routeKey(request.method, request.path);
    const auto route = m_routes.constFind(key);
    const Handler* prefixHandler = nullptr;
    qsizetype longest = -1;
    for (const auto& [prefix, handler] : m_prefixRoutes) {
        if (key.startsWith(prefix) && prefix.size() >= longest) {
            longest = prefix.size();
            prefixHandler = &handler;
        }
    }
    LoopbackResponse response;
    if (route != m_routes.cend())
        response = (*route)(request);
    else if (prefixHandler)
        response = (*prefixHandler)(request);
    else
        response = LoopbackResponse::json(404, R"({"ok":false,"error":"Not found."})");
    if (response.delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, response] {
            if (guard)
                writeReply(guard, response);
        });
        return;
    }
    writeReply(socket, response);
}

void LoopbackHttpServer::writeReply(QTcpSocket* socket, const LoopbackResponse& response)
{
    using Behaviour = LoopbackResponse::Behaviour;
    switch (response.behaviour) {
    case Behaviour::drop: socket->abort(); return;
    case Behaviour::stall: return;
    case Behaviour::notHttp:
        socket->write(response.body);
        socket->disconnectFromHost();
        return;
    case Behaviour::reply: break;
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (!response.omitContentLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    if (response.dripBytes <= 0) {
        socket->write(response.body);
        socket->disconnectFromHost();
        return;
    }
    // Drip the body: one piece per tick until it is all out.
    auto* timer = new QTimer(socket);
    auto offset = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, offset, response] {
        const QByteArray piece = response.body.mid(*offset, response.dripBytes);
        *offset += piece.size();
        socket->write(piece);
        if (*offset >= response.body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(response.dripIntervalMs);
}

} // namespace oryn
