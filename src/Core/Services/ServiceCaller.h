#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Net/HttpClient.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace oryn {

class Scheduler;

/// Gives the access token to send; `force` asks for a fresh one (after a 401).
/// Runs its callback once; none means nobody is signed in.
using AccessTokenSource = std::function<void(bool force, std::function<void(std::optional<QString>)>)>;

/// The policy every call to one of our own services shares: the signed-in user's
/// bearer token, one refresh and resend after a 401, and a resend after a 5xx
/// with a doubling pause (on the scheduler, so tests run it on a fake clock).
/// Transport failures and every other status go back to the caller as they are.
/// Main thread only; the caller must outlive the requests it sends.
class ServiceCaller {
public:
    ServiceCaller(HttpClient& http, Scheduler& scheduler, AccessTokenSource tokens);

    /// How often a 5xx is sent again, and the first pause (doubling after it); a
    /// pause of 0 sends again from the event loop at once.
    void setServerErrorRetries(int retries, qint64 firstPauseMs);

    /// Sends the request. `done` runs once, from the event loop, unless `context`
    /// is destroyed first.
    void send(const HttpRequest& request, QObject* context, HttpClient::Completion done);

    /// The body of a reply when it is a JSON object; none for anything else.
    static std::optional<Json> replyObject(const QByteArray& body);

    HttpClient& http() const { return m_http; }
    Scheduler& scheduler() const { return m_scheduler; }

private:
    struct Attempt;
    void attempt(std::shared_ptr<Attempt> call);

    HttpClient& m_http;
    Scheduler& m_scheduler;
    AccessTokenSource m_tokens;
    int m_retries = 2;
    qint64 m_firstPauseMs = 500;
};

} // namespace oryn
