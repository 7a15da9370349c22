#include "AI/AILocalClient.h"

#include "Core/ServiceConfiguration.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/UrlHelpers.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAILocalClient, "oryn.ai.localclient")

namespace oryn {

namespace {

std::optional<QUrl> parseBase(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

AIAnalysisError error(AIAnalysisError::Kind kind, QString message, int status = 0)
{
    AIAnalysisError e;
    e.kind = kind;
    e.message = std::move(message);
    e.status = status;
    return e;
}

/// What the reply means to the caller; see the class comment for the rules.
AIAnalysisResult interpret(const HttpReply& reply)
{
    auto decoded = decodeValue<AIAnalysisResponse>(reply.body);
    const bool errorStatus = reply.status < 200 || reply.status > 299;
    if (!decoded) {
        return std::unexpected(
            error(AIAnalysisError::Kind::decoding,
                  QStringLiteral("The analysis reply could not be read: ") + decoded.error().message(), reply.status));
    }
    if (errorStatus && decoded->ok)
        return std::unexpected(error(AIAnalysisError::Kind::httpStatus,
                                     QStringLiteral("The analysis service answered with status %1.").arg(reply.status),
                                     reply.status));
    return *std::move(decoded);
}

} // namespace

AILocalClient::AILocalClient(const QString& configuredBaseURL, HttpClient& http, QObject* parent, int idleTimeoutMs)
    : QObject(parent)
    , m_baseURL(parseBase(configuredBaseURL))
    , m_http(http)
    , m_idleTimeoutMs(idleTimeoutMs)
{
    if (!m_baseURL)
        qCWarning(lcAILocalClient).noquote() << "[AILocalClient] Invalid protectedAI URL: " + configuredBaseURL;
}

AILocalClient& AILocalClient::shared()
{
    static QPointer<AILocalClient> client;
    if (!client) {
        auto* http = new HttpClient(QCoreApplication::instance());
        client = new AILocalClient(ServiceConfiguration::protectedAI(), *http, http);
    }
    return *client;
}

void AILocalClient::finishLater(QObject* context, const Completion& done, AIAnalysisResult result)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QTimer::singleShot(0, this, [guard, hasContext, done, result = std::move(result)] {
        if (hasContext && !guard)
            return;
        done(result);
    });
}

void AILocalClient::analyze(const QString& capability, const QList<Clip>& clips, const QString& platform,
                            const QString& intent, QObject* context, Completion done)
{
    if (!m_baseURL) {
        finishLater(context, done,
                    std::unexpected(error(AIAnalysisError::Kind::invalidURL,
                                          QStringLiteral("The protected-AI service address is not a valid URL."))));
        return;
    }
    if (m_inFlight >= kMaxInFlight) {
        finishLater(context, done,
                    std::unexpected(error(AIAnalysisError::Kind::busy,
                                          QStringLiteral("Too many analyses are waiting for the service."))));
        return;
    }

    std::vector<JsonMember> members;
    members.emplace_back("capability", toJson(capability));
    members.emplace_back("clips", toJson(clips));
    members.emplace_back("platform", toJson(platform));
    members.emplace_back("intent", toJson(intent));
    members.emplace_back("stylePreset", toJson(QStringLiteral("cinematic")));
    auto body = encodeJson(jsonObjectFrom(std::move(members)), JsonStyle::compact());
    if (!body) {
        finishLater(context, done,
                    std::unexpected(
                        error(AIAnalysisError::Kind::encoding,
                              QStringLiteral("The analysis request could not be written: ") + body.error().message())));
        return;
    }

    HttpRequest request;
    request.url = appendingPathComponent(*m_baseURL, QStringLiteral("ai/local/analyze"));
    request.method = "POST";
    request.setHeader("Content-Type", "application/json");
    request.body = *std::move(body);
    request.idleTimeoutMs = m_idleTimeoutMs;
    request.totalTimeoutMs = kTotalTimeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;
    // The body is the user's material: a redirect may not carry it to another origin.
    request.carriesCredentials = true;

    ++m_inFlight;
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    m_http.send(request, this, [this, guard, hasContext, done = std::move(done)](const HttpResult& result) {
        --m_inFlight;
        if (hasContext && !guard)
            return;
        if (!result) {
            AIAnalysisError e = error(AIAnalysisError::Kind::transport, result.error().message);
            e.netError = result.error();
            done(std::unexpected(e));
            return;
        }
        done(interpret(*result));
    });
}

} // namespace oryn
