/*
 * Drives AILocalClient over HTTP against a LoopbackHttpServer and checks both what it sends and
 * how it sorts each reply or failure into an error kind. A test that wants a reply routes a canned
 * response for the analyze path, builds a client on the server's address and calls analyzeAndWait,
 * which turns the callback's answer into a returned value. The fixture gives every test its own
 * listening server and HttpClient, so the recorded requests start empty. A route has to be in
 * place before the call that should meet it.
 */
#include "AI/AILocalClient.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using Kind = AIAnalysisError::Kind;

/// Runs one analysis and the event loop until it answers. The guard only keeps a
/// broken test from hanging; no assertion depends on time.
AIAnalysisResult analyzeAndWait(AILocalClient& client, const QList<AILocalClient::Clip>& clips = {})
{
    // Stays empty until the callback runs, which tells a real answer from an expired guard and
    // shows whether there is anything left to wait for.
    std::optional<AIAnalysisResult> result;
    QEventLoop loop;
    client.analyze(QStringLiteral("autoAudioBalancing"), clips, QStringLiteral("youtube"), QStringLiteral("viralShort"),
                   &loop, [&](const AIAnalysisResult& r) {
                       result = r;
                       loop.quit();
                   });
    QTimer::singleShot(90'000, &loop, &QEventLoop::quit);
    // The client may answer inside analyze() itself. quit() has no effect on a loop that is not
    // yet running, so entering exec() after such an answer would wait out the guard's 90 seconds.
    if (!result)
        loop.exec();
    // Without an answer the caller still gets an ordinary error value, so the tests have one shape
    // to check.
    return result.value_or(std::unexpected(AIAnalysisError{Kind::transport, QStringLiteral("test guard expired")}));
}

class AILocalClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test builds an address from a
    // server that is not listening.
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    LoopbackHttpServer server;
    // Clients are locals of the test bodies and hold on to this object's address at most until the
    // body ends, before the fixture is destroyed.
    HttpClient http;
};

TEST_F(AILocalClientTest, PostsTheFiveMembersToTheAnalyzePath)
{
    // The base address has a path of its own here, so the route is met only if the client appends
    // to /base instead of replacing it.
    server.route("POST", "/base/ai/local/analyze", LoopbackResponse::json(200, R"({"ok":true})"));
    AILocalClient client(server.url(QStringLiteral("/base")).toString(), http);
    const auto result = analyzeAndWait(client);
    ASSERT_TRUE(result) << result.error().message.toStdString();
    EXPECT_TRUE(result->ok);

    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackRequest& sent = server.requests().first();
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_TRUE(sent.header("Authorization").isEmpty());
    const auto body = nlohmann::json::parse(sent.body.toStdString());
    // Both sides are parsed, so key order and spacing do not matter, but a missing or extra member
    // fails. The helper passes no style preset: "cinematic" is filled in by the client.
    EXPECT_EQ(body, nlohmann::json::parse(R"({"capability":"autoAudioBalancing","clips":[],"platform":"youtube",
                                             "intent":"viralShort","stylePreset":"cinematic"})"));

    // No reply is reused: the same call asks again.
    ASSERT_TRUE(analyzeAndWait(client, {{{QStringLiteral("id"), CodableValue(QStringLiteral("c1"))}}}));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(nlohmann::json::parse(server.requests().at(1).body.toStdString())["clips"],
              nlohmann::json::parse(R"([{"id":"c1"}])"));
}

TEST_F(AILocalClientTest, RepliesAreClassifiedByStatusAndBody)
{
    struct Case {
        const char* name;
        LoopbackResponse response;
        std::optional<Kind> error; // none: a decoded reply
    };
    // The filler alone is kMaxReplyBytes long, so the JSON around it takes the body over the
    // limit. The text is still valid JSON, so only its size can make it fail.
    LoopbackResponse oversize = LoopbackResponse::json(
        200,
        QByteArray(R"({"ok":true,"error":")") + QByteArray(AILocalClient::kMaxReplyBytes, 'x') + QByteArray(R"("})"));
    LoopbackResponse dropped;
    dropped.behaviour = LoopbackResponse::Behaviour::drop;
    // Neither status nor body decides alone. A 503 whose body decodes with ok false is data, a 500
    // whose body says ok true is httpStatus, and a body that does not decode gives decoding at
    // 200, 404 and 500 alike.
    const Case cases[] = {
        {"success", LoopbackResponse::json(200, R"({"ok":true,"result":{"gains":[{"measuredLufs":-14}]}})"),
         std::nullopt},
        {"service failure with error status is data", LoopbackResponse::json(503, R"({"ok":false,"error":"busy"})"),
         std::nullopt},
        {"error status claiming success", LoopbackResponse::json(500, R"({"ok":true})"), Kind::httpStatus},
        {"error status with a page", LoopbackResponse::json(404, "<html>nope</html>"), Kind::decoding},
        {"error status, empty body", LoopbackResponse::json(500, ""), Kind::decoding},
        {"success status, empty body", LoopbackResponse::json(200, ""), Kind::decoding},
        {"wrong member type", LoopbackResponse::json(200, R"({"ok":true,"result":{"gains":{}}})"), Kind::decoding},
        {"oversize body", oversize, Kind::transport},
        {"connection dropped", dropped, Kind::transport},
    };
    // This base ends in a slash while the route has a single one before "ai", so joining the two
    // must not double it.
    AILocalClient client(server.url(QStringLiteral("/")).toString(), http);
    for (const Case& c : cases) {
        // Each pass routes the same method and path again and relies on the new response taking
        // the place of the last one.
        server.route("POST", "/ai/local/analyze", c.response);
        const auto result = analyzeAndWait(client);
        if (!c.error) {
            // The streamed text is evaluated only when the expectation fails, which is just when
            // result holds an error to read.
            EXPECT_TRUE(result) << c.name << ": " << result.error().message.toStdString();
        } else {
            ASSERT_FALSE(result) << c.name;
            EXPECT_EQ(result.error().kind, *c.error) << c.name << ": " << result.error().message.toStdString();
        }
    }
    // The table only shows that this 503 decodes; the same reply is fetched once more to read its
    // fields.
    const auto failure = [&] {
        server.route("POST", "/ai/local/analyze", LoopbackResponse::json(503, R"({"ok":false,"error":"busy"})"));
        return analyzeAndWait(client);
    }();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->ok);
    EXPECT_EQ(failure->error, QStringLiteral("busy"));
    // Every call above has been answered, the dropped and oversize ones included, so none may
    // still hold an in-flight slot.
    EXPECT_EQ(client.inFlight(), 0);
}

TEST_F(AILocalClientTest, RedirectToAnotherOriginIsRefused)
{
    LoopbackHttpServer other;
    ASSERT_TRUE(other.listen());
    other.route("POST", "/ai/local/analyze", LoopbackResponse::json(200, R"({"ok":true})"));
    // A 307 keeps the method and the body, so following it would post the clips to the other
    // server. That server has a working route, so a followed redirect would show up as a success.
    server.route("POST", "/ai/local/analyze",
                 LoopbackResponse::redirect(307, other.url(QStringLiteral("/ai/local/analyze")).toEncoded()));
    AILocalClient client(server.url(QStringLiteral("/")).toString(), http);
    const auto result = analyzeAndWait(client);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::transport);
    ASSERT_TRUE(result.error().netError);
    EXPECT_EQ(result.error().netError->kind, NetErrorKind::redirectRefused);
    // The refusal has to come before anything is sent on, not after the second reply is read.
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(AILocalClientTest, UnusableAddressesFailWithoutSending)
{
    struct Case {
        const char* name;
        QString base;
        Kind kind;
    };
    // The first two give no usable host and are invalidURL. The last two do parse with a host, and
    // are turned away as transport errors for their scheme.
    const Case cases[] = {
        {"not a URL", QStringLiteral("::not a url::"), Kind::invalidURL},
        {"no host", QStringLiteral("https://"), Kind::invalidURL},
        {"plain http to another host", QStringLiteral("http://example.invalid:3004"), Kind::transport},
        {"another scheme", QStringLiteral("ftp://127.0.0.1/"), Kind::transport},
    };
    for (const Case& c : cases) {
        AILocalClient client(c.base, http);
        const auto result = analyzeAndWait(client);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AILocalClientTest, SlowServiceTimesOutAsATransportError)
{
    LoopbackResponse stall;
    stall.behaviour = LoopbackResponse::Behaviour::stall;
    server.route("POST", "/ai/local/analyze", stall);
    // 200 ms is far below the helper's 90-second guard, so the client's own timeout is the first
    // to answer.
    AILocalClient client(server.url(QStringLiteral("/")).toString(), http, nullptr, /*idleTimeoutMs=*/200);
    const auto result = analyzeAndWait(client);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::transport);
    // The guard's error is of kind transport too but sets no netError, so this separates a real
    // timeout from an expired guard.
    ASSERT_TRUE(result.error().netError);
    EXPECT_EQ(result.error().netError->kind, NetErrorKind::timeout);
}

TEST_F(AILocalClientTest, CallsBeyondTheInFlightCapFailAtOnce)
{
    LoopbackResponse stall;
    stall.behaviour = LoopbackResponse::Behaviour::stall;
    server.route("POST", "/ai/local/analyze", stall);
    AILocalClient client(server.url(QStringLiteral("/")).toString(), http);
    // Context object for the calls that stay unanswered. Locals are destroyed in reverse order, so
    // it goes before the client does.
    QObject waiting;
    int answered = 0;
    for (int i = 0; i < AILocalClient::kMaxInFlight; ++i)
        client.analyze(QStringLiteral("c"), {}, QStringLiteral("p"), QStringLiteral("i"), &waiting,
                       [&](const AIAnalysisResult&) { ++answered; });
    EXPECT_EQ(client.inFlight(), AILocalClient::kMaxInFlight);
    // With all slots taken, the newcomer is refused: it is neither queued nor given the slot of a
    // waiting call, as answered staying 0 shows.
    const auto result = analyzeAndWait(client);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::busy);
    EXPECT_EQ(answered, 0);
}

} // namespace
} // namespace oryn
