/*
 * Posts JSON to the account backend and sorts what comes back. postRaw() reports only transport
 * failures and hands over any HTTP reply with its status; classifyReply() then judges the body
 * first and the status second.
 */
#include "Core/Services/BackendClient.h"

#include "Platform/Net/HttpClient.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace oryn {

BackendClient::BackendClient(HttpClient& http)
    : m_http(&http)
{
}

QString BackendClient::bodyText(const QByteArray& body)
{
    // Stateless makes a sequence cut off at the end of the body count as an error instead of being
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return QStringLiteral("<binary>");
    return text;
}

void BackendClient::postRaw(const QUrl& url, const Json& body, const std::optional<QString>& bearer,
                            bool carriesPassword, QObject* context, RawCompletion done)
{
    auto encoded = encodeJson(body, JsonStyle::compact());
    // Nothing is sent when encoding fails. Without a context the application object receives the
    // timer call, so `done` still runs.
    if (!encoded) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(
            0, context ? context : QCoreApplication::instance(), [done, message = encoded.error().message()] {
                done(std::unexpected(BackendError::transport(QStringLiteral("body encode: ") + message)));
            });
        return;
    }
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.setHeader("Content-Type", "application/json");
    if (bearer)
        request.setHeader("Authorization", "Bearer " + bearer->toUtf8());
    request.body = *encoded;
    // Both limits take the same value, so the whole exchange, not just a silence within it, must
    // fit in it.
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = 1024 * 1024;
    request.carriesCredentials = carriesPassword;
    m_http->send(request, context, [done](const HttpResult& result) {
        if (!result)
            return done(std::unexpected(BackendError::transport(result.error().message)));
        // A status such as 401 or 500 is no error at this point; the body decides later.
        done(std::pair<qint64, QByteArray>{result->status, result->body});
    });
}

std::expected<void, BackendError> BackendClient::classifyReply(qint64 status, const QByteArray& body,
                                                               const std::function<JsonStatus(const Json&)>& decode)
{
    auto tree = parseJson(body);
    // Folds a parse failure and a decode failure into one status, so both are sorted by the same
    // rule below.
    JsonStatus decoded = tree ? decode(*tree) : JsonStatus(std::unexpected(tree.error()));
    if (decoded)
        return {};
    const QString text = bodyText(body);
    // The status counts only once decoding has failed. An HTML page sent with 503 becomes
    // `server`, the same page with 200 becomes `decoding`, and -1 falls under `server`.
    if (status < 200 || status > 299)
        return std::unexpected(BackendError::server(status, text));
    return std::unexpected(BackendError::decoding(decoded.error().message() + QStringLiteral(" — body: ") + text));
}

} // namespace oryn
