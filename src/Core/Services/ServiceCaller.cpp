/*
 * Sends a request with an access token and repeats it when a new token or a short wait may help.
 * Each call's state lives in one shared `Attempt`, which passes from the token source to the HTTP
 * client and back into `attempt()` until a result is final. If the caller's context object is
 * destroyed on the way, the call ends without its callback.
 */
#include "Core/Services/ServiceCaller.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace oryn {

struct ServiceCaller::Attempt {
    HttpRequest request;
    QPointer<QObject> context;
    bool hasContext = false;
    HttpClient::Completion done;
    bool refreshed = false;
    int serverErrors = 0;
    bool forceToken = false;

    // A null `context` alone could also mean that none was given, hence the separate flag.
    bool gone() const { return hasContext && !context; }
};

ServiceCaller::ServiceCaller(HttpClient& http, Scheduler& scheduler, AccessTokenSource tokens)
    : m_http(http)
    , m_scheduler(scheduler)
    , m_tokens(std::move(tokens))
{
}

void ServiceCaller::setServerErrorRetries(int retries, qint64 firstPauseMs)
{
    m_retries = std::max(0, retries);
    m_firstPauseMs = std::max<qint64>(0, firstPauseMs);
}

void ServiceCaller::send(const HttpRequest& request, QObject* context, HttpClient::Completion done)
{
    auto call = std::make_shared<Attempt>();
    call->request = request;
    call->context = context;
    call->hasContext = context != nullptr;
    call->done = std::move(done);
    attempt(std::move(call));
}

void ServiceCaller::attempt(std::shared_ptr<Attempt> call)
{
    const auto withToken = [this, call](std::optional<QString> token) {
        if (call->gone())
            return;
        // Works on a copy, so the stored request stays without a token and each attempt adds the
        // current one.
        HttpRequest request = call->request;
        if (token && !token->isEmpty())
            request.setHeader("Authorization", "Bearer " + token->toUtf8());
        m_http.send(request, call->context, [this, call](const HttpResult& result) {
            if (call->gone())
                return;
            if (result && result->status == 401 && !call->refreshed && m_tokens) {
                // One refresh: a second 401 means the account itself is refused.
                call->refreshed = true;
                call->forceToken = true;
                return attempt(call);
            }
            if (result && result->status >= 500 && result->status <= 599 && call->serverErrors < m_retries) {
                // The pause doubles each time: with a first pause of 500 ms and 2 retries it waits
                // 500, then 1000, and a third server error goes to the caller.
                const qint64 pause = m_firstPauseMs << call->serverErrors;
                ++call->serverErrors;
                // The next attempt takes the token the source already has; a server error says
                // nothing against it.
                call->forceToken = false;
                if (pause <= 0)
                    QTimer::singleShot(0, &m_http, [this, call] { attempt(call); });
                else
                    scheduleFor(m_scheduler, pause, call->context, [this, call] { attempt(call); });
                return;
            }
            call->done(result);
        });
    };
    // Without a token source the request goes out unsigned, and a 401 is passed straight on.
    if (!m_tokens)
        return withToken(std::nullopt);
    m_tokens(call->forceToken, withToken);
}

// Only a JSON object counts as a reply: "[]" is valid JSON but still gives nothing.
std::optional<Json> ServiceCaller::replyObject(const QByteArray& body)
{
    auto tree = parseJson(body);
    if (!tree || !tree->is_object())
        return std::nullopt;
    return std::move(*tree);
}

} // namespace oryn
