// The typed-command router's last row on a session without a window: the local
// planner's draft, the language-model service (the loopback stand-in and scripted
// replies) in every state it can be in, and the agent's answer in one toast.

#include "AI/Agent/OrynNLParser.h"
#include "AI/Controls/AIConsentGate.h"
#include "AI/Provider/AILearningConsentState.h"
#include "AICommandSessionTest.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/BackgroundProgress.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/RecordedCommand.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/EditLLMStandin.h"

#include <QElapsedTimer>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// Sets the service's address for one test and puts back what was there.
class ServiceAddress {
public:
    // Both members are filled before the body overwrites the variable, so they hold the state from
    // before this object existed.
    explicit ServiceAddress(const QString& value)
        : m_had(qEnvironmentVariableIsSet(OrynNLParser::kEnvironmentVariable))
        , m_previous(qgetenv(OrynNLParser::kEnvironmentVariable))
    {
        qputenv(OrynNLParser::kEnvironmentVariable, value.toUtf8());
    }
    ~ServiceAddress()
    {
        // An unset variable and one set to nothing both read back as empty bytes, so the separate
        // flag decides between writing the old value back and removing the variable.
        if (m_had)
            qputenv(OrynNLParser::kEnvironmentVariable, m_previous);
        else
            qunsetenv(OrynNLParser::kEnvironmentVariable);
    }

private:
    bool m_had;
    QByteArray m_previous;
};

// The reading travels as a string inside the outer reply: `content` is dumped to text first, then
// the envelope around it is dumped again. A reader has to parse twice, once for the envelope and
// once for the message's content.
LoopbackResponse completion(const nlohmann::json& content)
{
    const nlohmann::json reply = {{"choices", {{{"message", {{"role", "assistant"}, {"content", content.dump()}}}}}}};
    return LoopbackResponse::json(200, QByteArray::fromStdString(reply.dump()));
}

class AICommandFreeTextTest : public test::AICommandSessionTest {
protected:
    LoopbackHttpServer server;
    HttpClient http;
    // Holds pointers to `http` and to the inherited `scheduler`, so `http` has to stay declared
    // above it: members are built in order and destroyed in reverse.
    OrynNLParser parser{&http, &scheduler};
    // Optional because the address is known only once the server listens in the constructor body.
    // As the last member it is destroyed first, which puts the environment back before the parser,
    // client and server go.
    std::optional<ServiceAddress> address;

    AICommandFreeTextTest()
    {
        // Listening comes before `url()` is read, since the next line publishes that address to
        // the parser through the environment.
        EXPECT_TRUE(server.listen());
        address.emplace(server.url(QString()).toString());
        router.freeTextTask().setParser(&parser);
    }

    /// Three storyline clips of two seconds at 25 fps.
    void openTimeline()
    {
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.name = u"Timeline 1"_s;
        timeline.frameRate = 25;
        for (int i = 0; i < 3; ++i) {
            Clip c;
            c.id = QStringLiteral("c%1").arg(i);
            c.name = c.id.toUpper();
            c.type = NLEClipType::video;
            // The clips lie end to end, starting at frames 0, 50 and 100, so the storyline ends at
            // frame 150, the duration set below.
            c.timelineStartFrame = 50 * i;
            c.durationFrames = 50;
            c.sourceOutFrame = 50;
            timeline.primaryStoryline.append(c);
        }
        timeline.durationFrames = 150;
        Project project;
        project.id = u"p1"_s;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
    }

    // Answers the health check alone. A test that wants a reading has to route the completions
    // path as well.
    void healthy() { server.route("GET", "/health", LoopbackResponse{.status = 204}); }

    /// Runs `command` and waits for its toast.
    AIEditResult run(const QString& command)
    {
        // The spy is attached before the command goes in, so a toast sent during the call itself
        // is counted too.
        QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);
        EXPECT_EQ(router.handleAICommand(command), AICommandRouter::kFreeTextRow);
        EXPECT_TRUE(waitForCount(toast, 1)) << command.left(40).toStdString();
        EXPECT_EQ(toast.count(), 1) << "one toast per command";
        // With no toast this returns an empty result, so the caller's expectations fail in the
        // ordinary way instead of reading an empty optional.
        return store().analysis().lastAIResult().value_or(AIEditResult{});
    }
};

TEST_F(AICommandFreeTextTest, APlanOfSeveralEditsBecomesADraftAndNothingIsApplied)
{
    openTimeline();
    store().setSelectedClipIDs({u"c0"_s, u"c1"_s});
    // The inspector is hidden first, so finding it open on the AI tab afterwards can only come
    // from the command.
    session->updateWindowState([](EditorWindowState& w) { w.showInspector = false; });
    const Timeline before = *store().currentTimeline();
    const qsizetype steps = store().undoStack().size();
    const AIEditResult result = run(u"Give it a warmer look"_s);
    // Asserted rather than expected, because the next line dereferences the draft.
    ASSERT_TRUE(store().analysis().pendingAIDraft());
    EXPECT_EQ(store().analysis().pendingAIDraft()->operations.size(), 2);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, u"Give it a warmer look"_s);
    EXPECT_EQ(result.message, u"AI draft ready \u2014 2 operations proposed."_s);
    EXPECT_TRUE(session->windowState().showInspector);
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::ai);
    // The timeline and the undo stack are compared separately: an edit applied and then taken
    // back, or an empty undo step, would slip past one of the two checks.
    EXPECT_EQ(*store().currentTimeline(), before);
    EXPECT_EQ(store().undoStack().size(), steps);
    EXPECT_FALSE(session->progress().analysisRunning());
    EXPECT_TRUE(server.requests().isEmpty()) << "the service is not asked about a planned draft";
}

TEST_F(AICommandFreeTextTest, AServiceThatIsDownOrUnreachableLeavesTheTextToTheAgent)
{
    openTimeline();
    server.route("GET", "/health", LoopbackResponse{.status = 503});
    AIEditResult result = run(u"make it pop"_s);
    EXPECT_EQ(result.appliedCommandName, u"make it pop"_s) << "the intent is named as typed";
    EXPECT_FALSE(session->progress().analysisRunning());
    // Health requests may be in the list; only a completions request fails the test.
    for (const LoopbackRequest& r : server.requests())
        EXPECT_NE(r.path, "/v1/chat/completions") << "no reading is asked of a service that is down";

    // `emplace` destroys the old `ServiceAddress` before building the new one. The original value
    // is therefore restored and then saved again, and the loopback address is not what the fixture
    // puts back at the end.
    address.emplace(u"http://127.0.0.1:1"_s);
    result = run(u"make it pop again"_s);
    EXPECT_EQ(result.appliedCommandName, u"make it pop again"_s);
}

TEST_F(AICommandFreeTextTest, ReadingsBelowTheConfidenceFloorFallBackToTheTypedText)
{
    openTimeline();
    healthy();
    double confidence = 0.39;
    // The handler captures `confidence` by reference, so the same route gives the second run a
    // different reply once the variable changes.
    server.route("POST", "/v1/chat/completions", [&](const LoopbackRequest&) {
        return completion({{"intent", "trim_duration"},
                           {"params", {{"target_seconds", 4}}},
                           {"confidence", confidence},
                           {"friendly_summary", "Trim to 4 seconds"}});
    });
    AIEditResult result = run(u"shorten everything a bit"_s);
    EXPECT_EQ(result.appliedCommandName, u"shorten everything a bit"_s);

    // Exactly 0.4 is accepted while 0.39 was turned down, so the floor itself counts as confident
    // enough.
    confidence = 0.4;
    const Timeline before = *store().currentTimeline();
    const qsizetype steps = store().undoStack().size();
    result = run(u"shorten everything a bit"_s);
    // Named for the edit, never with the reply's own summary.
    EXPECT_EQ(result.appliedCommandName, u"Trim to Duration"_s) << result.message.toStdString();
    EXPECT_TRUE(result.success) << result.message.toStdString();
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_TRUE(store().undoStack().last()->isAIGenerated());
    // Four seconds at 25 fps are 100 frames, down from the 150 the timeline starts with.
    EXPECT_LE(store().currentTimeline()->durationFrames, 100);
    store().undo();
    EXPECT_EQ(store().currentTimeline()->primaryStoryline, before.primaryStoryline);
}

TEST_F(AICommandFreeTextTest, MalformedOrOversizedRepliesFallBackAndHostileSummariesStayOnePlainLine)
{
    openTimeline();
    EditLLMStandin standin(server);
    // The tag is part of the typed text, so the fallback has to name the command with the tag
    // still in it.
    for (const char* tagged : {"#prose make it pop", "#status:500 make it pop", "#huge make it pop"}) {
        SCOPED_TRACE(tagged);
        EXPECT_EQ(run(QString::fromUtf8(tagged)).appliedCommandName, QString::fromUtf8(tagged));
    }

    // Markup, a line break, a right-to-left override (U+202E) and 500 letters in one summary. The
    // result has to be exactly the maximum length, which shows that the text was cut and not
    // replaced by the typed fallback.
    const QString name = AIFreeTextTask::summaryName(u"<b>Trim</b>\nrm -rf\u202E" + QString(500, u'x'), u"typed"_s);
    EXPECT_EQ(name.size(), AIFreeTextTask::kMaxSummaryLength);
    EXPECT_FALSE(name.contains(u'\n'));
    EXPECT_FALSE(name.contains(QChar(0x202E)));
    // Nothing but white space counts as no summary, so the second argument is used.
    EXPECT_EQ(AIFreeTextTask::summaryName(u"  \t"_s, u"typed"_s), u"typed"_s);
    // This emoji takes two UTF-16 units, so 200 of them make 400. An odd length after the cut
    // would mean that a surrogate pair was split.
    EXPECT_EQ(AIFreeTextTask::summaryName(u"\U0001F600"_s.repeated(200), u"t"_s).size() % 2, 0)
        << "never half a character";
}

TEST_F(AICommandFreeTextTest, AStalledHealthCheckNeverHoldsTheWindowAndGivesUpAtThreeSeconds)
{
    openTimeline();
    server.route("GET", "/health", LoopbackResponse{.behaviour = LoopbackResponse::Behaviour::stall});
    QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);

    // A probe ticks every 10 ms; the worst gap between two ticks is how long the
    // window did not answer. A check that waited for the stalled service in the
    // window would hold it until giving up, three seconds; a busy machine keeps a
    // ticking window from its ticks for far less.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        worst = std::max(worst, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    probe.start();
    router.handleAICommand(u"make it pop"_s);
    // No timer can fire while the call runs, so its duration is added by hand. No tick has
    // happened yet, `last` is still 0, and the gap therefore covers everything since the clock
    // started.
    worst = std::max(worst, clock.elapsed() - last);
    // The clock is moved only after the health request has reached the server; otherwise the test
    // could time out a check that had not begun.
    while (server.requests().isEmpty() && clock.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer spell;
    spell.start();
    // Another 200 ms of real time lets the probe tick and gives a premature toast the chance to
    // show up.
    while (spell.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(toast.count(), 0) << "still waiting for the service";
    EXPECT_TRUE(session->progress().analysisRunning());
    // The three seconds pass on the test's scheduler, not on the wall clock, so giving up costs
    // the test no real wait.
    scheduler.advance(3000);
    EXPECT_TRUE(waitForCount(toast, 1));
    probe.stop();
    // Half of the three-second limit: a window held for the whole check would exceed it, while a
    // slow machine still has room.
    EXPECT_LT(worst, 1500);
    EXPECT_EQ(store().analysis().lastAIResult()->appliedCommandName, u"make it pop"_s);
    EXPECT_FALSE(session->progress().analysisRunning());
}

TEST_F(AICommandFreeTextTest, WithoutAProjectTheFirstCommandMakesOneBeforeTheAgentRuns)
{
    server.route("GET", "/health", LoopbackResponse{.status = 503});
    // `openTimeline()` is left out on purpose here, because the test needs a store without a
    // project.
    ASSERT_FALSE(store().project());
    run(u"make it pop"_s);
    ASSERT_TRUE(store().project());
    EXPECT_EQ(store().project()->name, u"Test Project"_s);
    EXPECT_EQ(store().project()->width, 1920);
    EXPECT_EQ(store().project()->height, 1080);
    EXPECT_EQ(store().project()->colorSpace, u"Rec. 709"_s);
    ASSERT_TRUE(store().currentTimeline());
    EXPECT_EQ(store().currentTimeline()->name, u"Timeline 1"_s);
    // The project made by the command runs at 30 fps, unlike the 25 of this fixture's own
    // timeline.
    EXPECT_EQ(store().currentTimeline()->frameRate, 30);
    AITimelineAgent* agent = &router.resolveAgent();
    EXPECT_EQ(&router.resolveAgent(), agent) << "one agent per window";
}

TEST_F(AICommandFreeTextTest, AHugeOrHostileCommandEndsInOneBoundedToast)
{
    openTimeline();
    server.route("GET", "/health", LoopbackResponse{.status = 503});
    // Twelve characters repeated 90,000 times give 1,080,000, followed by a null character, a bell
    // and a terminal colour sequence.
    const QString huge = u"make it pop "_s.repeated(90'000) + QChar(0) + u"\x07\x1b[31m"_s;
    const Timeline before = *store().currentTimeline();
    QString label;
    // The label is caught while the analysis runs, since `run()` returns only after the toast,
    // when the analysis is over.
    QObject::connect(&session->progress(), &BackgroundProgress::analysisChanged, [&] {
        if (session->progress().analysisRunning())
            label = session->progress().analysisLabel();
    });
    const AIEditResult result = run(huge);
    // This also proves that a label was seen at all; an empty one would pass the length check
    // below.
    EXPECT_TRUE(label.startsWith(u"make it pop"_s));
    EXPECT_LE(label.size(), AIFreeTextTask::kMaxSummaryLength) << "the strip shows one bounded line";
    EXPECT_LE(result.appliedCommandName.size(), AIFreeTextTask::kMaxSummaryLength);
    EXPECT_LE(result.message.size(), AICommandRouter::kMaxToastMessageLength);
    EXPECT_FALSE(session->progress().analysisRunning());
    EXPECT_EQ(*store().currentTimeline(), before);
}

TEST_F(AICommandFreeTextTest, AFreeTextCommandWaitsForTheConsentAnswerThenRuns)
{
    // The unanswered state has to be saved before the command is typed, or there would be no
    // question to wait for.
    AILearningConsentStore::save(AILearningConsentState::notAsked, defaults);
    openTimeline();
    server.route("GET", "/health", LoopbackResponse{.status = 503});
    // `run()` cannot be used here: it waits for a toast, and none is due until the question is
    // answered.
    EXPECT_EQ(router.handleAICommand(u"make it pop"_s), 8);
    EXPECT_EQ(router.consentGate().pendingAICommand(), u"make it pop"_s);
    EXPECT_FALSE(session->progress().analysisRunning()) << "nothing runs before the answer";
    QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);
    // Declining counts as an answer too: the held command still runs and ends in its toast.
    router.consentGate().decline();
    ASSERT_TRUE(waitForCount(toast, 1));
    EXPECT_EQ(store().analysis().lastAIResult()->appliedCommandName, u"make it pop"_s);
}

} // namespace
} // namespace oryn
