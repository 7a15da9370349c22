/*
 * Runs the media generation client against a real HTTP server on the loopback interface and checks
 * what it sends, what it accepts and what it remembers. The fixture owns the server, the HTTP
 * client and a scheduler whose time moves just when a test advances it; make() builds a client on
 * them and await() turns a callback into a return value. Answers come from routes set in the test
 * or from MediaGenerationStandin, and a route set later takes the place of an earlier one for the
 * same method and path. Network traffic runs in real time, while the pause before a retry waits
 * for the fake clock.
 */
#include "AI/Director/MediaGenerationClient.h"
#include "Core/Models/MediaGeneration/MediaVoiceoverRequest.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/MediaGenerationStandin.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using JobResult = oryn::MediaGenerationClient::JobResult;

MusicGenerationRequest musicRequest(const QString& prompt = QStringLiteral("calm piano"))
{
    return {
        QStringLiteral("calm"), QStringLiteral("electronic"), {}, 5, 120, 0.5, prompt, QStringLiteral("wav"), 48000};
}

// The id and status are put into the JSON as they are, without escaping, so they must not hold
// quotes or backslashes.
QByteArray jobJSON(const QString& id, const QString& status = QStringLiteral("queued"))
{
    return QStringLiteral(R"({"id":"%1","status":"%2","progressPercent":0})").arg(id, status).toUtf8();
}

// The log lines of the client's category, for the retry check.
QStringList g_logLines;
// Messages of other categories are dropped, not passed on, while this handler is installed. The
// category pointer may be null, so it is tested before it is compared.
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "oryn.MediaGenerationClient")
        g_logLines << message;
}

// The fixture has the same name as the class under test and hides it in this namespace, which is
// why the class is written with oryn:: in front wherever it is meant.
class MediaGenerationClient : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so no test talks to a server
    // that is not listening.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // An empty base stands for the fixture's own server; any other text reaches the client
    // unchanged, which the test of bad addresses relies on. Tests hold the result in a local
    // variable, so the client is gone before the HTTP client and the clock it was built on.
    std::unique_ptr<oryn::MediaGenerationClient> make(const QString& token = {}, QString base = {})
    {
        if (base.isEmpty())
            base = server.url(QStringLiteral("/media-gen")).toString();
        return std::make_unique<oryn::MediaGenerationClient>(http, clock, base, token);
    }

    // Start is called with the callback to hand to the client, so one helper serves calls with
    // different arguments.
    template <class Start>
    JobResult await(Start start)
    {
        std::optional<JobResult> result;
        QEventLoop loop;
        start([&](const JobResult& r) {
            result = r;
            loop.quit();
        });
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit); // a guard against a hang only
        // The client may answer before start returns, as it can for a bad address. quit() has no
        // effect on a loop that is not running yet, so entering it after such an answer would sit
        // there until the guard fires.
        if (!result)
            loop.exec();
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one. The caller then gets an error result instead of an empty
        // optional.
        EXPECT_TRUE(result.has_value());
        return result.value_or(std::unexpected(MediaGenError::transport(QStringLiteral("no answer"))));
    }

    LoopbackHttpServer server;
    HttpClient http;
    FakeScheduler clock;
};

TEST_F(MediaGenerationClient, AcceptsMusicOnlyWithCreatedAndKeepsTheJob)
{
    MediaGenerationStandin standin(server, {.token = {}, .pollsToComplete = 2, .slowReplyMs = 0});
    auto client = make();
    const JobResult accepted = await([&](auto done) { client->generateMusic(musicRequest(), done); });
    ASSERT_TRUE(accepted.has_value()) << accepted.error().description().toStdString();
    EXPECT_EQ(accepted->status, u"queued");
    ASSERT_EQ(client->activeJobs().size(), 1);
    EXPECT_EQ(client->activeJobs().first().id, accepted->id);
    // The call has ended even though the job is still queued on the server: the flag follows the
    // requests, not the jobs.
    EXPECT_FALSE(client->isGenerating());

    // A 200 with a valid job is still a refusal.
    server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(200, jobJSON(QStringLiteral("j2"))));
    server.route("POST", "/media-gen/voiceover/synthesize", LoopbackResponse::json(200, jobJSON(QStringLiteral("j3"))));
    const JobResult refused = await([&](auto done) { client->generateMusic(musicRequest(), done); });
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().description(), u"Music generation failed");
    MediaVoiceoverRequest voice{QStringLiteral("Hello"),
                                QStringLiteral("narrator_warm"),
                                QStringLiteral("en-IN"),
                                1,
                                0,
                                0.5,
                                std::nullopt,
                                QStringLiteral("wav"),
                                48000};
    const JobResult voiceRefused = await([&](auto done) { client->synthesizeVoiceover(voice, done); });
    ASSERT_FALSE(voiceRefused.has_value());
    EXPECT_EQ(voiceRefused.error().description(), u"Voiceover synthesis failed");
    // Neither j2 nor j3 may enter the list, and a refusal has to end the generating state just as
    // a success does.
    EXPECT_EQ(client->activeJobs().size(), 1);
    EXPECT_FALSE(client->isGenerating());
}

TEST_F(MediaGenerationClient, TakesASoundEffectJobWhateverTheStatusButNotHtml)
{
    auto client = make();
    const SFXGenerationRequest sfx{QStringLiteral("transition_whoosh"), 1.5, 0.5, QStringLiteral("wav")};
    // The opposite rule to music and voice-over: the body decides here, and a 500 that carries a
    // valid job counts as success. The job goes to the caller but is not added to activeJobs().
    server.route("POST", "/media-gen/sfx/generate", LoopbackResponse::json(500, jobJSON(QStringLiteral("s1"))));
    const JobResult taken = await([&](auto done) { client->generateSFX(sfx, done); });
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->id, u"s1");
    EXPECT_TRUE(client->activeJobs().isEmpty());

    LoopbackResponse html;
    html.status = 500;
    html.headers = {{"Content-Type", "text/html"}};
    html.body = "<html><body>Internal Server Error</body></html>";
    server.route("POST", "/media-gen/sfx/generate", html);
    const JobResult broken = await([&](auto done) { client->generateSFX(sfx, done); });
    ASSERT_FALSE(broken.has_value());
    // A page that is not JSON fails in the decoder, so the error is of the decoding kind although
    // the status is 500 as before.
    EXPECT_EQ(broken.error().kind, MediaGenError::Kind::decoding);
    EXPECT_FALSE(broken.error().description().isEmpty());
}

TEST_F(MediaGenerationClient, SendsTheTokenOnlyWhenThereIsOne)
{
    MediaGenerationStandin standin(server,
                                   {.token = QStringLiteral("secret-1"), .pollsToComplete = 1, .slowReplyMs = 0});
    auto anonymous = make();
    const JobResult refused = await([&](auto done) { anonymous->generateMusic(musicRequest(), done); });
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().description(), u"Media generation needs a token (ORYN_MEDIA_GEN_TOKEN)");
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_FALSE(server.requests().last().headers.contains({"Authorization", "Bearer "}));
    // isNull tells a header that was never sent from one sent with an empty value; an empty token
    // must not produce a bare "Bearer " header.
    EXPECT_TRUE(server.requests().last().header("Authorization").isNull());

    auto signedIn = make(QStringLiteral("secret-1"));
    const JobResult accepted = await([&](auto done) { signedIn->generateMusic(musicRequest(), done); });
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(server.requests().last().header("Authorization"), "Bearer secret-1");
    // Polls carry no header of the client's.
    const JobResult polled = await([&](auto done) { signedIn->pollJob(accepted->id, done); });
    ASSERT_TRUE(polled.has_value());
    EXPECT_TRUE(server.requests().last().header("Authorization").isNull());
}

TEST_F(MediaGenerationClient, EncodesTheJobIdAsOneSegmentAndTheCategoryAsOneValue)
{
    auto client = make();
    // Sent raw, the slash in the id would open another path segment and the question mark would
    // start a query. Encoded, a/b?c stays one segment, a%2Fb%3Fc.
    server.route("GET", "/media-gen/jobs/a%2Fb%3Fc", LoopbackResponse::json(200, jobJSON(QStringLiteral("a/b?c"))));
    const JobResult polled = await([&](auto done) { client->pollJob(QStringLiteral("a/b?c"), done); });
    ASSERT_TRUE(polled.has_value()) << polled.error().description().toStdString();
    EXPECT_EQ(server.requests().last().path, "/media-gen/jobs/a%2Fb%3Fc");

    server.route("GET", "/media-gen/music/library", LoopbackResponse::json(200, R"({"tracks":[]})"));
    std::optional<bool> ok;
    QEventLoop loop;
    client->browseLibrary(QStringLiteral("rock & roll"), [&](const auto& r) {
        ok = r.has_value();
        loop.quit();
    });
    loop.exec();
    ASSERT_TRUE(ok.value_or(false));
    const QUrlQuery query(QString::fromLatin1(server.requests().last().query));
    // An unencoded ampersand would split the value in two, "rock " and " roll", and the query
    // would hold two items. Full decoding then has to give back the original text.
    EXPECT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded), u"rock & roll");
}

TEST_F(MediaGenerationClient, RetriesTheHealthCheckOnceAfterHalfASecond)
{
    auto client = make();
    int calls = 0;
    // Fails on the first call and answers properly from the second on, while the counter shows
    // when the requests really arrive.
    server.route("GET", "/media-gen/health", [&](const LoopbackRequest&) {
        return ++calls == 1 ? LoopbackResponse::json(503, "{}")
                            : LoopbackResponse::json(200, R"({"service":"s","status":"healthy","version":"1"})");
    });
    bool done = false;
    client->checkHealth([&] { done = true; });
    // A pending entry on the fake clock means the first attempt has failed and the retry is
    // scheduled. The long limit is no delay, because qWaitFor returns as soon as the condition
    // holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.pendingCount() == 1; }, 600'000));
    // One millisecond short of the pause. Events are processed afterwards so that a retry sent too
    // early could reach the server and be counted.
    clock.advance(499);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    // 499 + 1 = 500 ms completes the pause and releases the second attempt.
    clock.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 600'000));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(client->serviceHealthy());

    // A healthy-looking answer without a version does not count.
    server.route("GET", "/media-gen/health", LoopbackResponse::json(200, R"({"service":"s","status":"healthy"})"));
    done = false;
    // The clock is not advanced this time, yet the check must finish: an answer that arrives but
    // does not decode is final and is not tried again. It also has to turn the earlier healthy
    // state back to false.
    client->checkHealth([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 600'000));
    EXPECT_FALSE(client->serviceHealthy());
}

TEST_F(MediaGenerationClient, LogsOneLineAfterTwoTimedOutHealthChecks)
{
    auto client = make();
    // These limits run in real time and keep the test short, since the server never completes its
    // answer. The pause between the attempts still belongs to the fake clock.
    client->setLimits({.idleTimeoutMs = 150, .totalTimeoutMs = 200, .maxReplyBytes = 1024 * 1024});
    LoopbackResponse stall;
    stall.behaviour = LoopbackResponse::Behaviour::stall;
    server.route("GET", "/media-gen/health", stall);
    g_logLines.clear();
    const auto previous = qInstallMessageHandler(captureLog);
    bool done = false;
    client->checkHealth([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.pendingCount() == 1; }, 600'000));
    // One request so far: the retry is waiting on the clock and has not gone out.
    EXPECT_EQ(server.requests().size(), 1);
    clock.advance(500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 600'000));
    // Puts back the handler that was active before, which ends the capture ahead of the checks on
    // it.
    qInstallMessageHandler(previous);
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(client->serviceHealthy());
    // One line for both attempts, so the first failure must not write a line of its own. The check
    // covers just the start of the text and leaves the transport's wording open.
    ASSERT_EQ(g_logLines.size(), 1);
    EXPECT_TRUE(g_logLines.first().startsWith(u"Request failed after 2 attempts: "))
        << g_logLines.first().toStdString();
}

TEST_F(MediaGenerationClient, KeepsTheLibraryWhenAListingDoesNotDecode)
{
    auto client = make();
    MediaGenerationStandin standin(server, {});
    std::optional<bool> ok;
    const auto browse = [&] {
        // Without the reset, the answer of the previous call would satisfy the wait at once. The
        // return value says that an answer came, and ok says whether it was a success.
        ok.reset();
        client->browseLibrary(std::nullopt, [&](const auto& r) { ok = r.has_value(); });
        return QTest::qWaitFor([&] { return ok.has_value(); }, 600'000);
    };
    ASSERT_TRUE(browse());
    EXPECT_TRUE(*ok);
    ASSERT_EQ(client->curatedTracks().size(), 2);
    // One track without its attribution spoils the whole listing.
    server.route("GET", "/media-gen/music/library",
                 LoopbackResponse::json(200, R"({"tracks":[{"id":"t","title":"T","category":"c","mood":"m","genre":"g",
                     "durationSeconds":3,"bpm":90,"energyLevel":0.1,"license":"l","filePath":"f","tags":[]}]})"));
    ASSERT_TRUE(browse());
    EXPECT_FALSE(*ok);
    // The two tracks of the first listing survive, because the list is replaced only after the
    // whole reply has decoded.
    EXPECT_EQ(client->curatedTracks().size(), 2);
    // An empty listing is a valid answer and does clear the list, unlike the failed one before it.
    server.route("GET", "/media-gen/music/library", LoopbackResponse::json(200, R"({"tracks":[]})"));
    ASSERT_TRUE(browse());
    EXPECT_TRUE(client->curatedTracks().isEmpty());
}

TEST_F(MediaGenerationClient, APollReplacesTheEntryOfTheRequestedId)
{
    auto client = make();
    server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(201, jobJSON(QStringLiteral("m1"))));
    ASSERT_TRUE(await([&](auto done) { client->generateMusic(musicRequest(), done); }).has_value());
    // The reply carries a different id on purpose. The entry is looked up by the id that was asked
    // for, m1, and then overwritten with the whole reply, so it is called "other" from then on.
    server.route("GET", "/media-gen/jobs/m1",
                 LoopbackResponse::json(200, jobJSON(QStringLiteral("other"), QStringLiteral("generating"))));
    ASSERT_TRUE(await([&](auto done) { client->pollJob(QStringLiteral("m1"), done); }).has_value());
    ASSERT_EQ(client->activeJobs().size(), 1);
    EXPECT_EQ(client->activeJobs().first().id, u"other");
    EXPECT_EQ(client->activeJobs().first().status, u"generating");

    // A poll for an unknown id changes nothing.
    server.route("GET", "/media-gen/jobs/zzz", LoopbackResponse::json(200, jobJSON(QStringLiteral("zzz"))));
    // The caller still gets the job as a success; polling just never adds an entry.
    ASSERT_TRUE(await([&](auto done) { client->pollJob(QStringLiteral("zzz"), done); }).has_value());
    EXPECT_EQ(client->activeJobs().size(), 1);
    EXPECT_EQ(client->activeJobs().first().id, u"other");
}

TEST_F(MediaGenerationClient, StaysGeneratingUntilTheLastOverlappingCallEnds)
{
    auto client = make();
    LoopbackResponse slow = LoopbackResponse::json(201, jobJSON(QStringLiteral("slow")));
    // The delay makes the voice-over, although started first, finish after the music, so the two
    // calls overlap.
    slow.delayMs = 400;
    server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(201, jobJSON(QStringLiteral("fast"))));
    server.route("POST", "/media-gen/voiceover/synthesize", slow);
    int finished = 0;
    bool generatingAfterFirst = false;
    client->synthesizeVoiceover({QStringLiteral("Hi"), QStringLiteral("v"), QStringLiteral("en"), 1, 0, 0, std::nullopt,
                                 QStringLiteral("wav"), 48000},
                                [&](const JobResult&) { ++finished; });
    client->generateMusic(musicRequest(), [&](const JobResult&) {
        ++finished;
        // Read inside the callback of the faster call, while the voice-over is still under way. A
        // plain flag cleared by whichever call ends first would already be false here.
        generatingAfterFirst = client->isGenerating();
    });
    // The state has to be set as soon as a call is made, before any event is processed.
    EXPECT_TRUE(client->isGenerating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 600'000));
    EXPECT_TRUE(generatingAfterFirst);
    EXPECT_FALSE(client->isGenerating());
    EXPECT_EQ(client->activeJobs().size(), 2);
}

TEST_F(MediaGenerationClient, RefusesABaseThatIsNoAddress)
{
    for (const QString& base :
         {QStringLiteral("not a url"), QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("://")}) {
        auto client = make({}, base);
        const JobResult result = await([&](auto done) { client->pollJob(QStringLiteral("x"), done); });
        ASSERT_FALSE(result.has_value()) << base.toStdString();
        EXPECT_EQ(result.error().description(), u"Invalid media generation URL");
        const JobResult music = await([&](auto done) { client->generateMusic(musicRequest(), done); });
        ASSERT_FALSE(music.has_value());
        EXPECT_EQ(music.error().description(), u"Invalid media generation URL");
        // A call refused before anything is sent must not leave the generating state switched on.
        EXPECT_FALSE(client->isGenerating());
    }
}

TEST_F(MediaGenerationClient, ReadsTheWireRecordsStrictly)
{
    struct Case {
        const char* json;
        bool decodes;
    };
    // An optional field may be null and unknown keys are ignored, but a required field has to be
    // present with the right type: a number in quotes is no number, and null is no string. The
    // progress of 1000000000000 does not fit into 32 bits and must still decode.
    const Case cases[] = {
        {R"({"id":"a","status":"queued","progressPercent":3})", true},
        {R"({"id":"a","status":"queued","progressPercent":3,"kind":null,"extra":[1]})", true},
        {R"({"id":"a","status":"queued","progressPercent":1000000000000})", true},
        {R"({"id":"a","status":"queued"})", false},
        {R"({"id":"a","status":"queued","progressPercent":"3"})", false},
        {R"({"id":7,"status":"queued","progressPercent":3})", false},
        {R"({"id":"a","status":null,"progressPercent":3})", false},
    };
    for (const Case& c : cases) {
        const auto tree = parseJson(QByteArray(c.json));
        // The text itself parses in all the cases, so a refusal below comes from the record and
        // not from the JSON syntax.
        ASSERT_TRUE(tree.has_value());
        MediaJobResponse job;
        EXPECT_EQ(bool(fromJson(*tree, job)), c.decodes) << c.json;
    }
    MediaVoiceoverRequest voice{QStringLiteral("s"),
                                QStringLiteral("v"),
                                QStringLiteral("en-IN"),
                                1,
                                0,
                                0.5,
                                std::nullopt,
                                QStringLiteral("wav"),
                                48000};
    // An unset reference recording leaves its key out instead of writing null: eight keys without
    // it, nine with it.
    EXPECT_EQ(toJson(voice).size(), 8u);
    voice.referenceAudioURL = QStringLiteral("https://example.com/ref.wav");
    EXPECT_EQ(toJson(voice).size(), 9u);
    // Even a default request writes its prompt as a string and its instruments as an array, empty
    // or not, and the duration as an integer rather than a number with a fraction.
    const Json music = toJson(MusicGenerationRequest{});
    EXPECT_TRUE(music.at("prompt").is_string());
    EXPECT_TRUE(music.at("instruments").is_array());
    EXPECT_TRUE(music.at("durationSeconds").is_number_integer());
}

} // namespace
} // namespace oryn
