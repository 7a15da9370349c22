/*
 * Runs BackendClient against a local HTTP server and checks how replies and failures turn into
 * results, then checks the error texts and the choice of the account address. postAndWait makes
 * the asynchronous call synchronous by running an event loop until the callback arrives. A body
 * that decodes is a response whatever its status; otherwise the status decides between a server
 * and a decoding error. When no usable exchange takes place, the error is of the transport kind.
 */
#include "Core/Services/BackendClient.h"
#include "Core/Services/AccountWireFormat.h"
#include "Core/Services/BackendEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using Result = BackendClient::Result<RemoteAuthResponse>;

Result postAndWait(BackendClient& client, const QUrl& url, const std::optional<QString>& bearer = std::nullopt)
{
    std::optional<Result> result;
    QEventLoop loop;
    Json body = Json::object();
    body["usernameOrEmail"] = "ann";
    client.postJSON<RemoteAuthResponse>(url, body, bearer, false, &loop, [&](Result r) {
        result = std::move(r);
        loop.quit();
    });
    // Guards against a callback that never comes. The loop is the receiver, so a timer still
    // pending when this function returns does nothing.
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    // A callback made inside postJSON has already called quit, which has no effect on a loop that
    // is not running; entering it now would wait for the guard.
    if (!result)
        loop.exec();
    return result.value_or(std::unexpected(BackendError::transport(QStringLiteral("test guard expired"))));
}

TEST(BackendClient, RepliesAreClassifiedByStatusAndBody)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    HttpClient http;
    BackendClient client(http);

    using Kind = BackendError::Kind;
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        std::optional<Kind> error; // none: a response
        QString description; // expected text of the error, when checked
    };
    // The 401 row is a response because its body decodes, so callers have to look at its status
    // and ok. An undecodable body is a server error with 500, 404 or 502, but a decoding error
    // with 200. The binary row gives its length because the bytes include a zero, and as they are
    // not valid UTF-8 the error shows <binary> in their place.
    const Case cases[] = {
        {"ok reply", 200, R"({"ok":true,"session":{"userId":"u1"}})", std::nullopt, {}},
        {"refusal with a decodable body", 401, R"({"ok":false,"error":"nope"})", std::nullopt, {}},
        {"server page", 500, "<html>down</html>", Kind::server, QStringLiteral("Server 500: <html>down</html>")},
        {"undecodable 404", 404, "missing", Kind::server, QStringLiteral("Server 404: missing")},
        {"not JSON with 200", 200, "hello", Kind::decoding, {}},
        {"session without userId", 200, R"({"ok":true,"session":{"email":"a@b.c"}})", Kind::decoding, {}},
        {"ok as text", 200, R"({"ok":"true"})", Kind::decoding, {}},
        {"userId as number", 200, R"({"ok":true,"session":{"userId":7}})", Kind::decoding, {}},
        {"binary body", 502, QByteArray("\xff\xfe\x00", 3), Kind::server, QStringLiteral("Server 502: <binary>")},
        {"empty errors list", 200, R"({"ok":false,"errors":[]})", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // The route is set again for each case, so the same address answers with the new status
        // and body.
        server.route("POST", "/auth/signin", LoopbackResponse::json(c.status, c.body));
        const Result result = postAndWait(client, server.url(QStringLiteral("/auth/signin")));
        if (!c.error) {
            ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().description().toStdString();
            EXPECT_EQ(result->status, c.status) << c.name;
            continue;
        }
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().kind, *c.error) << c.name;
        if (!c.description.isEmpty()) {
            EXPECT_EQ(result.error().description(), c.description) << c.name;
        }
        // The end of the message is compared and not the whole, since the text before it comes
        // from the decoder.
        if (*c.error == Kind::decoding) {
            EXPECT_TRUE(result.error().message.endsWith(QStringLiteral(" — body: ") + QString::fromUtf8(c.body)))
                << c.name;
        }
    }
}

TEST(BackendClient, SendsJsonWithBearerOnlyWhenGiven)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("POST", "/x", LoopbackResponse::json(200, R"({"ok":true})"));
    HttpClient http;
    BackendClient client(http);
    ASSERT_TRUE(postAndWait(client, server.url(QStringLiteral("/x"))).has_value());
    ASSERT_TRUE(postAndWait(client, server.url(QStringLiteral("/x")), QStringLiteral("tok")).has_value());
    // Exactly two requests also means that neither post was repeated.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].header("Content-Type"), "application/json");
    EXPECT_EQ(server.requests()[0].body, R"({"usernameOrEmail":"ann"})");
    // Without a token the header is left out altogether, not sent with an empty value.
    EXPECT_TRUE(server.requests()[0].header("Authorization").isEmpty());
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Bearer tok");
}

TEST(BackendClient, FailuresToGetAReplyAreTransportErrors)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // The server takes the request but does not answer, so the call can end only through the
    // timeout.
    LoopbackResponse stall;
    stall.behaviour = LoopbackResponse::Behaviour::stall;
    server.route("POST", "/stall", stall);
    HttpClient http;
    BackendClient client(http);
    // Short, so that the stalled request ends long before the 60-second guard in postAndWait.
    client.setTimeoutMs(200);
    const auto timedOut = postAndWait(client, server.url(QStringLiteral("/stall")));
    ASSERT_FALSE(timedOut.has_value());
    EXPECT_EQ(timedOut.error().kind, BackendError::Kind::transport);

    const auto insecure = postAndWait(client, QUrl(QStringLiteral("http://example.com/auth/signin")));
    ASSERT_FALSE(insecure.has_value());
    EXPECT_EQ(insecure.error().kind, BackendError::Kind::transport);

    // A body that cannot be encoded is never sent.
    std::optional<Result> result;
    QEventLoop loop;
    Json body = Json::object();
    // JSON has no infinity, and nlohmann would write it as null, so the client has to notice the
    // value before sending.
    body["n"] = std::numeric_limits<double>::infinity();
    client.postJSON<RemoteAuthResponse>(server.url(QStringLiteral("/stall")), body, std::nullopt, false, &loop,
                                        [&](Result r) {
                                            result = std::move(r);
                                            loop.quit();
                                        });
    // Runs without a guard and relies on the callback coming from the event loop; a quit made
    // before exec would be lost.
    loop.exec();
    ASSERT_TRUE(result && !result->has_value());
    EXPECT_TRUE(result->error().message.startsWith(QStringLiteral("body encode: ")));
}

TEST(BackendError, Descriptions)
{
    EXPECT_EQ(BackendError::server(404, QStringLiteral("gone")).description(), QStringLiteral("Server 404: gone"));
    // The status is printed as given, even when it is not a valid HTTP code.
    EXPECT_EQ(BackendError::server(-1, QStringLiteral("x")).description(), QStringLiteral("Server -1: x"));
    EXPECT_EQ(BackendError::transport(QString()).description(), QStringLiteral("Transport error: "));
    EXPECT_EQ(BackendError::decoding(QStringLiteral("m")).description(), QStringLiteral("Decoding error: m"));
}

TEST(BackendEnvironment, StoredBaseWhenItParsesElseTheDefault)
{
    auto dir = test::makeTempDir();
    // The store is a file in a temporary folder, so the user's own settings are neither read nor
    // changed. The folder must outlive it.
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    const QString key = QString::fromLatin1(BackendEnvironment::kAuthBaseKey);
    const QUrl fallback(QString::fromLatin1(BackendEnvironment::kDefaultAuthBase));
    EXPECT_EQ(BackendEnvironment::accountBackendBase(defaults), fallback);
    // A stored empty text counts as no setting.
    defaults.setString(key, QString());
    EXPECT_EQ(BackendEnvironment::accountBackendBase(defaults), fallback);
    // The space in the host makes the URL invalid, and the default is used instead of failing.
    defaults.setString(key, QStringLiteral("http://exa mple/"));
    EXPECT_EQ(BackendEnvironment::accountBackendBase(defaults), fallback);
    // A valid address is taken whole, including its path.
    defaults.setString(key, QStringLiteral("https://auth.example.org/api"));
    EXPECT_EQ(BackendEnvironment::accountBackendBase(defaults), QUrl(QStringLiteral("https://auth.example.org/api")));
    defaults.remove(key);
    EXPECT_EQ(BackendEnvironment::accountBackendBase(defaults), fallback);
}

} // namespace
} // namespace oryn
