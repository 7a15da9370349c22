#include "AI/Agent/OrynNLParser.h"
#include "AI/Agent/TimelineContext.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/EditLLMStandin.h"
#include "Tools/Standins/StandinsSmokeTest.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using oryn::CodableValue;
using oryn::LoopbackResponse;
using oryn::ParsedNLCommand;
using oryn::Timeline;
using oryn::TimelineContext;
using oryn::AIEditKinds::NaturalLanguage;
using oryn::AIEditKinds::RemoveSilentPauses;
using oryn::AIEditKinds::TrimToTargetDuration;

/// Runs the event loop until `future` is finished (a guard of a minute keeps a
/// broken test from hanging; nothing depends on that time).
template <class T>
bool settle(const QFuture<T>& future)
{
    // This guard runs on real time, apart from the fake clock that drives the parser's own limits.
    // When it expires the result is false, so callers must check it before they read the future:
    // `QFuture::result()` blocks on an unfinished one.
    QElapsedTimer guard;
    guard.start();
    while (!future.isFinished() && guard.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.isFinished();
}

/// Runs the event loop until the server has seen `count` requests.
void awaitRequests(const oryn::LoopbackHttpServer& server, qsizetype count)
{
    // Needed before a test advances the fake clock, so that the limit is seen to end a request
    // that really went out. An expired guard is not reported here; the caller's later expectations
    // have to show it.
    QElapsedTimer guard;
    guard.start();
    while (server.requests().size() < count && guard.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

/// Sets ORYN_EDIT_LLM_URL for one test and puts back what was there.
class EditLLMURL {
public:
    // The old value is captured in the initialiser list, before the body overwrites it. Instances
    // may nest: destructors run in reverse order, so an inner one gives back the outer one's URL,
    // as the tests that override the fixture's URL need.
    explicit EditLLMURL(const QString& value)
        : m_had(qEnvironmentVariableIsSet(oryn::OrynNLParser::kEnvironmentVariable))
        , m_previous(qgetenv(oryn::OrynNLParser::kEnvironmentVariable))
    {
        qputenv(oryn::OrynNLParser::kEnvironmentVariable, value.toUtf8());
    }
    ~EditLLMURL()
    {
        // `qgetenv` returns an empty array both for an unset and for an empty variable, so `m_had`
        // decides between unsetting it and writing the empty value back.
        if (m_had)
            qputenv(oryn::OrynNLParser::kEnvironmentVariable, m_previous);
        else
            qunsetenv(oryn::OrynNLParser::kEnvironmentVariable);
    }

private:
    bool m_had;
    QByteArray m_previous;
};

// Wraps `content` in a chat completion reply. The content travels as a JSON string inside the JSON
// body, so the parser has to decode twice. The extra braces make `choices` an array holding one
// object.
QByteArray completion(const std::string& content)
{
    nlohmann::json reply = {{"choices", {{{"message", {{"role", "assistant"}, {"content", content}}}}}}};
    return QByteArray::fromStdString(reply.dump());
}

// Builds clips with the ids c0, c1 and so on in storyline order, which later expectations name
// directly. Type, role and duration keep their defaults; a test that needs others sets them
// itself.
Timeline storyline(int clips, double rate = 30.0)
{
    Timeline timeline;
    timeline.frameRate = rate;
    for (int i = 0; i < clips; ++i) {
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        timeline.primaryStoryline.append(clip);
    }
    return timeline;
}

// Shares its name with the class under test, which is why the code here writes
// `oryn::OrynNLParser` in full. Members are destroyed in reverse order, so the parser goes first,
// while the client and clock it was given pointers to still exist.
class OrynNLParser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port is known only once the server listens, so the URL is set after this, through an
        // optional that starts empty.
        ASSERT_TRUE(server.listen());
        url.emplace(server.url(QString()).toString());
    }

    oryn::OrynNLParser& parser()
    {
        // Built at the first call and then kept for the whole test, so limits set through
        // `parser()` also hold for later calls, and a changed URL is met by the same instance.
        if (!m_parser)
            m_parser = std::make_unique<oryn::OrynNLParser>(&http, &clock);
        return *m_parser;
    }
    std::optional<ParsedNLCommand> parseNow(const QString& query)
    {
        // Uses the context of a null timeline. An empty return can mean a refused reply or a
        // future that never finished; the second also records a test failure.
        auto future = parser().parse(query, TimelineContext::from(nullptr));
        EXPECT_TRUE(settle(future));
        return future.isFinished() ? future.result() : std::nullopt;
    }

    oryn::LoopbackHttpServer server;
    oryn::HttpClient http;
    oryn::FakeScheduler clock;
    std::optional<EditLLMURL> url;

private:
    std::unique_ptr<oryn::OrynNLParser> m_parser;
};

TEST_F(OrynNLParser, HealthAnswersWithoutBlockingTheCaller)
{
    server.route("GET", "/health", LoopbackResponse::json(204, {}));
    auto up = parser().checkAvailable();
    EXPECT_FALSE(up.isFinished()); // the answer comes from the event loop
    ASSERT_TRUE(settle(up));
    EXPECT_TRUE(up.result());

    // Routing the same method and path again replaces the earlier reply, so one parser sees the
    // service go from up (204) to down (503).
    server.route("GET", "/health", LoopbackResponse::json(503, "{}"));
    auto down = parser().checkAvailable();
    ASSERT_TRUE(settle(down));
    EXPECT_FALSE(down.result());
}

TEST_F(OrynNLParser, NoServiceIsUnavailable)
{
    quint16 freedPort = 0;
    {
        // Listening and then closing yields a port number that was free a moment ago, so the
        // connection is refused instead of reaching some other service.
        oryn::LoopbackHttpServer gone;
        ASSERT_TRUE(gone.listen());
        freedPort = gone.port();
    }
    EditLLMURL nobody(QStringLiteral("http://127.0.0.1:%1").arg(freedPort));
    auto available = parser().checkAvailable();
    EXPECT_FALSE(available.isFinished());
    ASSERT_TRUE(settle(available));
    EXPECT_FALSE(available.result());
}

TEST_F(OrynNLParser, AStalledHealthCheckAnswersFalseAtThreeSeconds)
{
    LoopbackResponse stall;
    stall.behaviour = LoopbackResponse::Behaviour::stall;
    server.route("GET", "/health", stall);
    auto available = parser().checkAvailable();
    awaitRequests(server, 1);
    // One millisecond short of the limit. Running the event loop next gives a result that came too
    // early the chance to show itself before the check.
    clock.advance(2'999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(available.isFinished());
    clock.advance(1);
    // No event loop run comes between the advance and this check, so the future has to finish
    // within `advance` itself. The pending count then shows that no timer stays behind on the
    // clock.
    ASSERT_TRUE(available.isFinished());
    EXPECT_FALSE(available.result());
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(OrynNLParser, SendsTheModelTheCommandAndTheTimelineSummary)
{
    server.route("POST", "/v1/chat/completions",
                 LoopbackResponse::json(200, completion(R"({"intent":"score_edit","confidence":0.8})")));
    // 95 frames at 30 per second are 3.17 s, which the summary gives as ~3s. The clips keep their
    // default type, which counts as video, and have no role, hence "unassigned".
    Timeline timeline = storyline(2);
    timeline.durationFrames = 95;
    auto future = parser().parse(QStringLiteral("score my edit ✓"), TimelineContext::from(&timeline));
    ASSERT_TRUE(settle(future));
    ASSERT_TRUE(future.result());
    EXPECT_EQ(future.result()->intent, QStringLiteral("score_edit"));
    // The reply has no `friendly_summary`, so the intent's own name takes its place.
    EXPECT_EQ(future.result()->friendlySummary, QStringLiteral("score_edit"));

    ASSERT_EQ(server.requests().size(), 1);
    const oryn::LoopbackRequest& sent = server.requests().first();
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    const auto body = nlohmann::json::parse(sent.body.toStdString());
    EXPECT_EQ(body["model"], "oryn-edit-llm");
    EXPECT_EQ(body["max_tokens"], 256);
    EXPECT_DOUBLE_EQ(body["temperature"].get<double>(), 0.3);
    ASSERT_EQ(body["messages"].size(), 2u);
    EXPECT_EQ(body["messages"][0]["role"], "system");
    // `systemText()` is a view, so its length is passed along instead of relying on a terminating
    // zero. The timeline summary follows it directly in the same system message, while the user's
    // words stay in a message of their own.
    const std::string system(oryn::OrynNLParser::systemText().data(), oryn::OrynNLParser::systemText().size());
    EXPECT_EQ(body["messages"][0]["content"],
              system + "Timeline has 2 clips, duration ~3s. Audio: false, Video: true. Roles: unassigned.");
    EXPECT_EQ(body["messages"][1], nlohmann::json({{"role", "user"}, {"content", "score my edit ✓"}}));
}

TEST_F(OrynNLParser, OnlyAWellFormedReplyWithStatus200IsRead)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool read;
    };
    const std::string good = R"({"intent":"transcribe","confidence":0.9})";
    // Each refused row differs from a readable reply in one respect. The 201 row has the good
    // body, so status 200 exactly is required. The 10 MB row holds valid JSON, because trailing
    // spaces are allowed, which leaves its size as the reason for refusal. Fences and prose around
    // the JSON are not stripped.
    const Case cases[] = {
        {"200", 200, completion(good), true},
        {"201", 201, completion(good), false},
        {"500", 500, completion(good), false},
        {"empty choices", 200, R"({"choices":[]})", false},
        {"choice not an object", 200, R"({"choices":["x"]})", false},
        {"content not a string", 200, R"({"choices":[{"message":{"content":{"intent":"transcribe"}}}]})", false},
        {"no message", 200, R"({"choices":[{"text":"{}"}]})", false},
        {"fenced content", 200, completion("```json\n" + good + "\n```"), false},
        {"prose content", 200, completion("Here you go: " + good), false},
        {"a JSON array as content", 200, completion("[" + good + "]"), false},
        {"body not JSON", 200, "<html>oops</html>", false},
        {"body an array", 200, "[]", false},
        {"10 MB body", 200, completion(good + std::string(10 * 1024 * 1024, ' ')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", "/v1/chat/completions", LoopbackResponse::json(c.status, c.body));
        EXPECT_EQ(parseNow(QStringLiteral("transcribe")).has_value(), c.read);
    }
}

TEST_F(OrynNLParser, AStalledReplyGivesNothingOnceTheLimitPasses)
{
    LoopbackResponse stall;
    stall.behaviour = LoopbackResponse::Behaviour::stall;
    server.route("POST", "/v1/chat/completions", stall);
    // Shortens the parse limit alone. It must come before `parse`, and it acts on the instance
    // that the next line uses, since `parser()` returns the same one.
    parser().setLimits({.parseMs = 500});
    auto future = parser().parse(QStringLiteral("transcribe"), {});
    awaitRequests(server, 1);
    clock.advance(499);
    QCoreApplication::processEvents();
    EXPECT_FALSE(future.isFinished());
    clock.advance(1);
    ASSERT_TRUE(future.isFinished());
    EXPECT_FALSE(future.result().has_value());
}

TEST_F(OrynNLParser, BaseURLsThePolicyRefusesSendNothing)
{
    server.route("GET", "/health", LoopbackResponse::json(200, "{}"));
    // The rows cover a host that is not loopback, schemes other than http even with a loopback
    // address, text that is no URL, and an address without a scheme.
    const QString refused[] = {
        QStringLiteral("http://example.com:8105"), QStringLiteral("file:///etc/passwd"),
        QStringLiteral("ftp://127.0.0.1:8105"),    QStringLiteral("not a url at all ::"),
        QStringLiteral("//127.0.0.1:8105"),
    };
    for (const QString& base : refused) {
        SCOPED_TRACE(base.toStdString());
        EditLLMURL configured(base);
        auto available = parser().checkAvailable();
        ASSERT_TRUE(settle(available));
        EXPECT_FALSE(available.result());
        EXPECT_FALSE(parseNow(QStringLiteral("transcribe")).has_value());
        // A refused base must start no request at all, not merely fail one. The empty request list
        // after the loop adds that the fixture's server was not used in its place.
        EXPECT_EQ(http.pendingCount(), 0);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OrynNLParser, TheBaseURLIsReadAtEveryCall)
{
    server.route("GET", "/health", LoopbackResponse::json(200, "{}"));
    {
        EditLLMURL elsewhere(QStringLiteral("http://example.com"));
        auto refused = parser().checkAvailable();
        ASSERT_TRUE(settle(refused));
        EXPECT_FALSE(refused.result());
    }
    // The inner scope has ended, so the variable holds the fixture's URL again. The same parser
    // now succeeds, which it could not do had it kept the URL from its first call.
    auto here = parser().checkAvailable();
    ASSERT_TRUE(settle(here));
    EXPECT_TRUE(here.result());
    {
        // A variable that is set but empty counts as not configured, and the default address
        // applies.
        EditLLMURL empty{QString()};
        EXPECT_EQ(oryn::OrynNLParser::baseURLText(), QStringLiteral("http://127.0.0.1:8105"));
    }
}

TEST_F(OrynNLParser, TheSystemTextIsFixed)
{
    const QByteArrayView text = oryn::OrynNLParser::systemText();
    // The size is in bytes. Size, line count and hash pin the same text, so an intended change of
    // wording has to update them together. The trailing space matters, because the timeline
    // summary is appended straight after it.
    EXPECT_EQ(text.size(), 2340);
    EXPECT_EQ(text.toByteArray().count('\n'), 31); // 32 lines, no final line break
    EXPECT_TRUE(text.endsWith("Timeline context: "));
    EXPECT_EQ(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex(),
              "ea869b61be06475c00941004463538646372a0d02857289b61ba986e1abbac2f");
}

TEST_F(OrynNLParser, ReplyTextIsReadStrictly)
{
    struct Case {
        const char* text;
        std::optional<ParsedNLCommand> expected;
    };
    // Fills the aggregate by position: intent, params, confidence, summary.
    const auto command = [](const char* intent, QMap<QString, CodableValue> params, double confidence,
                            const char* summary) {
        return ParsedNLCommand{QString::fromUtf8(intent), std::move(params), confidence, QString::fromUtf8(summary)};
    };
    // Only `intent` is required, and it must be a string. The other fields fall back when absent
    // or of the wrong type: confidence to 0.5, params to an empty map, the summary to the intent.
    // So "high" as confidence gives 0.5 and the reply is still read. Markup in a summary is kept
    // as plain text, and a byte that is not valid UTF-8 refuses the whole reply.
    const Case cases[] = {
        {R"({"intent":"resequence","params":{"a":1},"confidence":0.7,"friendly_summary":"Reorders."})",
         command("resequence", {{QStringLiteral("a"), CodableValue(qint64(1))}}, 0.7, "Reorders.")},
        {R"({"intent":"resequence"})", command("resequence", {}, 0.5, "resequence")},
        {R"({"intent":"resequence","confidence":"high","params":[1],"friendly_summary":7})",
         command("resequence", {}, 0.5, "resequence")},
        {R"({"intent":"x","friendly_summary":"<b>bold</b>"})", command("x", {}, 0.5, "<b>bold</b>")},
        {"{}", std::nullopt},
        {"[]", std::nullopt},
        {R"({"intent":3})", std::nullopt},
        {R"({"params":{}})", std::nullopt},
        {"```json\n{\"intent\":\"resequence\"}\n```", std::nullopt},
        {"", std::nullopt},
        {"{\"intent\":\"a\xff\"}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsedNLCommand::fromReply(QByteArrayView(c.text)), c.expected);
    }
}

std::optional<oryn::AIEditType> convert(const char* reply, const Timeline& timeline)
{
    const auto command = ParsedNLCommand::fromReply(QByteArrayView(reply));
    // `EXPECT` rather than `ASSERT`, because a fatal assertion can't be used in a function that
    // returns a value. Empty therefore means either an unreadable reply, which also fails the
    // test, or a command with no matching edit.
    EXPECT_TRUE(command.has_value()) << reply;
    return command ? command->toEditType(timeline) : std::nullopt;
}

TEST_F(OrynNLParser, DurationsAndSilencesConvertAtTheTimelineRate)
{
    struct Case {
        const char* reply;
        double rate;
        oryn::AIEditType::Payload expected;
    };
    // Seconds become frames at the timeline's rate: 45 s at 30 is 1350, and 12.99 s at 29.97 is
    // 389.3, so 389. A missing duration means 60 s, and a rate of 0 counts as 30, which gives
    // 1800. Numbers in strings are not converted. A silence length must be a whole number, so 45.0
    // passes while 12.5 gives the default. The 1e300 rows need the range check to come before any
    // conversion to an integer.
    const Case cases[] = {
        {R"({"intent":"trim_duration","params":{"target_seconds":45},"confidence":0.9})", 30,
         TrimToTargetDuration{1350}},
        {R"({"intent":"trim_duration","confidence":0.9})", 25, TrimToTargetDuration{1500}},
        {R"({"intent":"trim_duration","confidence":0.9})", 0, TrimToTargetDuration{1800}},
        {R"({"intent":"trim_duration","params":{"target_seconds":12.99}})", 29.97, TrimToTargetDuration{389}},
        // Out of 1 s … 24 h: the default minute.
        {R"({"intent":"trim_duration","params":{"target_seconds":1e300}})", 30, TrimToTargetDuration{1800}},
        {R"({"intent":"trim_duration","params":{"target_seconds":-5}})", 30, TrimToTargetDuration{1800}},
        {R"({"intent":"trim_duration","params":{"target_seconds":0.5}})", 30, TrimToTargetDuration{1800}},
        {R"({"intent":"trim_duration","params":{"target_seconds":"45"}})", 30, TrimToTargetDuration{1800}},
        {R"({"intent":"trim_duration","params":{"target_seconds":86400}})", 30, TrimToTargetDuration{2592000}},
        {R"({"intent":"remove_silences","params":{"min_silence_frames":45}})", 30, RemoveSilentPauses{45}},
        {R"({"intent":"silence_cleanup","params":{"min_silence_frames":45.0}})", 30, RemoveSilentPauses{45}},
        {R"({"intent":"remove_silences","params":{"min_silence_frames":12.5}})", 30, RemoveSilentPauses{30}},
        {R"({"intent":"remove_silences","params":{"min_silence_frames":"12"}})", 30, RemoveSilentPauses{30}},
        // Out of 1 frame … 10 minutes: the default 30 frames.
        {R"({"intent":"remove_silences","params":{"min_silence_frames":0}})", 30, RemoveSilentPauses{30}},
        {R"({"intent":"remove_silences","params":{"min_silence_frames":-4}})", 30, RemoveSilentPauses{30}},
        {R"({"intent":"remove_silences","params":{"min_silence_frames":18001}})", 30, RemoveSilentPauses{30}},
        {R"({"intent":"remove_silences","params":{"min_silence_frames":18000}})", 30, RemoveSilentPauses{18000}},
        {R"({"intent":"remove_silences","params":{"min_silence_frames":1e300}})", 30, RemoveSilentPauses{30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Timeline timeline;
        timeline.frameRate = c.rate;
        const auto type = convert(c.reply, timeline);
        ASSERT_TRUE(type.has_value());
        EXPECT_EQ(type->payload, c.expected);
    }
}

TEST_F(OrynNLParser, ClipEditsTakeTheStorylineInOrder)
{
    const Timeline eight = storyline(8);
    // Reframing takes at most the first five clips, so eight give c0 to c4. The subject type is
    // matched with its case: "Face" is not recognised and becomes automatic, while "body" below is
    // taken as it is.
    const auto reframe = convert(R"({"intent":"subject_reframe","params":{"subject_type":"Face"}})", eight);
    ASSERT_TRUE(reframe);
    const auto* smart = reframe->as<oryn::AIEditKinds::SmartReframe>();
    ASSERT_TRUE(smart);
    EXPECT_EQ(smart->clipIDs, (QList<QString>{"c0", "c1", "c2", "c3", "c4"}));
    EXPECT_EQ(smart->subjectType, oryn::ReframeSubjectType::automatic);
    EXPECT_EQ(
        convert(R"({"intent":"subject_reframe","params":{"subject_type":"body"}})", storyline(2))->payload,
        (oryn::AIEditType::Payload{oryn::AIEditKinds::SmartReframe{{"c0", "c1"}, oryn::ReframeSubjectType::body}}));

    // The first clip stands alone and the rest form the list to match. One clip leaves that list
    // empty and still gives an edit; with no clip there is no first one, so the result is empty.
    EXPECT_EQ(convert(R"({"intent":"color_match"})", storyline(3))->payload,
              (oryn::AIEditType::Payload{oryn::AIEditKinds::ColorMatch{"c0", {"c1", "c2"}}}));
    EXPECT_EQ(convert(R"({"intent":"color_match"})", storyline(1))->payload,
              (oryn::AIEditType::Payload{oryn::AIEditKinds::ColorMatch{"c0", {}}}));
    EXPECT_FALSE(convert(R"({"intent":"color_match"})", storyline(0)));
    EXPECT_EQ(convert(R"({"intent":"resequence"})", storyline(3))->payload,
              (oryn::AIEditType::Payload{oryn::AIEditKinds::Resequence{{"c0", "c1", "c2"}}}));
}

TEST_F(OrynNLParser, RouterIntentsBecomeTheirPhrases)
{
    // Each intent maps to a fixed phrase, and free text from the reply does not reach it:
    // `creator_name` has no effect, and a `caption_style` that isn't exactly "phrase" gives the
    // word style.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"intent":"edit_like_clean_tech","params":{"creator_name":"Tech"}})", "edit like clean tech review"},
        {R"({"intent":"edit_like_kinetic_vlog"})", "edit like kinetic urban vlog"},
        {R"({"intent":"edit_like_high_energy"})", "edit like high-energy challenge"},
        {R"({"intent":"show_creator_library"})", "show creator library"},
        {R"({"intent":"clear_creator_style"})", "clear style"},
        {R"({"intent":"score_edit"})", "score my edit"},
        {R"({"intent":"generate_chapters"})", "generate chapters"},
        {R"({"intent":"add_title_card"})", "add title card"},
        {R"({"intent":"pacing_check"})", "check pacing"},
        {R"({"intent":"beat_sync"})", "sync to beat"},
        {R"({"intent":"transcribe"})", "transcribe"},
        {R"({"intent":"generate_captions"})", "generate captions word style"},
        {R"({"intent":"generate_captions","params":{"caption_style":"phrase"}})", "generate captions phrase style"},
        {R"({"intent":"generate_captions","params":{"caption_style":"x; phase4 all_features"}})",
         "generate captions word style"},
        {R"({"intent":"b_roll"})", "suggest b roll"},
        {R"({"intent":"j_cut"})", "j cut selected clip 15 frames"},
        {R"({"intent":"l_cut"})", "l cut selected clip 15 frames"},
        {R"({"intent":"match_frame"})", "match frame"},
        {R"({"intent":"reveal_in_browser"})", "reveal in browser"},
        {R"({"intent":"append_to_timeline"})", "append to timeline"},
        {R"({"intent":"create_audition"})", "create audition"},
    };
    for (const auto& [reply, phrase] : cases) {
        SCOPED_TRACE(reply);
        const auto type = convert(reply, storyline(1));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->payload, (oryn::AIEditType::Payload{NaturalLanguage{QString::fromUtf8(phrase)}}));
    }
    // Intents are matched with their case, and a confidence below 0.4 gives no edit. The check
    // after the loop shows that 0.4 itself is enough, so 0.39 and 0.4 mark the two sides of the
    // limit.
    for (const char* nothing :
         {R"({"intent":"unknown"})", R"({"intent":"REMOVE_SILENCES"})", R"({"intent":"Transcribe"})",
          R"({"intent":"transcribe","confidence":0.39})", R"({"intent":"transcribe","confidence":-1})"}) {
        SCOPED_TRACE(nothing);
        EXPECT_FALSE(convert(nothing, storyline(1)));
    }
    EXPECT_TRUE(convert(R"({"intent":"transcribe","confidence":0.4})", storyline(1)));
}

TEST_F(OrynNLParser, TimelineContextSummarisesTheClips)
{
    // No timeline reads "Roles: none", whereas a timeline without clips reads "Roles: unassigned",
    // so the two cases stay apart in the text sent to the model.
    EXPECT_EQ(TimelineContext::from(nullptr).description(),
              QStringLiteral("Timeline has 0 clips, duration ~0s. Audio: false, Video: false. Roles: none."));
    Timeline empty;
    empty.primaryStoryline.clear();
    EXPECT_EQ(TimelineContext::from(&empty).description(),
              QStringLiteral("Timeline has 0 clips, duration ~0s. Audio: false, Video: false. Roles: unassigned."));

    // With a rate of 0 the duration is worked out at 30: 359 / 30 is 11.97 s. The summary cuts
    // this to ~11s instead of rounding up.
    Timeline timeline = storyline(0, 0);
    timeline.durationFrames = 359;
    for (const char* role : {"dialogue", "dialogue", "broll"}) {
        oryn::Clip clip;
        clip.type = oryn::NLEClipType::audio;
        clip.editDetails().semanticRole = QString::fromUtf8(role);
        timeline.primaryStoryline.append(clip);
    }
    oryn::Clip connected;
    connected.type = oryn::NLEClipType::title;
    timeline.connectedClips.append(connected);
    const TimelineContext context = TimelineContext::from(&timeline);
    // Three storyline clips and one connected clip. The connected title counts here but sets
    // neither the audio nor the video flag, and having no role it adds nothing to the breakdown.
    EXPECT_EQ(context.clipCount, 4);
    EXPECT_TRUE(context.hasAudio);
    EXPECT_FALSE(context.hasVideo);
    EXPECT_DOUBLE_EQ(context.durationSeconds, 359.0 / 30.0);
    // Split and searched entry by entry, so the test does not depend on the order in which roles
    // are listed.
    const QStringList roles = context.roleBreakdown.split(QStringLiteral(", "));
    EXPECT_EQ(roles.size(), 2);
    // Roles are the project's text: quoted as data.
    EXPECT_TRUE(roles.contains(QStringLiteral("\"dialogue\"×2")));
    EXPECT_TRUE(roles.contains(QStringLiteral("\"broll\"×1")));
    EXPECT_TRUE(context.description().startsWith(QStringLiteral("Timeline has 4 clips, duration ~11s.")));

    TimelineContext odd;
    // A duration far beyond any integer type must still give a readable summary, and is written as
    // 0.
    odd.durationSeconds = 1e300;
    EXPECT_TRUE(odd.description().contains(QStringLiteral("duration ~0s")));
}

// ---- against the stand-in of the service

class EditLLMStandinTest : public OrynNLParser {
protected:
    void start(oryn::EditLLMStandinOptions options = {})
    {
        standin = std::make_unique<oryn::EditLLMStandin>(server, std::move(options));
    }
    std::unique_ptr<oryn::EditLLMStandin> standin;
};

TEST_F(EditLLMStandinTest, ReadsCommandsIntoIntentsTheSameWayEveryTime)
{
    start();
    auto available = parser().checkAvailable();
    ASSERT_TRUE(settle(available));
    EXPECT_TRUE(available.result());

    const std::pair<const char*, const char*> cases[] = {
        {"Remove silent pauses", "remove_silences"},
        {"trim this to 45 seconds", "trim_duration"},
        {"reframe on the face", "subject_reframe"},
        {"add phrase captions", "generate_captions"},
        {"edit like a clean tech review", "edit_like_clean_tech"},
        {"match frame", "match_frame"},
        {"please do something nice", "unknown"},
    };
    for (const auto& [text, intent] : cases) {
        SCOPED_TRACE(text);
        const auto first = parseNow(QString::fromUtf8(text));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->intent, QString::fromUtf8(intent));
        // Compares the whole command, including params, confidence and summary, not just the
        // intent.
        EXPECT_EQ(parseNow(QString::fromUtf8(text)), first);
    }
    const auto trim = parseNow(QStringLiteral("trim this to 45 seconds"));
    EXPECT_EQ(trim->toEditType(storyline(1))->payload, (oryn::AIEditType::Payload{TrimToTargetDuration{1350}}));
    // An unrecognised request still parses, with the intent "unknown"; it is the conversion that
    // yields nothing.
    EXPECT_FALSE(parseNow(QStringLiteral("please do something nice"))->toEditType(storyline(1)));
}

TEST_F(EditLLMStandinTest, FaultTagsGiveNothingButWhatTheyKeep)
{
    start();
    for (const char* tagged : {"#status:500 transcribe", "#status:201 transcribe", "#fenced transcribe",
                               "#prose transcribe", "#empty-choices transcribe", "#huge transcribe"}) {
        SCOPED_TRACE(tagged);
        EXPECT_FALSE(parseNow(QString::fromUtf8(tagged)).has_value());
    }
    const auto unsure = parseNow(QStringLiteral("#no-confidence transcribe"));
    ASSERT_TRUE(unsure);
    // The reply arrives without a confidence and is still read, with the default of 0.5. That is
    // above the 0.4 needed for conversion.
    EXPECT_EQ(unsure->confidence, 0.5);
    EXPECT_EQ(unsure->intent, QStringLiteral("transcribe"));
}

TEST_F(EditLLMStandinTest, ASlowOrStalledServiceIsGivenUpOnTheClock)
{
    // The reply is delayed far past the parser's default limit of 10 s, so the limit is what ends
    // the call: still open at 9,999 ms, finished at 10,000.
    start({.healthStatus = 204, .replyDelayMs = 120'000, .fault = {}});
    auto slow = parser().parse(QStringLiteral("transcribe"), {});
    awaitRequests(server, 1);
    clock.advance(9'999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(slow.isFinished());
    clock.advance(1);
    ASSERT_TRUE(slow.isFinished());
    EXPECT_FALSE(slow.result().has_value());

    auto stalled = parser().parse(QStringLiteral("#stall transcribe"), {});
    // The server's count runs from the start of the test, so the slow request above is number one
    // and this is number two.
    awaitRequests(server, 2);
    clock.advance(10'000);
    ASSERT_TRUE(stalled.isFinished());
    EXPECT_FALSE(stalled.result().has_value());
}

TEST_F(EditLLMStandinTest, ADownServiceSaysSoAtItsHealthCheck)
{
    // The fault given here applies without a tag in the query, so the plain "transcribe" below
    // gets a prose reply and is refused.
    start({.healthStatus = 503, .replyDelayMs = 0, .fault = QStringLiteral("#prose")});
    auto available = parser().checkAvailable();
    ASSERT_TRUE(settle(available));
    EXPECT_FALSE(available.result());
    EXPECT_FALSE(parseNow(QStringLiteral("transcribe")).has_value());
}

TEST(EditLLMStandin, SmokeTestPasses)
{
    const QStringList lines = oryn::runEditLLMStandinSmokeTest();
    // On failure the message shows the full smoke test output, since the missing line alone would
    // not say what went wrong.
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS edit-llm-health"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS edit-llm-parse"))) << lines.join(u'\n').toStdString();
}

// One round trip against the stand-ins program, as a developer runs it.
TEST(EditLLMStandin, ProgramRoundTrip)
{
    const QString program = oryn::test::buildDir() + QStringLiteral("/../src/oryn-standins");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "oryn-standins is not built in this tree";
    QProcess process;
    // Port 0 lets the system choose a free port, so the real address has to be read from the
    // program's output.
    process.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(process.waitForStarted());
    QString base;
    QElapsedTimer guard;
    guard.start();
    while (base.isEmpty() && guard.elapsed() < 600'000 && process.state() == QProcess::Running) {
        // A failed wait goes back to the loop condition, which ends the search if the program has
        // exited. Data may also arrive as part of a line; the inner loop takes complete lines only
        // and leaves the rest for the next round.
        if (!process.canReadLine() && !process.waitForReadyRead(600'000))
            continue;
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            // The prefix with its space is 9 characters long, so `mid(9)` leaves just the URL.
            if (line.startsWith(QLatin1String("edit-llm ")))
                base = line.mid(9);
        }
    }
    ASSERT_FALSE(base.isEmpty());
    EXPECT_TRUE(base.startsWith(QLatin1String("http://127.0.0.1:")));
    EditLLMURL url(base);
    oryn::HttpClient http;
    // No fake clock is passed here, because the service is a separate process that runs in real
    // time.
    oryn::OrynNLParser parser(&http);
    auto available = parser.checkAvailable();
    // The order matters: `result()` is reached only if the future has finished, since it would
    // otherwise block the test.
    EXPECT_TRUE(settle(available) && available.result());
    auto parsed = parser.parse(QStringLiteral("Remove silent pauses longer than 20 frames"), {});
    ASSERT_TRUE(settle(parsed));
    ASSERT_TRUE(parsed.result());
    // 20 differs from the default of 30 frames, so this shows that the number in the sentence made
    // it through the service and the conversion.
    EXPECT_EQ(parsed.result()->toEditType(storyline(1))->payload, (oryn::AIEditType::Payload{RemoveSilentPauses{20}}));
    // Asks the program to exit first and kills it only if it does not; the last wait lets the
    // process end before `QProcess` is destroyed.
    process.terminate();
    if (!process.waitForFinished(600'000))
        process.kill();
    process.waitForFinished();
}

} // namespace
