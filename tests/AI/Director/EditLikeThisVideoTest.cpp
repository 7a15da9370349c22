/*
 * Runs the engine that turns a video URL into a production plan, with a real HTTP client talking
 * to a server inside the test process. The engine reaches the outside through callbacks: resolve
 * the URL to a channel, fetch the channel's style DNA, apply it to the library, then install the
 * plan in a recorded director. EditLikeRig wires these together, and its run() turns the event
 * loop until the engine stops processing. The tests then read the engine's request, history and
 * progress, and what reached the director and the library. They cover success, service failures, a
 * second call during a run, cancelling and an engine without services.
 */
#include "AI/Director/EditLikeThisVideoEngine.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/ChannelReferenceClient.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/ChannelReferenceStandin.h"
#include "support/TempDefaults.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Failure = ChannelReferenceStandin::Failure;
using Status = StyleTransferStatus;

/// A director stand-in that keeps the plan it is given and its log.
struct DirectorRecord {
    // Stays empty until the engine installs a plan, so an empty value after a run shows that the
    // run ended before that step.
    std::optional<ProductionPlan> activePlan;
    QStringList logs;
};

/// The engine over a real client talking to a loopback service: the channel-reference
/// stand-in, or a service that answers one given style DNA.
struct EditLikeRig {
    // Member order matters here. The library and the learning store are built from the defaults,
    // and the client holds pointers to http, library and learning. Members are destroyed in
    // reverse, so the engine goes first, while everything its callbacks use still exists.
    test::TempDefaults defaults;
    LoopbackHttpServer server;
    // Null when the rig is given a fixed style DNA; tests that set a failure must use the rig
    // without one.
    std::unique_ptr<ChannelReferenceStandin> standin;
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    LearningModuleStore learning{defaults.defaults.get()};
    HttpClient http;
    std::unique_ptr<ChannelReferenceClient> client;
    DirectorRecord director;
    EditLikeThisVideoEngine engine;

    explicit EditLikeRig(std::optional<RemoteStyleDNA> fixedDNA = std::nullopt)
    {
        // Port 0 lets the system pick a free port, so the client's base URL can be asked for only
        // after listening has begun.
        EXPECT_TRUE(server.listen(0));
        if (fixedDNA) {
            // Whatever URL is asked for resolves to the same channel, so the video links in the
            // tests are never looked up outside.
            server.route("GET", "/youtube/resolve", LoopbackResponse::json(200, R"({"channelId":"UCfixed"})"));
            // The DNA is copied into the handler because fixedDNA is a constructor parameter and
            // is gone by the time a request arrives.
            server.routePrefix("GET", "/youtube/channel/", [dna = *fixedDNA](const LoopbackRequest&) {
                return LoopbackResponse::json(200, QByteArray::fromStdString(toJson(dna).dump()));
            });
        } else {
            standin = std::make_unique<ChannelReferenceStandin>(server);
        }
        ChannelReferenceClient::ChannelReferenceDependencies deps;
        deps.http = &http;
        deps.library = &library;
        deps.learning = &learning;
        deps.baseURL = server.url(QString()).toString();
        client = std::make_unique<ChannelReferenceClient>(deps);
        EditLikeThisVideoServices services;
        // The callbacks capture the rig's address, so a rig has to stay where it was built. The
        // engine's context object and completion callback are passed on unchanged to the client.
        services.resolveURL = [this](const QString& url, QObject* context, auto done) {
            client->resolveURL(url, context, std::move(done));
        };
        services.analyzeStyleDNA = [this](const QString& id, QObject* context, auto done) {
            client->analyzeStyleDNA(id, context, std::move(done));
        };
        services.applyStyleDNA = [this](const RemoteStyleDNA& dna) { client->applyStyleDNA(dna); };
        services.lastError = [this] { return client->lastError(); };
        services.installPlan = [this](const ProductionPlan& plan, const QString& message) {
            director.activePlan = plan;
            // Clearing first leaves exactly the message of the latest plan, which lets tests
            // compare the whole log with a single line.
            director.logs.clear();
            director.logs << message;
        };
        engine.setServices(std::move(services));
    }

    // True means that the run ended, not that it succeeded; a failed run returns true as well.
    // False means ten minutes passed without a change signal.
    bool run(const QString& url)
    {
        // The spy is attached before the call so that no signal is missed. The loop asks the
        // engine itself before waiting, so a run that has already ended inside the call does not
        // wait for a signal that will not come again.
        QSignalSpy processing(&engine, &EditLikeThisVideoEngine::isProcessingChanged);
        engine.editLikeThisVideo(url, QStringLiteral("default"));
        while (engine.isProcessing())
            if (!processing.wait(600'000))
                return false;
        return true;
    }
};

// Builds a channel whose videos are split between the first two formats, the shares adding up to
// 1: a share of 0.7 gives 0.7, 0.3 and 0.
RemoteStyleDNA dnaWithShortShare(double share, double duration)
{
    RemoteStyleDNA dna;
    dna.schemaVersion = QStringLiteral("1");
    dna.channelName = QStringLiteral("Velara Studio");
    dna.channelHandle = QStringLiteral("@velara");
    dna.niche = QStringLiteral("tech");
    dna.captionDensity = QStringLiteral("some");
    dna.formatDistribution = {share, 1 - share, 0};
    dna.avgVideoDurationSeconds = duration;
    dna.avgCutLengthSeconds = 6;
    dna.perceptionConfidence = 0.6;
    return dna;
}

TEST(EditLikeThisVideo, AShortsChannelGivesAViralShortPlanThatWaitsInTheDirector)
{
    // Two choices hang on these numbers: a short share of 0.7 leads to a viral short for YouTube
    // Shorts, and 612.9 seconds are cut to a target of 612, where rounding would give 613.
    EditLikeRig rig(dnaWithShortShare(0.7, 612.9));
    QList<Status> statuses;
    QObject::connect(&rig.engine, &EditLikeThisVideoEngine::activeRequestChanged, [&] {
        // The signal may come several times within one status, so repeats are dropped and the list
        // holds the order of the steps alone.
        if (statuses.isEmpty() || statuses.last() != rig.engine.activeRequest()->status)
            statuses << rig.engine.activeRequest()->status;
    });
    ASSERT_TRUE(rig.run(QStringLiteral("https://www.youtube.com/watch?v=abc")));
    EXPECT_EQ(statuses,
              (QList<Status>{Status::pending, Status::fetchingStyle, Status::analyzingDNA, Status::buildingPlan,
                             Status::producing, Status::completed}));
    const StyleTransferRequest& request = *rig.engine.activeRequest();
    EXPECT_EQ(request.status, Status::completed);
    EXPECT_TRUE(request.completedAt.has_value());
    EXPECT_FALSE(request.error.has_value());
    ASSERT_EQ(rig.engine.history().size(), 1);
    // The history entry equals the active request in full, so it has to be stored with its final
    // status, completion time and plan ID.
    EXPECT_EQ(rig.engine.history()[0], request);
    EXPECT_EQ(rig.engine.progressPercent(), 1.0);
    EXPECT_EQ(rig.engine.progressMessage(), QStringLiteral("Production plan ready in the AI director"));
    ASSERT_TRUE(request.styleDNA.has_value());
    EXPECT_EQ(request.styleDNA->channelName, QStringLiteral("Velara Studio"));

    ASSERT_TRUE(rig.director.activePlan.has_value());
    const ProductionPlan& plan = *rig.director.activePlan;
    EXPECT_EQ(request.productionPlanID, plan.id);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^prod_[0-9a-f]{8}-[0-9a-f]{3}$")).match(plan.id).hasMatch())
        << plan.id.toStdString();
    EXPECT_EQ(plan.style, ProductionStyle::viralShort);
    EXPECT_EQ(plan.targetPlatform, TargetPlatform::shorts);
    EXPECT_EQ(plan.targetDurationSeconds, 612);
    EXPECT_EQ(plan.projectId, QStringLiteral("default"));
    EXPECT_EQ(plan.state, ProductionState::planning);
    EXPECT_EQ(plan.interventionMode, InterventionMode::fullAuto);
    // The plan lists all eighteen stages even though four are switched off for this style;
    // disabled stages are kept, not removed.
    EXPECT_EQ(plan.stages.size(), 18);
    EXPECT_EQ(plan.enabledStageCount(), 14);
    ASSERT_TRUE(plan.energyBudget.has_value());
    EXPECT_EQ(plan.energyBudget->segments.size(), 6);
    EXPECT_TRUE(plan.emotionalArc.has_value());
    EXPECT_EQ(plan.remoteStyleDNA->channelName, QStringLiteral("Velara Studio"));
    EXPECT_EQ(rig.director.logs, QStringList{QStringLiteral("Production plan created: Viral Short → YouTube Shorts")});
    // The channel's style became the active one.
    ASSERT_TRUE(rig.library.activeProfile().has_value());
    EXPECT_EQ(rig.library.activeProfile()->channelName, QStringLiteral("Velara Studio"));
}

TEST(EditLikeThisVideo, ALongFormChannelWithoutALengthGivesAYouTubePlanWithoutTarget)
{
    // A short share of 0.2 keeps the plan on YouTube, and an average length of 0 means unknown:
    // the target must be absent, not 0 seconds.
    EditLikeRig rig(dnaWithShortShare(0.2, 0));
    ASSERT_TRUE(rig.run(QStringLiteral("https://youtu.be/x")));
    ASSERT_TRUE(rig.director.activePlan.has_value());
    EXPECT_EQ(rig.director.activePlan->targetPlatform, TargetPlatform::youtube);
    EXPECT_FALSE(rig.director.activePlan->targetDurationSeconds.has_value());
    EXPECT_EQ(rig.director.logs, QStringList{QStringLiteral("Production plan created: Custom → YouTube")});
}

TEST(EditLikeThisVideo, ServiceFailuresEndTheRunWithTheirTexts)
{
    struct Row {
        Failure failure;
        // Progress stays where the failing step began: 0.1 while resolving the URL, 0.2 while
        // fetching the style.
        double progress;
        std::optional<QString> error;
    };
    const QList<Row> rows{
        {Failure::resolveNotFound, 0.1, QStringLiteral("Could not resolve YouTube URL to channel")},
        {Failure::styleDNAServerError, 0.2, QStringLiteral("Channel Reference: StyleDNA request failed")},
    };
    for (const Row& row : rows) {
        // A new rig for each row keeps the history, the director and the library empty at the
        // start, which the checks below depend on.
        EditLikeRig rig;
        rig.standin->setFailure(row.failure);
        ASSERT_TRUE(rig.run(QStringLiteral("https://www.youtube.com/watch?v=zzz")));
        const StyleTransferRequest& request = *rig.engine.activeRequest();
        EXPECT_EQ(request.status, Status::failed);
        EXPECT_EQ(request.error, row.error);
        // The "Failed: " prefix belongs to the progress message alone; the request keeps the bare
        // error text.
        EXPECT_EQ(rig.engine.progressMessage(), QStringLiteral("Failed: ") + *row.error);
        EXPECT_EQ(rig.engine.progressPercent(), row.progress);
        // A failed run enters the history like a finished one, but without a completion time.
        EXPECT_FALSE(request.completedAt.has_value());
        ASSERT_EQ(rig.engine.history().size(), 1);
        EXPECT_EQ(rig.engine.history()[0].id, request.id);
        EXPECT_FALSE(rig.engine.isProcessing());
        EXPECT_FALSE(rig.director.activePlan.has_value());
        // The style is not applied to the library on failure, so no profile has become active.
        EXPECT_FALSE(rig.library.activeProfileID().has_value());
    }
}

TEST(EditLikeThisVideo, ASecondCallWhileOneRunsChangesNothing)
{
    EditLikeRig rig;
    rig.engine.editLikeThisVideo(QStringLiteral("https://youtu.be/first"), QStringLiteral("p"));
    // The engine is already processing when the call returns. No event loop runs between here and
    // the wait below, so the first run cannot end in the meantime.
    ASSERT_TRUE(rig.engine.isProcessing());
    const StyleTransferRequest before = *rig.engine.activeRequest();
    // Attached after the first call so that they count signals of the second call alone.
    QSignalSpy requests(&rig.engine, &EditLikeThisVideoEngine::activeRequestChanged);
    QSignalSpy messages(&rig.engine, &EditLikeThisVideoEngine::progressMessageChanged);
    rig.engine.editLikeThisVideo(QStringLiteral("https://youtu.be/second"), QStringLiteral("p"));
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(*rig.engine.activeRequest(), before);
    QSignalSpy processing(&rig.engine, &EditLikeThisVideoEngine::isProcessingChanged);
    ASSERT_TRUE(processing.wait(600'000));
    EXPECT_EQ(rig.engine.history().size(), 1);
    // One entry with the first URL shows that the second request was dropped, not queued.
    EXPECT_EQ(rig.engine.history()[0].sourceURL, QStringLiteral("https://youtu.be/first"));
}

TEST(EditLikeThisVideo, ACancelledRunEndsAtItsNextStepAndWithoutServicesNothingRuns)
{
    EditLikeRig rig;
    rig.engine.editLikeThisVideo(QStringLiteral("https://youtu.be/first"), QStringLiteral("p"));
    // Cancelling does not end the run on the spot. The spy created after it still sees the
    // processing change, which comes at the engine's next step.
    rig.engine.cancel();
    QSignalSpy processing(&rig.engine, &EditLikeThisVideoEngine::isProcessingChanged);
    ASSERT_TRUE(processing.wait(600'000));
    EXPECT_EQ(rig.engine.activeRequest()->status, Status::failed);
    // A cancelled run has the status of a failed one; its error text is what tells the two apart,
    // and its progress message has no "Failed: " prefix.
    EXPECT_EQ(rig.engine.activeRequest()->error, QStringLiteral("Cancelled by user"));
    EXPECT_EQ(rig.engine.progressMessage(), QStringLiteral("Cancelled"));
    EXPECT_FALSE(rig.director.activePlan.has_value());

    // With no services set, the request fails within the call itself, so there is nothing to wait
    // for, and the attempt is still recorded in the history.
    EditLikeThisVideoEngine bare;
    bare.editLikeThisVideo(QStringLiteral("https://youtu.be/x"), QStringLiteral("default"));
    EXPECT_FALSE(bare.isProcessing());
    EXPECT_EQ(bare.activeRequest()->status, Status::failed);
    EXPECT_EQ(bare.history().size(), 1);
}

} // namespace
} // namespace oryn
