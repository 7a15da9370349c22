#pragma once

#include "AI/AIAnalysisResponse.h"
#include "Core/Models/CodableValue.h"
#include "Platform/Net/NetError.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

class HttpClient;

/// Why an analysis gave no reply the caller can use. Callers treat every error as
/// a missing analysis and keep their own values.
struct AIAnalysisError {
    enum class Kind {
        /// The configured base URL does not parse; nothing was sent.
        invalidURL,
        /// Too many analyses are already waiting for the service; nothing was sent.
        busy,
        /// No HTTP reply: refused, timed out, TLS, too large, redirected elsewhere.
        transport,
        /// The service answered with an error status and no failure report of its own.
        httpStatus,
        /// The body is not an analysis reply (empty, not JSON, wrong types).
        decoding,
        /// The request body could not be written (a non-finite number in a clip).
        encoding,
    };
    Kind kind = Kind::transport;
    /// A readable text without request or reply data.
    QString message;
    /// The transport failure, for `transport`.
    std::optional<NetError> netError;
    /// The HTTP status, for `httpStatus` and `decoding`.
    int status = 0;

    QString description() const { return message; }
    bool operator==(const AIAnalysisError&) const = default;
};

using AIAnalysisResult = std::expected<AIAnalysisResponse, AIAnalysisError>;

/// The client of the protected-AI analysis service: one JSON POST to
/// "ai/local/analyze" under the configured base URL per call, decoded into an
/// `AIAnalysisResponse`. No retry, no cache, no queue.
///
/// A reply is accepted when it decodes; the service's own failure report (`ok`
/// false) is returned as data whatever the status. An error status whose body
/// claims success or does not decode is an error, never an empty success. Only
/// https, or plain http to loopback, is used; a redirect must stay on the service's
/// origin (the body carries the user's clip data); reply bodies are capped, and at
/// most `kMaxInFlight` calls wait at once. Nothing of a request or a reply is logged.
///
/// Threading: the main thread; `done` runs later from the event loop, never inside
/// `analyze`.
class AILocalClient : public QObject {
    Q_OBJECT
public:
    using Clip = QMap<QString, CodableValue>;
    using Completion = std::function<void(const AIAnalysisResult&)>;

    /// `configuredBaseURL` is the service's base URL as configured; an unparsable
    /// text is reported once and makes every call fail without sending.
    /// `idleTimeoutMs` is the longest wait for further bytes of a reply.
    AILocalClient(const QString& configuredBaseURL, HttpClient& http, QObject* parent = nullptr,
                  int idleTimeoutMs = kIdleTimeoutMs);

    /// Asks the service to analyse `clips` for one capability. `done` runs exactly
    /// once unless `context` (when given) is destroyed first.
    void analyze(const QString& capability, const QList<Clip>& clips, const QString& platform, const QString& intent,
                 QObject* context, Completion done);

    /// The parsed base URL; none when the configured text did not parse.
    const std::optional<QUrl>& baseURL() const { return m_baseURL; }
    /// Calls waiting for their reply.
    int inFlight() const { return m_inFlight; }

    /// The application's client, on the configured protected-AI base URL.
    static AILocalClient& shared();

    static constexpr int kMaxInFlight = 8;
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
    static constexpr int kIdleTimeoutMs = 30'000;
    static constexpr int kTotalTimeoutMs = 60'000;

private:
    void finishLater(QObject* context, const Completion& done, AIAnalysisResult result);

    std::optional<QUrl> m_baseURL;
    HttpClient& m_http;
    int m_inFlight = 0;
    int m_idleTimeoutMs = kIdleTimeoutMs;
};

} // namespace oryn
