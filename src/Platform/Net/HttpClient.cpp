#include "Platform/Net/HttpClient.h"

#include "Platform/Net/HttpContentDecoding.h"
#include "Platform/Net/UrlHelpers.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcHttp, "oryn.http")

namespace oryn {

namespace {

bool isHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

NetErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError: return NetErrorKind::tls;
    case QNetworkReply::TimeoutError: return NetErrorKind::timeout;
    case QNetworkReply::OperationCanceledError: return NetErrorKind::cancelled;
    case QNetworkReply::TooManyRedirectsError: return NetErrorKind::redirectRefused;
    case QNetworkReply::InsecureRedirectError: return NetErrorKind::insecureTransport;
    default: return NetErrorKind::connection;
    }
}

constexpr qint64 kStreamBufferBytes = 256 * 1024;

// One request in flight: owns its reply and timers, and reports once.
class HttpExchange : public QObject {
public:
    HttpExchange(QObject* parent, const HttpRequest& request, QObject* context, HttpClient::Completion done)
        : QObject(parent)
        , m_request(request)
        , m_current(request.url)
        , m_context(context)
        , m_hasContext(context != nullptr)
        , m_done(std::move(done))
    {
        m_carriesCredentials = request.carriesCredentials || request.hasHeader("Authorization");
    }

    ~HttpExchange() override
    {
        m_finished = true;
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

    /// Runs once when the exchange has finished, before its completion.
    void setOnSettled(std::function<void()> settled) { m_settled = std::move(settled); }

    void start(QNetworkAccessManager* manager)
    {
        if (m_hasContext)
            connect(m_context, &QObject::destroyed, this, [this] {
                // Nobody to tell any more: stop at once and go.
                m_done = nullptr;
                finish(
                    std::unexpected(NetError{NetErrorKind::cancelled, QStringLiteral("The request was cancelled.")}));
            });

        if (auto refused = HttpClient::checkTarget(m_request.url)) {
            // Report from the event loop so callers never see a completion inside send().
            QTimer::singleShot(0, this, [this, error = *refused] { finish(std::unexpected(error)); });
            return;
        }

        m_method = m_request.method;
        m_sendBody = m_request.body;
        m_manager = manager;
        m_total.setSingleShot(true);
        connect(&m_total, &QTimer::timeout, this,
                [this] { fail(NetErrorKind::timeout, QStringLiteral("The request timed out.")); });
        m_total.start(m_request.totalTimeoutMs);
        if (m_request.idleTimeoutMs > 0) {
            m_idle.setSingleShot(true);
            connect(&m_idle, &QTimer::timeout, this,
                    [this] { fail(NetErrorKind::timeout, QStringLiteral("The request timed out.")); });
            m_idle.start(m_request.idleTimeoutMs);
        }
        sendHop();
    }

private:
    // Sends the request to the current address on a reply of its own. Redirects are
    // followed here, one fresh reply per hop, never by the network layer: its own
    // following mixes the hops' replies up when a server closes the connection
    // after each of them.
    void sendHop()
    {
        QNetworkRequest request(m_current);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        const bool bodyDropped = m_method != m_request.method;
        for (const auto& [name, value] : m_request.headers) {
            // A request turned into a GET by a redirect no longer describes a body.
            if (bodyDropped
                && (name.compare("Content-Type", Qt::CaseInsensitive) == 0
                    || name.compare("Content-Length", Qt::CaseInsensitive) == 0))
                continue;
            request.setRawHeader(name, value);
        }
        // Naming the encodings ourselves keeps the network stack from inflating
        // the body on its own: decodeHttpContent() does it, with the size cap
        // applied to the inflated bytes and every decoding error reported.
        if (m_request.bodySink)
            request.setRawHeader("Accept-Encoding", "identity");
        else if (!m_request.hasHeader("Accept-Encoding"))
            request.setRawHeader("Accept-Encoding", "gzip, deflate");

        m_body.clear();
        m_limitConfirmed = false;
        // Without a body the manager starts the request at once, so the limit
        // given below reaches the network thread right behind the request.
        m_reply = m_sendBody.isEmpty() ? m_manager->sendCustomRequest(request, m_method)
                                       : m_manager->sendCustomRequest(request, m_method, m_sendBody);
        // Every body is held back in the network layer rather than piling up in
        // memory while this thread is busy or the sink falls behind: the network
        // thread reads no more than the buffer ahead of us, so a body over the cap
        // costs the cap and one buffer, however fast the server sends.
        m_reply->setReadBufferSize(kStreamBufferBytes);
        limitReadsSoon();
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { onMetaData(); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { onReadyRead(); });
        connect(m_reply, &QNetworkReply::uploadProgress, this, [this] { touch(); });
        connect(m_reply, &QNetworkReply::downloadProgress, this, [this] { touch(); });
#ifndef QT_NO_SSL
        connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
            // Recorded for the message only: the errors are never ignored.
            if (!errors.isEmpty())
                m_tlsMessage = errors.first().errorString();
        });
#endif
        connect(m_reply, &QNetworkReply::finished, this, [this] { onFinished(); });
    }

    // The address a finished reply sends the request on to, if it is a redirect.
    std::optional<QUrl> redirectTarget() const
    {
        if (!isRedirectStatus())
            return std::nullopt;
        const QByteArray location = m_reply->rawHeader("Location").trimmed();
        if (location.isEmpty())
            return std::nullopt;
        return QUrl::fromEncoded(location);
    }

    // Follows a redirect as browsers do: 303 turns the request into a GET, and so do
    // 301 and 302 for a POST; 307 and 308 repeat it as it was.
    void follow(const QUrl& target, int status)
    {
        if (++m_hops > m_request.maxRedirects)
            return fail(NetErrorKind::redirectRefused, QStringLiteral("Too many redirects."));
        if (!onRedirect(target))
            return;
        const bool toGet =
            (status == 303 && m_method != "HEAD") || ((status == 301 || status == 302) && m_method == "POST");
        if (toGet) {
            m_method = "GET";
            m_sendBody.clear();
        }
        QNetworkReply* previous = m_reply;
        previous->disconnect(this);
        previous->deleteLater();
        m_reply = nullptr;
        sendHop();
    }

    void touch()
    {
        if (m_request.idleTimeoutMs > 0 && !m_finished)
            m_idle.start(m_request.idleTimeoutMs);
    }

    // Checks the address a redirect names; false (and failed) when it is refused.
    bool onRedirect(const QUrl& target)
    {
        const QUrl next = m_current.resolved(target);
        if (auto refused = HttpClient::checkTarget(next)) {
            fail(refused->kind, refused->message);
            return false;
        }
        if (isHttps(m_current) && !isHttps(next)) {
            fail(NetErrorKind::insecureTransport, QStringLiteral("Refused a redirect from https to http."));
            return false;
        }
        if (m_carriesCredentials && !sameOrigin(m_current, next)) {
            fail(NetErrorKind::redirectRefused,
                 QStringLiteral("Refused a redirect that would send credentials to another origin."));
            return false;
        }
        m_current = next;
        touch();
        return true;
    }

    // The network layer drops a buffer limit given before its own side of the reply
    // exists, and whatever it reads meanwhile is unbounded and later counts as room
    // freed. A request with a body is started from the event loop, behind this
    // call: a limit posted behind it reaches that side once it exists. The limit is
    // only ever given again, never lifted: with no limit for a moment, the network
    // thread's chunked decoder reads for as long as the server keeps sending.
    void limitReadsSoon()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_reply && !m_finished)
                    m_reply->setReadBufferSize(kStreamBufferBytes);
            },
            Qt::QueuedConnection);
    }

    void onMetaData()
    {
        touch();
        // The network thread takes the limit only once its reply exists, which the
        // first call may precede: tell it again, once, now that the headers are in.
        if (!m_limitConfirmed) {
            m_limitConfirmed = true;
            m_reply->setReadBufferSize(kStreamBufferBytes);
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        bool ok = false;
        const qlonglong declared = length.toLongLong(&ok);
        if (ok && declared > m_request.maxReplyBytes && !isRedirectStatus())
            fail(NetErrorKind::tooLarge,
                 QStringLiteral("The reply is larger than %1 bytes.").arg(m_request.maxReplyBytes));
    }

    // A reply that sends the request on: one of the redirect statuses with an address.
    bool isRedirectStatus() const
    {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        return redirect && m_reply->hasRawHeader("Location");
    }

    void onReadyRead()
    {
        touch();
        if (m_finished)
            return;
        if (isRedirectStatus()) {
            m_reply->readAll(); // a redirect's own body is never the reply
            return;
        }
        if (m_request.bodySink) {
            drain();
            return;
        }
        readCapped();
    }

    // Takes what the reply holds into the body, refusing the reply (before
    // copying) as soon as the body would pass the cap. False when refused.
    bool readCapped()
    {
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            return true;
        if (m_body.size() + available > m_request.maxReplyBytes) {
            fail(NetErrorKind::tooLarge,
                 QStringLiteral("The reply is larger than %1 bytes.").arg(m_request.maxReplyBytes));
            return false;
        }
        m_body += m_reply->read(available);
        return true;
    }

    // Moves what the reply holds to the sink a piece at a time, so that each piece
    // read frees its share of the reply's buffer rather than being copied whole.
    void drain()
    {
        while (!m_finished && m_reply && m_reply->bytesAvailable() > 0) {
            sink(m_reply->read(kStreamBufferBytes));
        }
    }

    // Hands the final body to the request's sink, within the size cap, in pieces of
    // at most kStreamBufferBytes.
    void sink(const QByteArray& data)
    {
        for (qsizetype at = 0; at < data.size() && !m_finished; at += kStreamBufferBytes) {
            const QByteArrayView piece =
                QByteArrayView(data).sliced(at, std::min(kStreamBufferBytes, data.size() - at));
            m_sunk += piece.size();
            if (m_sunk > m_request.maxReplyBytes)
                return fail(NetErrorKind::tooLarge,
                            QStringLiteral("The reply is larger than %1 bytes.").arg(m_request.maxReplyBytes));
            if (!m_request.bodySink(piece))
                return fail(NetErrorKind::cancelled, QStringLiteral("The download was stopped."));
        }
    }

    void onFinished()
    {
        if (m_finished)
            return;
        const QVariant statusAttribute = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const auto error = m_reply->error();
        const bool httpReply = statusAttribute.isValid() && statusAttribute.toInt() > 0;
        // An HTTP error status is still a reply; a failure after the headers (a
        // connection dropped mid-body) is not.
        // Errors Qt derives from an HTTP status (4xx, 5xx) leave a complete reply;
        // connection-level errors and a broken protocol stream do not.
        const bool connectionLevel =
            error <= QNetworkReply::UnknownNetworkError || error == QNetworkReply::ProtocolFailure;
        const bool transportFailed = error != QNetworkReply::NoError && (!httpReply || connectionLevel);
        if (!transportFailed)
            if (const auto target = redirectTarget())
                return follow(*target, statusAttribute.toInt());
        if (transportFailed) {
            QString message = m_reply->errorString();
            if (error == QNetworkReply::SslHandshakeFailedError && !m_tlsMessage.isEmpty())
                message = m_tlsMessage;
            return finish(std::unexpected(NetError{kindOf(error), message}));
        }
        if (m_request.bodySink) {
            const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
            if (!encoding.isEmpty() && encoding != "identity")
                return fail(NetErrorKind::connection, QStringLiteral("The reply came compressed against the request."));
            drain();
            if (m_finished)
                return;
            HttpReply reply;
            reply.status = httpReply ? statusAttribute.toInt() : -1;
            for (const auto& pair : m_reply->rawHeaderPairs())
                reply.headers.append(pair);
            reply.url = m_current;
            return finish(std::move(reply));
        }
        if (!readCapped())
            return;
        auto decoded = decodeHttpContent(m_reply->rawHeader("Content-Encoding"), m_body, m_request.maxReplyBytes);
        if (!decoded)
            return finish(std::unexpected(decoded.error()));
        HttpReply reply;
        reply.status = httpReply ? statusAttribute.toInt() : -1;
        for (const auto& pair : m_reply->rawHeaderPairs())
            reply.headers.append(pair);
        reply.body = std::move(*decoded);
        reply.url = m_current;
        finish(std::move(reply));
    }

    void fail(NetErrorKind kind, const QString& message)
    {
        finish(std::unexpected(NetError{kind, message}));
    }

    void finish(HttpResult result)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_total.stop();
        m_idle.stop();
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
            m_reply = nullptr;
        }
        const bool deliver = !m_hasContext || m_context;
        auto done = std::move(m_done);
        if (m_settled)
            m_settled();
        deleteLater();
        if (deliver && done)
            done(result);
    }

    HttpRequest m_request;
    QUrl m_current;
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    HttpClient::Completion m_done;

    std::function<void()> m_settled;
    bool m_carriesCredentials = false;
    QPointer<QNetworkReply> m_reply;
    QNetworkAccessManager* m_manager = nullptr;
    QByteArray m_method;
    QByteArray m_sendBody;
    int m_hops = 0;
    QTimer m_total;
    QTimer m_idle;
    QByteArray m_body;
    qint64 m_sunk = 0;
    bool m_limitConfirmed = false;
    QString m_tlsMessage;
    bool m_finished = false;
};

// Lives on the client's network thread: the network manager and the exchanges it
// is running, each under the id the client gave it.
class StreamHost : public QObject {
public:
    ~StreamHost() override
    {
        // Exchanges go first so that none outlives the manager that owns its reply.
        const auto running = std::exchange(m_running, {});
        qDeleteAll(running);
    }

    void start(quint64 id, const HttpRequest& request, HttpClient::Completion report)
    {
        if (!m_manager) {
            m_manager = new QNetworkAccessManager(this);
            m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
            m_manager->setAutoDeleteReplies(false);
        }
        auto* exchange = new HttpExchange(this, request, nullptr, std::move(report));
        m_running.insert(id, exchange);
        exchange->setOnSettled([this, id] { m_running.remove(id); });
        exchange->start(m_manager);
    }

    /// Stops the exchange at once; its report never comes.
    void cancel(quint64 id) { delete m_running.take(id); }

private:
    QNetworkAccessManager* m_manager = nullptr;
    QHash<quint64, HttpExchange*> m_running;
};

} // namespace

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient()
{
    if (m_streamThread) {
        // Streamed exchanges end on their own thread, before it stops.
        QObject* host = m_streamHost;
        QMetaObject::invokeMethod(
            host, [host] { delete host; }, Qt::BlockingQueuedConnection);
        m_streamThread->quit();
        m_streamThread->wait();
    }
}

// Every exchange runs on the client's network thread, never on the caller's: the
// reply's limit, the size cap and the abort at the cap then keep pace with the
// network however long the calling thread is busy, and only the result waits
// for it.
void HttpClient::send(const HttpRequest& request, QObject* context, Completion done)
{
    if (!m_streamThread) {
        m_streamThread = new QThread(this);
        m_streamThread->setObjectName(QStringLiteral("oryn-http-stream"));
        m_streamHost = new StreamHost;
        m_streamHost->moveToThread(m_streamThread);
        m_streamThread->start();
    }
    const quint64 id = ++m_nextStream;
    StreamedCall& call = m_streamed[id];
    call.context = context;
    call.hasContext = context != nullptr;
    call.done = std::move(done);
    if (context)
        call.contextWatch = connect(context, &QObject::destroyed, this, [this, id] { abandonStreamed(id); });
    auto* host = static_cast<StreamHost*>(m_streamHost);
    HttpClient* client = this;
    // The client outlives every report: its destructor stops the download thread
    // first, and a report already posted goes with the client.
    QMetaObject::invokeMethod(
        host,
        [host, id, request, client] {
            host->start(id, request, [client, id](const HttpResult& result) {
                QMetaObject::invokeMethod(
                    client, [client, id, result] { client->settleStreamed(id, result); }, Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
}

void HttpClient::settleStreamed(quint64 id, const HttpResult& result)
{
    const auto found = m_streamed.find(id);
    if (found == m_streamed.end())
        return;
    StreamedCall call = std::move(*found);
    m_streamed.erase(found);
    disconnect(call.contextWatch);
    if (call.hasContext && !call.context)
        return;
    if (call.done)
        call.done(result);
}

void HttpClient::abandonStreamed(quint64 id)
{
    if (!m_streamed.remove(id))
        return;
    auto* host = static_cast<StreamHost*>(m_streamHost);
    QMetaObject::invokeMethod(
        host, [host, id] { host->cancel(id); }, Qt::QueuedConnection);
}

int HttpClient::pendingCount() const
{
    return static_cast<int>(m_streamed.size());
}

HttpClient& HttpClient::shared()
{
    static QPointer<HttpClient> client;
    if (!client)
        client = new HttpClient(QCoreApplication::instance());
    return *client;
}

std::optional<NetError> HttpClient::checkTarget(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return NetError{NetErrorKind::invalidURL, QStringLiteral("The address is not a valid http or https URL.")};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return std::nullopt;
        return NetError{NetErrorKind::insecureTransport,
                        QStringLiteral("Plain http is only allowed to this machine; use https.")};
    }
    return NetError{NetErrorKind::invalidURL, QStringLiteral("The address is not a valid http or https URL.")};
}

} // namespace oryn
