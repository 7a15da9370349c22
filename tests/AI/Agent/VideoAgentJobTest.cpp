#include "AgentFixtures.h"

#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/VideoAgentClient.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/ProtectedAIStandin.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>

#include <deque>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr char kJobs[] = "/protected-ai/jobs";

LoopbackResponse reply(int status, const QByteArray& body)
{
    return LoopbackResponse::json(status, body);
}

class VideoAgentJob : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        ASSERT_TRUE(server.listen(0));
        base = server.url(QString()).toString();
        client.setBaseURLSource([this] { return base; });
        client.setTokenSource([this] { return token; });
        VideoAgentLimits limits;
        limits.submitMs = 2'000; // real time: the stalled submission waits this long
        client.setLimits(limits);
        server.routePrefix("GET", QByteArray(kJobs) + '/', [this](const LoopbackRequest&) {
            if (statuses.empty())
                return reply(200, R"({"status":"running"})");
            LoopbackResponse next = statuses.front();
            if (statuses.size() > 1)
                statuses.pop_front();
            return next;
        });
    }
    void accept(const QByteArray& body = R"({"jobId":"job-1"})", int status = 201)
    {
        server.route("POST", kJobs, reply(status, body));
    }
    /// Runs the event loop until no request has been out for a few rounds.
    void settle()
    {
        QElapsedTimer guard;
        guard.start();
        int quiet = 0;
        while (quiet < 3 && guard.elapsed() < 600'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            quiet = http.pendingCount() > 0 ? 0 : quiet + 1;
        }
    }
    /// Settles, then moves the fake clock a second, until `future` finishes or
    /// `seconds` of fake time have passed.
    template <class T>
    void advanceUntil(const QFuture<T>& future, int seconds)
    {
        settle();
        for (int s = 0; s < seconds && !future.isFinished(); ++s) {
            clock.advance(1000);
            settle();
        }
    }
    VideoAgentOutcome drive(QFuture<VideoAgentOutcome> future, int seconds = 130)
    {
        advanceUntil(future, seconds);
        EXPECT_TRUE(future.isFinished());
        EXPECT_EQ(future.resultCount(), future.isFinished() && !future.isCanceled() ? 1 : 0);
        return future.isFinished() && future.resultCount() == 1 ? future.result()
                                                                : VideoAgentOutcome(std::unexpected(QString()));
    }
    VideoAgentJobRequest job(const QString& goal = QStringLiteral("Make it punchy")) const
    {
        VideoAgentJobRequest request;
        request.goal = goal;
        request.platform = QStringLiteral("tiktok");
        request.clipCount = 3;
        request.durationFrames = 900;
        request.frameRate = 29.97;
        return request;
    }
    QList<LoopbackRequest> sent(const QByteArray& method) const
    {
        QList<LoopbackRequest> out;
        for (const LoopbackRequest& r : server.requests())
            if (r.method == method)
                out.append(r);
        return out;
    }

    LoopbackHttpServer server;
    FakeScheduler clock;
    HttpClient http;
    VideoAgentClient client{&http, &clock};
    QString base;
    std::optional<QString> token;
    std::deque<LoopbackResponse> statuses;
};

TEST_F(VideoAgentJob, SubmissionRepliesDecideWhetherPollingStarts)
{
    struct Row {
        const char* name;
        LoopbackResponse submission;
        QString outcome;
        qsizetype polls;
    } rows[] = {
        {"200 with a job id", reply(200, R"({"jobId":"j"})"), {}, 3},
        {"201 with a job id", reply(201, R"({"jobId":"j"})"), {}, 3},
        {"202", reply(202, R"({"jobId":"j"})"), QStringLiteral("Video agent job submission failed (HTTP 202)."), 0},
        {"500", reply(500, R"({"error":"down"})"), QStringLiteral("Video agent job submission failed (HTTP 500)."), 0},
        {"not JSON", reply(201, "<html>"), QStringLiteral("Video agent error: "), 0},
        {"a number jobId and a string id", reply(201, R"({"jobId":7,"id":"seven"})"), {}, 3},
        {"no id", reply(201, R"({"status":"queued"})"), QStringLiteral("No job ID returned from video agent endpoint."),
         0},
        {"an array", reply(201, R"(["j"])"), QStringLiteral("No job ID returned from video agent endpoint."), 0},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        server.route("POST", kJobs, row.submission);
        statuses = {reply(200, R"({"status":"running"})"), reply(200, R"({"status":"running"})"),
                    reply(200, R"({"status":"done","editCount":5})")};
        const VideoAgentOutcome outcome = drive(client.run(job()));
        if (row.outcome.isEmpty()) {
            ASSERT_TRUE(outcome.has_value()) << outcome.error().toStdString();
            EXPECT_EQ(*outcome, 5);
        } else {
            ASSERT_FALSE(outcome.has_value());
            EXPECT_TRUE(outcome.error().startsWith(row.outcome)) << outcome.error().toStdString();
        }
        EXPECT_EQ(sent("GET").size(), row.polls);
    }
}

TEST_F(VideoAgentJob, ADroppedOrStalledSubmissionFailsWithTheTransportError)
{
    for (const auto behaviour : {LoopbackResponse::Behaviour::drop, LoopbackResponse::Behaviour::stall}) {
        LoopbackResponse broken;
        broken.behaviour = behaviour;
        server.route("POST", kJobs, broken);
        server.clearRequests();
        const VideoAgentOutcome outcome = drive(client.run(job()), 5);
        ASSERT_FALSE(outcome.has_value());
        EXPECT_TRUE(outcome.error().startsWith(u"Video agent error: ")) << outcome.error().toStdString();
        EXPECT_TRUE(sent("GET").isEmpty());
    }
}

TEST_F(VideoAgentJob, StatusRepliesEndTheJobOrKeepItRunning)
{
    struct Row {
        const char* name;
        QList<LoopbackResponse> replies;
        VideoAgentOutcome outcome;
        qsizetype polls;
    } rows[] = {
        {"done with a count", {reply(200, R"({"status":"done","editCount":4})")}, 4, 1},
        {"done without a count", {reply(200, R"({"status":"done"})")}, 0, 1},
        {"done with a count that is not an integer", {reply(200, R"({"status":"done","editCount":"4"})")}, 0, 1},
        {"failed with a reason",
         {reply(200, R"({"status":"failed","failureReason":"no usable shots"})")},
         std::unexpected(QStringLiteral("Video agent failed: no usable shots")),
         1},
        {"failed without a reason",
         {reply(200, R"({"status":"failed"})")},
         std::unexpected(QStringLiteral("Video agent failed: Unknown failure")),
         1},
        {"a 500 carrying a running status is an unfinished poll",
         {reply(500, R"({"status":"running"})"), reply(200, R"({"status":"done","editCount":2})")},
         2,
         2},
        {"a reply that is not an object is an unfinished poll",
         {reply(200, R"([1,2])"), reply(200, R"({"status":"done","editCount":1})")},
         1,
         2},
        {"a status differing in letter case does not end the job",
         {reply(200, R"({"status":"Done","editCount":9})"), reply(200, R"({"status":"done","editCount":3})")},
         3,
         2},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        accept();
        statuses = std::deque<LoopbackResponse>(row.replies.cbegin(), row.replies.cend());
        const qint64 start = clock.now();
        const VideoAgentOutcome outcome = drive(client.run(job()));
        EXPECT_EQ(outcome, row.outcome);
        EXPECT_EQ(sent("GET").size(), row.polls);
        // The first status request goes out a second after the job was accepted.
        EXPECT_EQ(clock.now() - start, row.polls * 1000);
    }
    // A reply that is not JSON ends the job with an error.
    statuses = {reply(200, "not json")};
    const VideoAgentOutcome garbage = drive(client.run(job()));
    ASSERT_FALSE(garbage.has_value());
    EXPECT_TRUE(garbage.error().startsWith(u"Video agent error: "));
}

TEST_F(VideoAgentJob, AJobThatNeverEndsTimesOutOnceAfterTwoMinutes)
{
    accept();
    const qint64 start = clock.now();
    const QFuture<VideoAgentOutcome> future = client.run(job());
    const VideoAgentOutcome outcome = drive(future, 200);
    EXPECT_EQ(outcome, VideoAgentOutcome(std::unexpected(QStringLiteral("Video agent timed out after 2 minutes."))));
    EXPECT_LE(clock.now() - start, 120'000);
    EXPECT_GE(sent("GET").size(), 119);
    EXPECT_LE(sent("GET").size(), 120);
    // Nothing more goes out afterwards.
    const qsizetype polls = sent("GET").size();
    for (int k = 0; k < 5; ++k) {
        clock.advance(1000);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sent("GET").size(), polls);
    EXPECT_EQ(clock.pendingCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(client.runningCount(), 0);
}

TEST_F(VideoAgentJob, CancellingDuringPollingSendsNothingMore)
{
    accept();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    const QFuture<VideoAgentOutcome> future = client.run(job(), cancel);
    advanceUntil(future, 3); // three unfinished polls
    ASSERT_FALSE(future.isFinished());
    const qsizetype polls = sent("GET").size();
    EXPECT_EQ(polls, 3);
    cancel->store(true);
    const VideoAgentOutcome outcome = drive(future, 5);
    EXPECT_EQ(
        outcome,
        VideoAgentOutcome(std::unexpected(QStringLiteral("Video agent error: The video agent job was cancelled."))));
    EXPECT_EQ(sent("GET").size(), polls);
}

TEST_F(VideoAgentJob, TheJobIdIsOnePathSegmentAndTheBodyHoldsOnlyWhatIsGiven)
{
    accept(R"({"jobId":"a/b?c"})");
    statuses = {reply(200, R"({"status":"done","editCount":1})")};
    ASSERT_EQ(drive(client.run(job())), VideoAgentOutcome(1));
    ASSERT_EQ(sent("GET").size(), 1);
    EXPECT_EQ(sent("GET").first().path, QByteArray("/protected-ai/jobs/a%2Fb%3Fc"));
    EXPECT_TRUE(sent("GET").first().query.isEmpty());

    const auto body = parseJson(sent("POST").first().body);
    ASSERT_TRUE(body && body->is_object());
    EXPECT_EQ(body->value("kind", std::string()), "video_agent_full");
    EXPECT_EQ(body->value("goal", std::string()), "Make it punchy");
    EXPECT_EQ(body->value("platform", std::string()), "tiktok");
    EXPECT_EQ(body->value("clipCount", qint64(-1)), 3);
    EXPECT_EQ(body->value("durationFrames", qint64(-1)), 900);
    EXPECT_DOUBLE_EQ(body->value("frameRate", 0.0), 29.97);
    EXPECT_FALSE(body->contains("maxDuration"));
    EXPECT_FALSE(body->contains("aspectRatio"));
    EXPECT_EQ(sent("POST").first().header("Content-Type"), QByteArray("application/json"));

    server.clearRequests();
    VideoAgentJobRequest bounded = job(QStringLiteral(" "));
    bounded.maxDuration = 60;
    bounded.aspectRatio = QStringLiteral("9:16");
    drive(client.run(bounded));
    const auto second = parseJson(sent("POST").value(0).body);
    ASSERT_TRUE(second && second->is_object());
    // A goal of one space is not empty and is submitted.
    EXPECT_EQ(second->value("goal", std::string()), " ");
    EXPECT_EQ(second->value("maxDuration", qint64(-1)), 60);
    EXPECT_EQ(second->value("aspectRatio", std::string()), "9:16");
}

TEST_F(VideoAgentJob, TheTokenGoesOutOnlyFromASessionAndOnlyToASafeService)
{
    struct Row {
        std::optional<QString> token;
        QByteArray header;
    } rows[] = {{std::nullopt, {}}, {QString(), {}}, {QStringLiteral("tok-123"), "Bearer tok-123"}};
    for (const Row& row : rows) {
        server.clearRequests();
        token = row.token;
        accept();
        statuses = {reply(200, R"({"status":"done"})")};
        drive(client.run(job()));
        ASSERT_EQ(server.requests().size(), 2);
        for (const LoopbackRequest& r : server.requests())
            EXPECT_EQ(r.header("Authorization"), row.header);
    }

    // Plain http to another host, or no URL at all: nothing is sent.
    token = QStringLiteral("tok-123");
    server.clearRequests();
    base = QStringLiteral("http://example.com");
    const VideoAgentOutcome remote = drive(client.run(job()), 2);
    ASSERT_FALSE(remote.has_value());
    EXPECT_TRUE(remote.error().startsWith(u"Video agent error: ")) << remote.error().toStdString();
    base = QStringLiteral("not a url");
    EXPECT_EQ(drive(client.run(job()), 2),
              VideoAgentOutcome(std::unexpected(QStringLiteral("Invalid protected-ai URL."))));
    base = server.url(QString()).toString();
    EXPECT_EQ(drive(client.run(job(QString())), 2),
              VideoAgentOutcome(std::unexpected(QStringLiteral("Video agent requires a goal description."))));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(VideoAgentJob, HostileRepliesFailClearlyInBoundedMemory)
{
    accept();
    LoopbackResponse huge = reply(200, R"({"status":"running","padding":")" + QByteArray(200 * 1024, 'x') + "\"}");
    statuses = {huge};
    const VideoAgentOutcome oversized = drive(client.run(job()));
    ASSERT_FALSE(oversized.has_value());
    EXPECT_TRUE(oversized.error().startsWith(u"Video agent error: "));

    statuses = {reply(200, R"({"status":"failed","failureReason":")" + QByteArray(10'000, 'r') + "\"}")};
    const VideoAgentOutcome longReason = drive(client.run(job()));
    ASSERT_FALSE(longReason.has_value());
    EXPECT_EQ(longReason.error().size(), QStringLiteral("Video agent failed: ").size() + 500);
}

class VideoAgentOperation : public VideoAgentJob {
protected:
    void SetUp() override
    {
        VideoAgentJob::SetUp();
        ASSERT_TRUE(serviceServer.listen(0));
        base = serviceServer.url(QString()).toString();
        open({timeline(
            QStringLiteral("T"),
            {clip(QStringLiteral("A"), 0, 30), clip(QStringLiteral("B"), 30, 30), clip(QStringLiteral("C"), 60, 30)})});
        auto operations = std::make_shared<AgentEditOperations>();
        operations->setVideoAgent(&client);
        agent->setOperations(operations);
    }
    /// The intent's result, moving the fake clock while it waits.
    AIEditResult finished(QFuture<AIEditResult> future, int seconds = 10)
    {
        advanceUntil(future, seconds);
        EXPECT_TRUE(future.isFinished());
        return future.isFinished() ? future.result() : AIEditResult{};
    }
    AIEditResult runDriven(const AIEditIntent& intent) { return finished(agent->applyIntent(intent)); }
    AIEditIntent goal(const QString& text) const
    {
        return intentOf(QStringLiteral("Video Agent"),
                        AIEditKinds::VideoAgentEdit{text, QStringLiteral("youtube"), {}, {}});
    }

    LoopbackHttpServer serviceServer;
    ProtectedAIStandin standin{serviceServer};
};

TEST_F(VideoAgentOperation, AFinishedJobNamesTheStorylineAndChangesNothing)
{
    const Timeline before = current();
    const AIEditResult result = runDriven(goal(QStringLiteral("Make it punchy")));
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Video Agent"));
    EXPECT_EQ(result.message, QStringLiteral("Video agent applied 3 edits for goal: \"Make it punchy\"."));
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(standin.pollCount(QStringLiteral("vjob-1")), 3);
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(store->undoStack().isEmpty());

    const AIEditResult failed = runDriven(goal(QStringLiteral("fail: no usable footage")));
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.message, QStringLiteral("Video agent failed: no usable footage"));
    EXPECT_TRUE(failed.appliedCommandName.isEmpty());
    EXPECT_TRUE(failed.affectedClipIDs.isEmpty());

    const AIEditResult garbage = runDriven(goal(QStringLiteral("garbage please")));
    EXPECT_FALSE(garbage.success);
    EXPECT_TRUE(garbage.message.startsWith(u"Video agent error: "));

    const AIEditResult busy = runDriven(goal(QStringLiteral("status-500 then done")));
    EXPECT_TRUE(busy.success) << busy.message.toStdString();
    EXPECT_EQ(current(), before);
}

TEST_F(VideoAgentOperation, TheCallerCanStopAJobWhileItRuns)
{
    QFuture<AIEditResult> future = agent->applyIntent(goal(QStringLiteral("never stop")));
    advanceUntil(future, 3);
    ASSERT_FALSE(future.isFinished());
    EXPECT_EQ(standin.pollCount(QStringLiteral("vjob-1")), 3);
    const qsizetype sentBefore = serviceServer.requests().size();
    agent->cancelRunningIntent();
    const AIEditResult result = finished(future);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Video agent error: The video agent job was cancelled."));
    EXPECT_EQ(serviceServer.requests().size(), sentBefore);
}

TEST_F(VideoAgentOperation, ClosingTheDocumentStopsItsJob)
{
    QFuture<AIEditResult> future = agent->applyIntent(goal(QStringLiteral("never stop")));
    advanceUntil(future, 2);
    ASSERT_FALSE(future.isFinished());
    const qsizetype sentBefore = serviceServer.requests().size();
    store.reset();
    const AIEditResult result = finished(future);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("No active timeline."));
    advanceUntil(future, 3);
    EXPECT_EQ(serviceServer.requests().size(), sentBefore);
}

TEST_F(VideoAgentJob, TheStandInsFaultsReachTheClientAsClearFailures)
{
    for (const ProtectedAIFault fault :
         {ProtectedAIFault::drop, ProtectedAIFault::stall, ProtectedAIFault::oversized}) {
        LoopbackHttpServer faulty;
        ASSERT_TRUE(faulty.listen(0));
        ProtectedAIStandin standin(faulty, {.replyDelayMs = 0, .fault = fault, .pollsToFinish = 3});
        base = faulty.url(QString()).toString();
        const VideoAgentOutcome outcome = drive(client.run(job()), 5);
        ASSERT_FALSE(outcome.has_value());
        EXPECT_TRUE(outcome.error().startsWith(u"Video agent error: ")) << outcome.error().toStdString();
        // The network layer may send a POST again once when the connection closes
        // before any byte of a reply; never more.
        EXPECT_GE(standin.jobCount(), 1);
        EXPECT_LE(standin.jobCount(), fault == ProtectedAIFault::drop ? 2 : 1) << int(fault);
    }
}

} // namespace
