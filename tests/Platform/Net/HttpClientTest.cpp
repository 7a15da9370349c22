/*
 * Exercises HttpClient against in-process loopback servers that answer from routes registered by
 * each test. A request goes out through send or the sendAndWait helper, and comes back either as a
 * reply with status, URL and body or as an error whose kind the tests compare. The fixture tests
 * get a server and client of their own, while the later tests build theirs locally, one of them on
 * a second thread. Routes must be registered before the request that needs them, and where server
 * and client share the test's thread, its event loop has to turn for an exchange to progress. A
 * request with a bodySink receives its body in pieces through that callback, and the reply's own
 * body then stays empty.
 */
#include "NetTestSupport.h"

#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace oryn {
namespace {

using test::sendAndWait;

// GoogleTest builds a new fixture object for each test, so routes, recorded requests and pending
// counts never carry over from one test to the next.
class HttpClientTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
    // that is not listening.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Leaves the method, limits and sink at their defaults; tests that need something else change
    // the returned request before sending it.
    HttpRequest get(const QString& path)
    {
        HttpRequest request;
        request.url = server.url(path);
        return request;
    }

    // Members are destroyed in reverse order, so the client goes first and its server is still
    // there while it shuts down.
    LoopbackHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, EveryHttpStatusIsAReplyWithItsBody)
{
    struct Case {
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {200, R"({"ok":true})"},    {400, "bad"}, {401, R"({"ok":false})"}, {404, "missing"}, {409, "taken"},
        {500, "<html>boom</html>"}, {503, "busy"}};
    for (const auto& c : cases) {
        // Registers the same method and path again on each pass, so the newest response has to
        // win: if the 200 from the first case stayed in force, the 400 case would fail.
        server.route("GET", "/s", LoopbackResponse::json(c.status, c.body));
        const auto result = sendAndWait(client, get(QStringLiteral("/s")));
        // The streamed message is evaluated only when the assertion fails, which is why error()
        // may be read here: at that point the result holds no value.
        ASSERT_TRUE(result.has_value()) << c.status << " " << result.error().message.toStdString();
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->body, c.body);
    }
}

TEST_F(HttpClientTest, PostSendsMethodHeadersAndBody)
{
    server.route("POST", "/echo", LoopbackResponse::json(200, "{}"));
    HttpRequest request = get(QStringLiteral("/echo"));
    request.method = "POST";
    request.setHeader("Content-Type", "application/json");
    request.body = R"({"a":1})";
    ASSERT_TRUE(sendAndWait(client, request).has_value());
    // Exactly one request must have arrived, and the check has to be fatal because the lines below
    // index element 0.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "POST");
    // The header was set as "Content-Type" and is looked up in lower case, so the match must not
    // depend on the case of the name.
    EXPECT_EQ(server.requests()[0].header("content-type"), "application/json");
    EXPECT_EQ(server.requests()[0].body, request.body);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersHitsTheIdleLimit)
{
    LoopbackResponse stall;
    stall.behaviour = LoopbackResponse::Behaviour::stall;
    server.route("GET", "/stall", stall);
    HttpRequest request = get(QStringLiteral("/stall"));
    // Both limits report the same error kind. The total limit is 800 times the idle one (120,000
    // ms against 150 ms), so the idle limit is the one due first.
    request.idleTimeoutMs = 150;
    request.totalTimeoutMs = 120'000;
    const auto result = sendAndWait(client, request);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, NetErrorKind::timeout);
}

TEST_F(HttpClientTest, TricklingReplyHitsTheTotalLimitThoughBytesKeepComing)
{
    // At one byte every 10 ms the full body would need about 1,000 seconds, so only some 30 bytes
    // can have arrived when the 300 ms total limit strikes.
    LoopbackResponse drip = LoopbackResponse::json(200, QByteArray(100'000, 'x'));
    drip.dripBytes = 1;
    drip.dripIntervalMs = 10;
    server.route("GET", "/drip", drip);
    HttpRequest request = get(QStringLiteral("/drip"));
    request.idleTimeoutMs = 5'000; // never reached: a byte arrives every 10 ms
    request.totalTimeoutMs = 300;
    const auto result = sendAndWait(client, request);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, NetErrorKind::timeout);
}

TEST_F(HttpClientTest, TricklingReplyWithinLimitsCompletes)
{
    LoopbackResponse drip = LoopbackResponse::json(200, "0123456789");
    // Ten bytes in steps of two make five pieces, 20 ms apart, so the reply takes roughly a tenth
    // of a second and must be joined from several reads under the default limits.
    drip.dripBytes = 2;
    drip.dripIntervalMs = 20;
    server.route("GET", "/drip", drip);
    const auto result = sendAndWait(client, get(QStringLiteral("/drip")));
    ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    EXPECT_EQ(result->body, "0123456789");
}

TEST_F(HttpClientTest, ReplyBodyIsCappedWithOrWithoutContentLength)
{
    struct Case {
        const char* name;
        qint64 bodyBytes;
        bool omitLength;
        bool accepted;
    };
    // The cap is inclusive: 4096 bytes pass and 4097 fail. Without a Content-Length the client
    // cannot refuse from the headers and has to count the bytes as they arrive, so both sides of
    // the limit are tried that way too.
    const Case cases[] = {
        {"declared over cap", 4097, false, false},
        {"undeclared over cap", 20'000, true, false},
        {"exactly the cap", 4096, false, true},
        {"undeclared at cap", 4096, true, true},
    };
    for (const auto& c : cases) {
        LoopbackResponse big = LoopbackResponse::json(200, QByteArray(c.bodyBytes, 'z'));
        big.omitContentLength = c.omitLength;
        server.route("GET", "/big", big);
        HttpRequest request = get(QStringLiteral("/big"));
        request.maxReplyBytes = 4096;
        const auto result = sendAndWait(client, request);
        EXPECT_EQ(result.has_value(), c.accepted) << c.name;
        // The EXPECT_EQ above does not end the pass, so both branches also test the result itself
        // before reading its error or its value.
        if (!c.accepted && !result) {
            EXPECT_EQ(result.error().kind, NetErrorKind::tooLarge) << c.name;
        }
        if (c.accepted && result) {
            EXPECT_EQ(result->body.size(), c.bodyBytes) << c.name;
        }
    }
}

TEST_F(HttpClientTest, RedirectsCarryCredentialsOnlyWithinTheOrigin)
{
    // A second listening server has a port of its own, and a different port is enough to make it a
    // different origin.
    LoopbackHttpServer other;
    ASSERT_TRUE(other.listen());
    other.route("POST", "/landing", LoopbackResponse::json(200, R"({"where":"other"})"));
    server.route("POST", "/landing", LoopbackResponse::json(200, R"({"where":"same"})"));
    // Status 307 repeats the POST with its body, which is why both landing routes are registered
    // for POST. The target here is absolute and leads to the other server, while "/same" uses a
    // relative one that stays on this server.
    server.route("POST", "/cross", LoopbackResponse::redirect(307, other.url(QStringLiteral("/landing")).toEncoded()));
    server.route("POST", "/same", LoopbackResponse::redirect(307, "/landing"));

    struct Case {
        const char* name;
        const char* path;
        bool authorization;
        bool password;
        std::optional<QByteArray> body; // none: refused
    };
    const Case cases[] = {
        {"cross origin with Authorization", "/cross", true, false, std::nullopt},
        {"cross origin with a password", "/cross", false, true, std::nullopt},
        {"cross origin without credentials", "/cross", false, false, QByteArray(R"({"where":"other"})")},
        {"same origin with Authorization", "/same", true, false, QByteArray(R"({"where":"same"})")},
    };
    for (const auto& c : cases) {
        // Drops what earlier cases left behind, so the emptiness check below speaks only for this
        // case.
        other.clearRequests();
        HttpRequest request = get(QString::fromLatin1(c.path));
        request.method = "POST";
        request.body = "{}";
        // Only the header is set here, not carriesCredentials, so the client has to recognise
        // Authorization by itself.
        if (c.authorization)
            request.setHeader("Authorization", "Bearer secret-token");
        // The body is "{}" in every case, so nothing in it reveals a password; this flag alone
        // must make the client refuse the cross-origin hop.
        request.carriesCredentials = c.password;
        const auto result = sendAndWait(client, request);
        if (!c.body) {
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error().kind, NetErrorKind::redirectRefused) << c.name;
            // The error alone would not show when the refusal happened; an empty request list
            // shows that nothing reached the other origin first.
            EXPECT_TRUE(other.requests().isEmpty()) << c.name << ": the other origin saw the request";
        } else {
            ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().message.toStdString();
            EXPECT_EQ(result->body, *c.body) << c.name;
        }
    }
}

TEST_F(HttpClientTest, PlainHttpOnlyToLoopback)
{
    struct Case {
        const char* url;
        std::optional<NetErrorKind> refused;
    };
    const Case cases[] = {
        {"http://example.com/auth/signin", NetErrorKind::insecureTransport},
        {"http://192.168.1.10:3401/", NetErrorKind::insecureTransport},
        {"http://[::ffff:10.0.0.1]/", NetErrorKind::insecureTransport},
        {"ftp://127.0.0.1/file", NetErrorKind::invalidURL},
        {"file:///etc/passwd", NetErrorKind::invalidURL},
        {"auth/signin", NetErrorKind::invalidURL},
        {"http://127.0.0.1:1/", std::nullopt},
        {"http://localhost:1/", std::nullopt},
        {"http://[::1]:1/", std::nullopt},
        {"https://example.com/", std::nullopt},
    };
    for (const auto& c : cases) {
        // An empty optional means the target is allowed; otherwise it holds the error that
        // explains the refusal.
        const auto refused = HttpClient::checkTarget(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(refused.has_value(), c.refused.has_value()) << c.url;
        if (refused && c.refused) {
            EXPECT_EQ(refused->kind, *c.refused) << c.url;
        }
    }
    // And the client applies it before anything is sent.
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://example.com/"));
    const auto result = sendAndWait(client, request);
    ASSERT_FALSE(result.has_value());
    // The kind matters here: a connection error would mean that the request had got as far as the
    // network.
    EXPECT_EQ(result.error().kind, NetErrorKind::insecureTransport);
}

TEST_F(HttpClientTest, RedirectToPlainHttpElsewhereIsRefused)
{
    // The first address is loopback and passes, so the target rule has to be applied again to the
    // redirect's Location. The request has no credentials, and the failure is therefore
    // insecureTransport rather than redirectRefused.
    server.route("GET", "/away", LoopbackResponse::redirect(302, "http://example.com/"));
    const auto result = sendAndWait(client, get(QStringLiteral("/away")));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, NetErrorKind::insecureTransport);
}

TEST_F(HttpClientTest, BrokenServersAreTransportFailures)
{
    LoopbackResponse drop;
    drop.behaviour = LoopbackResponse::Behaviour::drop;
    LoopbackResponse garbage;
    garbage.behaviour = LoopbackResponse::Behaviour::notHttp;
    // This line does not start with an HTTP status line, so the bytes cannot be parsed as a reply.
    // It must count as a connection failure, just like a dropped connection, and not as a reply
    // with an odd status.
    garbage.body = "SSH-2.0-OpenSSH\r\n";
    for (const auto& response : {drop, garbage}) {
        server.route("GET", "/broken", response);
        const auto result = sendAndWait(client, get(QStringLiteral("/broken")));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, NetErrorKind::connection) << result.error().message.toStdString();
    }
}

TEST_F(HttpClientTest, AbandonedWhenTheContextGoesAway)
{
    LoopbackResponse slow = LoopbackResponse::json(200, "{}");
    // The delay keeps the reply from arriving before the context is destroyed at the end of the
    // inner scope.
    slow.delayMs = 50;
    server.route("GET", "/slow", slow);
    // Declared outside the inner scope because the completion captures it by reference; a late
    // call would still write to a live variable and be noticed below.
    bool called = false;
    {
        QObject context;
        client.send(get(QStringLiteral("/slow")), &context, [&](const HttpResult&) { called = true; });
    }
    // A second request on the same server proves the event loop ran past the first.
    LoopbackResponse slower = LoopbackResponse::json(200, "{}");
    // At 150 ms against 50 ms, the abandoned reply would have had time to arrive and run its
    // completion before this one finishes.
    slower.delayMs = 150;
    server.route("GET", "/slower", slower);
    ASSERT_TRUE(sendAndWait(client, get(QStringLiteral("/slower"))).has_value());
    EXPECT_FALSE(called);
    // An abandoned request must also leave the client's bookkeeping; staying silent is not enough.
    EXPECT_EQ(client.pendingCount(), 0);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST_F(HttpClientTest, StreamsABodyToItsSinkWithinTheCap)
{
    // The odd 17 bytes keep the size from being a multiple of a round buffer size, so a lost final
    // partial piece would show.
    QByteArray body(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The pattern repeats only every 251 bytes, which does not line up with power-of-two blocks,
    // so a dropped, doubled or swapped block changes the content. For example, index 9 gives 279 %
    // 251 = 28.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i * 31 % 251);
    LoopbackResponse big;
    big.body = body;
    server.route("GET", "/big", big);

    HttpRequest request = get(QStringLiteral("/big"));
    QByteArray received;
    int pieces = 0;
    request.bodySink = [&](QByteArrayView piece) {
        received.append(piece);
        ++pieces;
        // Returning true asks for more; the last part of this test returns false to stop the
        // exchange.
        return true;
    };
    const auto streamed = sendAndWait(client, request);
    ASSERT_TRUE(streamed.has_value()) << streamed.error().message.toStdString();
    EXPECT_EQ(streamed->status, 200);
    // With a sink set, the bytes go there and are not buffered in the reply a second time.
    EXPECT_TRUE(streamed->body.isEmpty());
    EXPECT_EQ(received, body);
    // More than one call shows that the body was passed on as it came, not collected and handed
    // over at the end.
    EXPECT_GT(pieces, 1);

    // Over the cap, and a sink that gives up: both end the exchange with a failure.
    received.clear();
    // The same request is reused, so the first sink is still attached and appends to the list just
    // cleared. The cap of 1 MiB is now below the body of just over 3 MiB.
    request.maxReplyBytes = 1024 * 1024;
    const auto capped = sendAndWait(client, request);
    ASSERT_FALSE(capped.has_value());
    EXPECT_EQ(capped.error().kind, NetErrorKind::tooLarge);
    // An upper bound only: the client may refuse before the first piece or after some of them, but
    // the sink must never see more than the cap.
    EXPECT_LE(received.size(), 1024 * 1024);

    // The cap is raised above the body size again, so the sink's false is the only thing left to
    // end the exchange, and the kind must be cancelled instead of tooLarge.
    request.maxReplyBytes = 8 * 1024 * 1024;
    request.bodySink = [](QByteArrayView) { return false; };
    const auto stopped = sendAndWait(client, request);
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error().kind, NetErrorKind::cancelled);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// A streamed download must not depend on the GUI thread turning: with the test's
// thread blocked outright, the whole body still reaches the sink, on another thread.
TEST(HttpClientStreaming, AStreamedBodyArrivesWhileTheCallingThreadIsBlocked)
{
    QThread serverThread;
    // Exists only to give invokeMethod a target that lives on the server thread, so that the
    // lambdas sent to it run there.
    QObject anchor;
    anchor.moveToThread(&serverThread);
    serverThread.start();
    QByteArray body(5 * 1024 * 1024 + 3, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 % 253);
    LoopbackHttpServer* server = nullptr;
    // Whatever the outcome, the server goes on its own thread and the thread stops.
    const auto stopServer = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            &anchor, [&] { delete server; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    });
    // The blocking call makes the pointer and the route ready before the next line runs, and lets
    // the lambda use local variables by reference. It would deadlock if the anchor lived on the
    // calling thread.
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            // Created inside the lambda so that the server belongs to the thread whose event loop
            // will serve it while the test's own thread is blocked.
            server = new LoopbackHttpServer;
            if (!server->listen())
                return;
            LoopbackResponse big;
            big.body = body;
            server->route("GET", "/big", big);
        },
        Qt::BlockingQueuedConnection);
    ASSERT_NE(server, nullptr);

    HttpClient client;
    HttpRequest request;
    request.url = server->url(QStringLiteral("/big"));
    QByteArray received;
    // Atomic because the sink may write it from another thread while this one waits.
    std::atomic<bool> offTheCallingThread{true};
    QSemaphore allThere;
    QThread* const caller = QThread::currentThread();
    request.bodySink = [&](QByteArrayView piece) {
        if (QThread::currentThread() == caller)
            offTheCallingThread = false;
        received.append(piece);
        // Released once, when the last byte is in. Passing through the semaphore also orders the
        // appends to received before this thread reads it.
        if (received.size() == body.size())
            allThere.release();
        return true;
    };
    std::optional<HttpResult> result;
    QEventLoop loop;
    // The event loop object doubles as the request's context, so one object both receives the
    // completion and is stopped by it.
    client.send(request, &loop, [&](const HttpResult& r) {
        result = r;
        loop.quit();
    });
    // No event loop turns here until every byte is in (the guard only ends a broken run).
    const bool arrived = allThere.tryAcquire(1, 60'000);
    // The completion still needs this thread's event loop to turn. The test for an existing result
    // matters because a quit() issued before exec() has no effect, and the loop would then sit
    // until the timer fires.
    if (arrived && !result) {
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(offTheCallingThread);
    // There are two layers to check: the optional says whether the completion ran at all, and the
    // HttpResult inside it says whether the exchange succeeded.
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->has_value()) << result->error().message.toStdString();
    EXPECT_EQ((*result)->status, 200);
    EXPECT_EQ(received, body);
    EXPECT_EQ(client.pendingCount(), 0);
}

// A streamed body behind a redirect reaches the sink whole, and only the final
// reply's bytes do.
TEST(HttpClientStreaming, AStreamedBodyFollowsARedirect)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    QByteArray body(2 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i * 13 % 249);
    LoopbackResponse big;
    big.body = body;
    server.route("GET", "/big", big);
    LoopbackResponse moved = LoopbackResponse::redirect(302, "/big");
    // Gives the redirect a body of its own. If it leaked into the sink, received would hold
    // 2,097,162 bytes instead of 2,097,157.
    moved.body = "moved";
    server.route("GET", "/moved", moved);

    HttpClient client;
    HttpRequest request;
    request.url = server.url(QStringLiteral("/moved"));
    QByteArray received;
    request.bodySink = [&](QByteArrayView piece) {
        received.append(piece);
        return true;
    };
    const auto streamed = test::sendAndWait(client, request);
    ASSERT_TRUE(streamed.has_value()) << streamed.error().message.toStdString();
    EXPECT_EQ(streamed->status, 200);
    // The reply reports the address that finally answered, not the one requested.
    EXPECT_EQ(streamed->url, server.url(QStringLiteral("/big")));
    EXPECT_EQ(received.size(), body.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both arrays of about two
    // megabytes.
    EXPECT_TRUE(received == body);
}

// Cancelled by its context while bytes are still coming: the sink stops being fed,
// the completion never runs, and nothing is left pending.
TEST(HttpClientStreaming, AStreamedDownloadEndsWithItsContext)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    LoopbackResponse drip;
    // 64 pieces of 1 KiB, 20 ms apart, take more than a second, so the download is still under way
    // when its first piece is seen.
    drip.body = QByteArray(64 * 1024, 'x');
    drip.dripBytes = 1024;
    drip.dripIntervalMs = 20;
    server.route("GET", "/drip", drip);
    LoopbackResponse quick = LoopbackResponse::json(200, "{}");
    quick.delayMs = 100;
    server.route("GET", "/quick", quick);

    HttpClient client;
    HttpRequest request;
    request.url = server.url(QStringLiteral("/drip"));
    std::atomic<bool> firstPiece{false};
    request.bodySink = [&](QByteArrayView) {
        firstPiece = true;
        return true;
    };
    bool called = false;
    // Held by a unique_ptr so that the test can destroy the context at a chosen moment, in the
    // middle of the download.
    auto context = std::make_unique<QObject>();
    client.send(request, context.get(), [&](const HttpResult&) { called = true; });
    EXPECT_EQ(client.pendingCount(), 1);
    // Waits by turning the event loop, which the server on this same thread needs in order to send
    // anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstPiece.load(); }, 600'000));
    context.reset();
    // No event loop turns between the reset and this check, so destroying the context must remove
    // the request at once and not through a queued call.
    EXPECT_EQ(client.pendingCount(), 0);
    HttpRequest other;
    other.url = server.url(QStringLiteral("/quick"));
    // The 100 ms exchange keeps the event loop running after the cancellation, giving a stray
    // completion the chance to show itself.
    ASSERT_TRUE(test::sendAndWait(client, other).has_value());
    EXPECT_FALSE(called);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// Two redirects in a row (an absolute address, then a relative one) end at the
// last address with its status and body alone, buffered or streamed.
TEST(HttpClientRedirects, TwoRedirectsInARowGiveTheLastRepliesBodyAlone)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    LoopbackResponse first = LoopbackResponse::redirect(301, server.url(QStringLiteral("/second")).toEncoded());
    first.body = "first hop";
    server.route("GET", "/first", first);
    // A relative target is resolved against the address that sent it, here "/second" on the same
    // server.
    LoopbackResponse second = LoopbackResponse::redirect(302, "/landing");
    second.body = "second hop";
    server.route("GET", "/second", second);
    LoopbackResponse landing;
    landing.body = "the landing page";
    server.route("GET", "/landing", landing);

    // Both modes follow the same chain, each with a new client; only the place where the body ends
    // up differs.
    for (const bool streamed : {false, true}) {
        HttpClient client;
        HttpRequest request;
        request.url = server.url(QStringLiteral("/first"));
        QByteArray received;
        if (streamed)
            request.bodySink = [&](QByteArrayView piece) {
                received.append(piece);
                return true;
            };
        const auto reply = test::sendAndWait(client, request);
        ASSERT_TRUE(reply.has_value()) << reply.error().message.toStdString();
        EXPECT_EQ(reply->status, 200) << "streamed " << streamed;
        EXPECT_EQ(reply->url, server.url(QStringLiteral("/landing"))) << "streamed " << streamed;
        // Both hops sent bodies of their own, so a leak would put "first hop" or "second hop" in
        // front of the expected text.
        EXPECT_EQ(streamed ? received : reply->body, QByteArray("the landing page")) << "streamed " << streamed;
    }
}

// A redirect repeats the request as browsers do (303, and 301/302 after a POST,
// become a GET without the body; 307 and 308 repeat method and body), and a chain
// longer than the request allows is refused.
TEST(HttpClientRedirects, MethodsAndBodiesFollowTheRedirectsStatusAndChainsAreCapped)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.setKeepsRequestBodies(true);
    // Answers with the method and body that actually arrived, so the reply shows what the client
    // made of the redirect.
    const auto echo = [](const LoopbackRequest& r) { return LoopbackResponse::json(200, r.method + ' ' + r.body); };
    server.route("GET", "/landing", echo);
    server.route("POST", "/landing", echo);
    for (const int status : {301, 302, 303, 307, 308})
        server.route("POST", "/moved-" + QByteArray::number(status), LoopbackResponse::redirect(status, "/landing"));
    struct Case {
        int status;
        QByteArray landed;
    };
    // "GET " ends in a space because the echo joins the method and an empty body. With 303 the
    // POST arrives as a GET without its body; with 307 it arrives unchanged as "POST {\"a\":1}".
    const Case cases[] = {
        {301, "GET "}, {302, "GET "}, {303, "GET "}, {307, "POST {\"a\":1}"}, {308, "POST {\"a\":1}"},
    };
    HttpClient client;
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = server.url(QStringLiteral("/moved-%1").arg(c.status));
        request.method = "POST";
        request.body = R"({"a":1})";
        request.setHeader("Content-Type", "application/json");
        const auto reply = test::sendAndWait(client, request);
        ASSERT_TRUE(reply.has_value()) << c.status << ": " << reply.error().message.toStdString();
        EXPECT_EQ(reply->body, c.landed) << c.status;
    }

    // Hops 0 to 3 each point to the next one and "/hop-4" answers, so reaching the end takes
    // exactly four redirects.
    for (int hop = 0; hop < 4; ++hop)
        server.route("GET", "/hop-" + QByteArray::number(hop),
                     LoopbackResponse::redirect(302, "/hop-" + QByteArray::number(hop + 1)));
    server.route("GET", "/hop-4", LoopbackResponse::json(200, "end"));
    // The limit counts redirects followed and is inclusive: 4 reaches the end, 3 is refused at the
    // fourth redirect, and 0 refuses the very first one instead of meaning no limit.
    for (const int allowed : {4, 3, 0}) {
        HttpRequest request;
        request.url = server.url(QStringLiteral("/hop-0"));
        request.maxRedirects = allowed;
        const auto reply = test::sendAndWait(client, request);
        if (allowed == 4) {
            ASSERT_TRUE(reply.has_value()) << reply.error().message.toStdString();
            EXPECT_EQ(reply->body, QByteArray("end"));
        } else {
            ASSERT_FALSE(reply.has_value()) << allowed;
            EXPECT_EQ(reply.error().kind, NetErrorKind::redirectRefused) << allowed;
        }
    }
}

} // namespace
} // namespace oryn
