#pragma once

#include "Core/Services/BackendError.h"
#include "Platform/Foundation/Json.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>

class QObject;

namespace oryn {

class HttpClient;

/// The account backend's small JSON client: POST a JSON object, decode the reply
/// into a given type, and sort every failure into one of three kinds. A reply
/// whose body decodes is a success whatever its status; the caller reads the
/// status when it matters. Nothing is logged (bodies may carry tokens) and
/// nothing is retried.
class BackendClient {
public:
    template <class T>
    struct Response {
        /// The HTTP status, or -1 when the reply was not HTTP.
        qint64 status = -1;
        T body{};
    };
    template <class T>
    using Result = std::expected<Response<T>, BackendError>;

    explicit BackendClient(HttpClient& http);

    /// Ten seconds in the product; tests shorten it.
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }
    int timeoutMs() const { return m_timeoutMs; }

    /// Sends `body` as compact JSON to `url` with "Content-Type: application/json"
    /// and, when `bearer` is given, "Authorization: Bearer <token>". `done` runs
    /// once on the caller's thread unless `context` is destroyed first.
    /// `carriesPassword` keeps redirects on the origin.
    template <class T>
    void postJSON(const QUrl& url, const Json& body, const std::optional<QString>& bearer, bool carriesPassword,
                  QObject* context, std::function<void(Result<T>)> done)
    {
        postRaw(url, body, bearer, carriesPassword, context,
                [done = std::move(done)](std::expected<std::pair<qint64, QByteArray>, BackendError> raw) {
                    if (!raw)
                        return done(std::unexpected(raw.error()));
                    done(classify<T>(raw->first, raw->second));
                });
    }

    /// The classification of a reply that arrived: decodable gives the response;
    /// otherwise `server` outside 2xx (and for -1), `decoding` within.
    template <class T>
    static Result<T> classify(qint64 status, const QByteArray& body)
    {
        T value{};
        auto checked = classifyReply(status, body, [&value](const Json& tree) { return fromJson(tree, value); });
        if (!checked)
            return std::unexpected(checked.error());
        return Response<T>{status, std::move(value)};
    }

    /// The body as UTF-8 text, or "<binary>" when it is not valid UTF-8.
    static QString bodyText(const QByteArray& body);

private:
    using RawCompletion = std::function<void(std::expected<std::pair<qint64, QByteArray>, BackendError>)>;
    void postRaw(const QUrl& url, const Json& body, const std::optional<QString>& bearer, bool carriesPassword,
                 QObject* context, RawCompletion done);
    static std::expected<void, BackendError> classifyReply(qint64 status, const QByteArray& body,
                                                           const std::function<JsonStatus(const Json&)>& decode);

    HttpClient* m_http;
    int m_timeoutMs = 10'000;
};

} // namespace oryn
