/*
 * Covers publishing from the queue's bookkeeping to a finished upload. The first tests drive
 * PublishingQueueStore alone: a target is composed, validated, enqueued, edited and read back from
 * a project package. The PublishingRun tests then start PublishExportRun on a real editor store,
 * with a loopback HTTP server playing the publish service. A run exports the timeline, waits for
 * approval if the target belongs to a pack, uploads, and mirrors its state in both the queue and a
 * cloud job. It works through the event loop, so those tests connect to its `ended` signal and
 * wait with a timeout.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/Publish/SocialPlatformInfo.h"
#include "Core/Services/Publish/PublishClient.h"
#include "Core/Services/ServiceCaller.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Store/Approvals/PublishingPackApprovals.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/Publishing/PublishManager.h"
#include "Core/Store/Publishing/PublishingPackStore.h"
#include "Core/Store/Publishing/PublishingQueueStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/Publishing/PublishExportRun.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/RealScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/PublishServiceStandin.h"
#include "support/MediaFixtures.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

TEST(PublishingQueue, NewTargetsTakeThePlatformsDefaultsAndStayOutOfTheList)
{
    struct Case {
        SocialPlatform platform;
        QueueExportPreset preset;
        const char* aspect;
    };
    for (const Case& c : {Case{SocialPlatform::twitter, QueueExportPreset::h264_720p, "16:9 or 1:1"},
                          Case{SocialPlatform::vimeo, QueueExportPreset::prores422, "16:9"},
                          Case{SocialPlatform::reels, QueueExportPreset::vertical_1080p, "9:16"},
                          Case{SocialPlatform::custom, QueueExportPreset::h264_1080p, "Any"}}) {
        // A fresh store for each platform keeps one composed target from influencing the next.
        PublishingQueueStore store({});
        store.addTarget(c.platform);
        ASSERT_TRUE(store.composingTarget());
        EXPECT_TRUE(store.isComposing());
        // Composing is separate from the list: the new target is held aside until enqueue() puts
        // it there.
        EXPECT_TRUE(store.targets().isEmpty());
        const QueuePublishTarget& t = *store.composingTarget();
        EXPECT_EQ(t.title, QStringLiteral("My Video"));
        EXPECT_EQ(t.status, QueuePublishStatus::draft);
        EXPECT_EQ(t.visibility, QueueVideoVisibility::public_);
        EXPECT_EQ(t.exportPreset, c.preset);
        EXPECT_EQ(SocialPlatformInfo::aspectHint(c.platform), QString::fromUtf8(c.aspect));
        // A UUID written without braces has 36 characters: 32 hex digits and 4 hyphens.
        EXPECT_EQ(t.id.size(), 36);
    }
    // An untouched new target must pass validation on every platform, so the defaults can be
    // queued as they are.
    for (SocialPlatform p : SocialPlatformInfo::all()) {
        PublishingQueueStore store({});
        store.addTarget(p);
        EXPECT_TRUE(PublishingQueueStore::validateTarget(*store.composingTarget()).isEmpty());
    }
}

TEST(PublishingQueue, ValidationFollowsEachPlatformsLimits)
{
    // Builds `n` distinct tags, "t0" onwards, so the count is not blurred by duplicates.
    const auto tags = [](int n) {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list << QStringLiteral("t%1").arg(i);
        return list;
    };
    struct Case {
        SocialPlatform platform;
        QString title;
        int tagCount;
        QStringList expected;
    };
    const QString emoji = QStringLiteral("🎬");
    // Limits are tested on both sides: 500 tags pass on YouTube and 501 fail, while Shorts already
    // refuses 31. A title of spaces counts as missing, and problems are listed title first. The
    // last two titles hold 200 UTF-16 units each but read as 100 characters; they must pass, so
    // length is counted in characters as a reader sees them.
    const Case cases[] = {
        {SocialPlatform::youtube, QString(), 31, {"Title is required"}},
        {SocialPlatform::youtube, QStringLiteral("   "), 0, {"Title is required"}},
        {SocialPlatform::tiktok, QString(), 31, {"Title is required", "Too many tags (max 30)"}},
        {SocialPlatform::youtube, QStringLiteral("a"), 501, {"Too many tags (max 500)"}},
        {SocialPlatform::youtube, QStringLiteral("a"), 500, {}},
        {SocialPlatform::youtubeShorts, QStringLiteral("a"), 31, {"Too many tags (max 30)"}},
        {SocialPlatform::linkedin, QString(100, u'x'), 0, {}},
        {SocialPlatform::linkedin, QString(101, u'x'), 0, {"Title exceeds 100 chars"}},
        {SocialPlatform::twitter, QString(280, u'x'), 0, {}},
        {SocialPlatform::twitter, QString(281, u'x'), 0, {"Title exceeds 280 chars"}},
        {SocialPlatform::youtube, emoji.repeated(100), 0, {}},
        {SocialPlatform::youtube, QStringLiteral("e\u0301").repeated(100), 0, {}},
    };
    for (const Case& c : cases) {
        // Validation takes a bare target, so no store or queue entry is needed for it.
        QueuePublishTarget t;
        t.platform = c.platform;
        t.title = c.title;
        t.tags = tags(c.tagCount);
        EXPECT_EQ(PublishingQueueStore::validateTarget(t), c.expected) << c.title.left(10).toStdString();
    }
}

TEST(PublishingQueue, EnqueueReplacesInPlaceAndPendingCountsActiveTargets)
{
    PublishingQueueStore store({});
    QList<QString> ids;
    for (int i = 0; i < 5; ++i) {
        store.addTarget(SocialPlatform::youtube);
        // The ID is read before enqueue(), which closes the composer and takes the composed target
        // away.
        ids << store.composingTarget()->id;
        store.enqueue(*store.composingTarget());
    }
    // edit() loads a copy into the composer. The new title stays there, and the listed target
    // keeps "My Video" until it is enqueued again.
    store.edit(ids[1]);
    store.setComposingTitle(QStringLiteral("Second, renamed"));
    EXPECT_EQ(store.target(ids[1])->title, QStringLiteral("My Video"));
    store.enqueue(*store.composingTarget());
    EXPECT_FALSE(store.isComposing());
    EXPECT_FALSE(store.composingTarget());
    // The known ID makes this a replacement: still five targets, with the edited one at index 1
    // where it was, not moved to the end.
    ASSERT_EQ(store.targets().size(), 5);
    EXPECT_EQ(store.targets()[1].title, QStringLiteral("Second, renamed"));
    EXPECT_EQ(store.targets()[1].status, QueuePublishStatus::queued);

    const QueuePublishStatus statuses[] = {QueuePublishStatus::draft, QueuePublishStatus::exporting,
                                           QueuePublishStatus::uploading, QueuePublishStatus::live,
                                           QueuePublishStatus::failed};
    // Statuses are forced directly, one per target, so the count can be checked without running an
    // export.
    for (int i = 0; i < 5; ++i)
        store.setStatus(ids[i], statuses[i]);
    store.addTarget(SocialPlatform::vimeo);
    store.enqueue(*store.composingTarget());
    // Exporting, uploading and the newly queued Vimeo target count as pending. Draft, live and
    // failed do not, which leaves 3 of 6.
    EXPECT_EQ(store.pendingCount(), 3);
}

TEST(PublishingQueue, TheQueueOutlivesItsStoreAndAnInterruptedRunReadsAsFailed)
{
    auto dir = makeTempDir();
    const QString package = dir->filePath(QStringLiteral("p.orynproj"));
    QString exporting, queued, waiting;
    {
        // The inner scope destroys this store before another opens the same package, as closing
        // and reopening the project would.
        PublishingQueueStore store(package);
        store.addTarget(SocialPlatform::tiktok);
        exporting = store.composingTarget()->id;
        store.enqueue(*store.composingTarget());
        store.setStatus(exporting, QueuePublishStatus::exporting);
        store.addTarget(SocialPlatform::youtube);
        queued = store.composingTarget()->id;
        store.enqueue(*store.composingTarget());
        store.addTarget(SocialPlatform::linkedin);
        waiting = store.composingTarget()->id;
        store.setComposingPack(QStringLiteral("pack-1"));
        store.enqueue(*store.composingTarget());
        // This is how a finished export that awaits approval looks: the status is back to queued,
        // and the message tells it from a target that has not run yet.
        store.setStatus(waiting, QueuePublishStatus::queued,
                        QStringLiteral("Exported; waiting for the publishing pack “Launch” to be approved."));
    }
    // Two of the targets were saved as queued, yet they load differently. The one with an export
    // behind it reads as failed, because that file belonged to the closed session; the one that
    // had not started stays queued and can still run. A target saved while exporting fails too.
    PublishingQueueStore again(package);
    ASSERT_EQ(again.targets().size(), 3);
    EXPECT_EQ(again.target(waiting)->packID, QStringLiteral("pack-1"));
    EXPECT_EQ(again.target(waiting)->status, QueuePublishStatus::failed) << "its export went with the session";
    EXPECT_EQ(again.target(exporting)->status, QueuePublishStatus::failed);
    EXPECT_EQ(again.target(exporting)->statusMessage,
              QStringLiteral("Publishing was interrupted when the project closed."));
    EXPECT_EQ(again.target(queued)->status, QueuePublishStatus::queued);
    EXPECT_EQ(again.target(queued)->platform, SocialPlatform::youtube);
}

/// A real store with one clip of generated media, a loopback publish service and
/// the pieces an "Export & Publish" needs.
class PublishingRun : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The server listens before the client exists, and the client asks for the URL through a
        // callback when it needs it instead of storing one.
        ASSERT_TRUE(server.listen());
        MediaAsset asset;
        asset.id = QStringLiteral("m");
        asset.name = QStringLiteral("clip");
        asset.filePath = fixtures.indexedH264Mp4();
        asset.frameRate = 30;
        asset.durationFrames = 150;
        Clip clip;
        clip.id = QStringLiteral("c");
        clip.assetId = asset.id;
        // The clip takes 30 of the asset's 150 frames, one second at 30 fps, which keeps the real
        // exports in these tests short.
        clip.sourceInFrame = 0;
        clip.sourceOutFrame = 30;
        clip.durationFrames = 30;
        Timeline t;
        t.id = QStringLiteral("t1");
        t.name = QStringLiteral("Main");
        t.frameRate = 30;
        t.primaryStoryline = {clip};
        t.durationFrames = 30;
        Project p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral("Launch");
        p.mediaAssets = {asset};
        p.timelines = {t};
        store = makeStore(p);
        caller = std::make_unique<ServiceCaller>(http, scheduler, AccessTokenSource{});
        client = std::make_unique<oryn::PublishClient>(*caller, [this] { return server.url(QStringLiteral("/")); });
    }
    // Hands out pointers to the fixture's own members, so a run must not outlive the test body. No
    // pack store is among them; the approval test adds its own to the returned struct.
    PublishExportServices services()
    {
        return {store.get(), &jobs, &cloud, &queue, &manager, client.get(), m_dir->filePath(QStringLiteral("work")),
                {}};
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    LoopbackHttpServer server;
    PublishServiceStandin standin{server, {.authorize = {}, .intercept = {}, .processingPolls = 0}};
    HttpClient http;
    RealScheduler scheduler;
    JobRegistry jobs{2};
    CloudRenderQueue cloud;
    PublishingQueueStore queue{QString()};
    PublishManager manager;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ServiceCaller> caller;
    std::unique_ptr<oryn::PublishClient> client;
};

TEST_F(PublishingRun, ExportAndPublishExportsUploadsAndGoesLiveAsACloudJob)
{
    queue.addTarget(SocialPlatform::youtube);
    // A copy is taken because the run works on its own target. The test does not enqueue it;
    // start() sees to it that the queue knows this ID.
    const QueuePublishTarget target = *queue.composingTarget();
    // The run becomes a child of this object, which is how the test finds it and what ends its
    // life with the test.
    QObject owner;
    const auto started = PublishExportRun::start(services(), target, &owner);
    ASSERT_TRUE(started) << started.error().toStdString();
    EXPECT_EQ(*started, QStringLiteral("Exporting “My Video” for YouTube; it uploads when the export is done."));
    // The cloud job is there as soon as start() returns, before the event loop has turned, and it
    // already has a stopper, so it could be cancelled from the first moment.
    ASSERT_EQ(cloud.jobs().size(), 1);
    EXPECT_EQ(cloud.jobs()[0].kind, CloudJobKind::exportRender);
    EXPECT_TRUE(cloud.hasStopper(cloud.jobs()[0].id));
    auto* run = owner.findChild<PublishExportRun*>();
    ASSERT_TRUE(run);
    QEventLoop loop;
    QObject::connect(run, &PublishExportRun::ended, &loop, &QEventLoop::quit);
    // The timeout turns a run that hangs into a failed expectation below instead of a test that
    // does not return.
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(queue.target(target.id)->status, QueuePublishStatus::live)
        << queue.target(target.id)->statusMessage.value_or(QString()).toStdString();
    EXPECT_EQ(cloud.jobs()[0].status, CloudJobStatus::succeeded);
    EXPECT_DOUBLE_EQ(cloud.jobs()[0].progress, 1.0);
    ASSERT_TRUE(cloud.jobs()[0].resultURL);
    ASSERT_EQ(manager.recent().size(), 1);
    EXPECT_EQ(manager.recent()[0].status, PublishResultStatus::live);
    // The checks now move to the service's side, to show that a file of real size arrived under
    // the right platform name.
    const auto received = standin.upload(standin.uploadIDs().constFirst());
    ASSERT_TRUE(received);
    EXPECT_GT(received->byteCount, 1000);
    EXPECT_EQ(received->platform, QStringLiteral("youtube"));
    // The exported file is temporary: once the run is over, the work folder must hold no files.
    EXPECT_TRUE(QDir(m_dir->filePath(QStringLiteral("work"))).entryList(QDir::Files).isEmpty());
}

TEST_F(PublishingRun, CancellingTheCloudJobStopsTheExport)
{
    queue.addTarget(SocialPlatform::vimeo);
    const QueuePublishTarget target = *queue.composingTarget();
    QObject owner;
    ASSERT_TRUE(PublishExportRun::start(services(), target, &owner));
    auto* run = owner.findChild<PublishExportRun*>();
    QEventLoop loop;
    // Cancelling may end the run before the loop starts. A quit() sent that early is lost, and
    // exec() would then sit until the timeout, so the flag decides whether to wait at all.
    bool ended = false;
    QObject::connect(run, &PublishExportRun::ended, &loop, [&] {
        ended = true;
        loop.quit();
    });
    cloud.cancel(cloud.jobs()[0].id);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    if (!ended)
        loop.exec();
    EXPECT_TRUE(ended);
    // The two records differ on purpose of the check: the cloud job reads as canceled, while the
    // queue's target reads as failed.
    EXPECT_EQ(cloud.jobs()[0].status, CloudJobStatus::canceled);
    EXPECT_EQ(queue.target(target.id)->status, QueuePublishStatus::failed);
    EXPECT_TRUE(standin.uploadIDs().isEmpty());
}

// A target linked to a publishing pack exports at once but uploads only once the
// pack's "publish" approval is given; a rejection fails it with nothing uploaded.
TEST_F(PublishingRun, APacksApprovalHoldsTheTargetsUpload)
{
    // Both passes share the fixture's queue, cloud jobs and service, so uploads are counted
    // relative to the start of a pass, and job 0 must be the job of the current pass.
    for (const bool approve : {true, false}) {
        SCOPED_TRACE(approve ? "approved" : "rejected");
        const auto dir = makeTempDir();
        // Packs and approvals keep their state in these defaults. A new file per pass stops the
        // approved pack of the first pass from reaching the second.
        UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
        ActivityCenter activity;
        ApprovalCenterDependencies deps;
        deps.defaults = &defaults;
        deps.signedInUserId = [] { return std::optional<QString>(QStringLiteral("u1")); };
        deps.activity = &activity;
        ApprovalCenter center(std::move(deps));
        // The two objects are linked both ways: the requester lets the pack store ask the center
        // for an approval, and follow() carries the center's decision back to the pack. Both need
        // the center to exist first.
        PublishingPackStore packs(defaults, PublishingPackApprovals::requester(center));
        PublishingPackApprovals::follow(center, packs);

        queue.addTarget(SocialPlatform::tiktok);
        QueuePublishTarget target = *queue.composingTarget();
        // addForTarget() creates the pack and returns its ID. Setting that on the target is what
        // makes the run wait.
        target.packID = packs.addForTarget(QStringLiteral("Launch"), target);
        PublishExportServices withPacks = services();
        withPacks.packs = &packs;
        QObject owner;
        const qsizetype uploadsBefore = standin.uploadIDs().size();
        const auto started = PublishExportRun::start(withPacks, target, &owner);
        ASSERT_TRUE(started) << started.error().toStdString();
        EXPECT_EQ(*started,
                  QStringLiteral("Exporting “My Video” for TikTok; it uploads once the publishing pack "
                                 "“Launch” is approved."));
        // Starting the run has already asked for approval: the pack is pending and names its
        // record, whose ID the test uses below to decide.
        const PublishingPack pending = *packs.pack(*target.packID);
        EXPECT_EQ(pending.status, PublishingPackStatus::pendingApproval);
        ASSERT_TRUE(pending.approvalRecordID);
        EXPECT_EQ(center.record(*pending.approvalRecordID)->kind, ApprovalKind::publish);

        // The export finishes and the file waits.
        const auto waiting = [&] {
            // Status alone is not enough, since a target that has not begun exporting may be
            // queued as well. The word in the message marks the finished export.
            const auto t = queue.target(target.id);
            return t && t->status == QueuePublishStatus::queued && t->statusMessage
                && t->statusMessage->contains(QStringLiteral("waiting"));
        };
        QEventLoop loop;
        const auto watch = QObject::connect(&queue, &PublishingQueueStore::changed, &loop, [&] {
            if (waiting())
                loop.quit();
        });
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
        // The state is checked before entering the loop, because a change that happened earlier
        // sends no further signal.
        if (!waiting())
            loop.exec();
        // From here on the queue's changes belong to the upload or the rejection, and this loop
        // has no more use for them.
        QObject::disconnect(watch);
        ASSERT_TRUE(waiting()) << queue.target(target.id)->statusMessage.value_or(QString()).toStdString();
        EXPECT_EQ(*queue.target(target.id)->statusMessage,
                  QStringLiteral("Exported; waiting for the publishing pack “Launch” to be approved."));
        // The export is done, yet nothing has reached the service, and the cloud job stays running
        // because the run is not over.
        EXPECT_EQ(standin.uploadIDs().size(), uploadsBefore);
        EXPECT_EQ(cloud.jobs()[0].status, CloudJobStatus::running);

        auto* run = owner.findChild<PublishExportRun*>();
        ASSERT_TRUE(run);
        // A rejection ends the run inside reject(), before any loop runs; an
        // approval ends it once the upload finishes, on a later turn.
        bool ended = false;
        // A separate loop serves the second wait. The connection is made before the decision, so
        // an end that comes during reject() is still recorded in `ended`.
        QEventLoop end;
        QObject::connect(run, &PublishExportRun::ended, &end, [&] {
            ended = true;
            end.quit();
        });
        QTimer::singleShot(120'000, &end, &QEventLoop::quit);
        if (approve)
            ASSERT_TRUE(center.approve(*pending.approvalRecordID));
        else
            ASSERT_TRUE(center.reject(*pending.approvalRecordID));
        if (!ended)
            end.exec();
        ASSERT_TRUE(ended);
        if (approve) {
            EXPECT_EQ(queue.target(target.id)->status, QueuePublishStatus::live);
            // Approval releases exactly one upload, of the file that was already exported.
            EXPECT_EQ(standin.uploadIDs().size(), uploadsBefore + 1);
            EXPECT_EQ(cloud.jobs()[0].status, CloudJobStatus::succeeded);
        } else {
            EXPECT_EQ(queue.target(target.id)->status, QueuePublishStatus::failed);
            EXPECT_EQ(*queue.target(target.id)->statusMessage,
                      QStringLiteral("The publishing pack “Launch” was not approved; nothing was uploaded."));
            EXPECT_EQ(standin.uploadIDs().size(), uploadsBefore);
            // A rejection counts as a failure of the job, unlike a cancel by the user, which
            // leaves it canceled.
            EXPECT_EQ(cloud.jobs()[0].status, CloudJobStatus::failed);
        }
    }

    // A target whose pack is gone does not start.
    queue.addTarget(SocialPlatform::youtube);
    // The pack ID refers to nothing: these services bring no pack store. start() must refuse with
    // an error instead of publishing without the approval.
    QueuePublishTarget orphan = *queue.composingTarget();
    orphan.packID = QStringLiteral("gone");
    QObject owner;
    const auto refused = PublishExportRun::start(services(), orphan, &owner);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              QStringLiteral("The publishing pack of “My Video” no longer exists: choose another or none."));
    // The refusal is recorded in the queue as well, although the test did not enqueue this target.
    EXPECT_EQ(queue.target(orphan.id)->status, QueuePublishStatus::failed);
}

TEST_F(PublishingRun, EachPresetWritesItsCodecAndSize)
{
    // A handful of frames (the Out mark at frame 3): what is checked is what each
    // preset writes, not how much of it.
    store->seek(3);
    // The Out mark is set at the playhead, so the seek has to come first.
    store->setOutPoint();
    struct Case {
        QueueExportPreset preset;
        const char* codec;
        const char* profile;
    };
    // A null profile means that the profile is not checked. The ProRes presets need it, because
    // the codec name is the same for both.
    for (const Case& c :
         {Case{QueueExportPreset::h264_1080p, "h264", nullptr}, Case{QueueExportPreset::h264_720p, "h264", nullptr},
          Case{QueueExportPreset::vertical_1080p, "h264", nullptr},
          Case{QueueExportPreset::prores422, "prores", "Standard"}, Case{QueueExportPreset::proresHQ, "prores", "4444"},
          Case{QueueExportPreset::h265_4k, "hevc", nullptr}, Case{QueueExportPreset::gif, "gif", nullptr}}) {
        // The request is made anew for each preset, so settings left by one configure() call
        // cannot leak into the next.
        auto request = StoreExportRequest::make(*store);
        ASSERT_TRUE(request);
        ASSERT_TRUE(PublishExportRun::configure(*request, c.preset));
        // The preset's number keeps the outputs apart. The extension goes with the codec: mov for
        // the two ProRes presets, gif for the GIF and mp4 for the rest.
        request->outputPath =
            m_dir->filePath(QStringLiteral("out-%1.%2")
                                .arg(int(c.preset))
                                .arg(c.preset == QueueExportPreset::prores422 || c.preset == QueueExportPreset::proresHQ
                                         ? QStringLiteral("mov")
                                         : c.preset == QueueExportPreset::gif ? QStringLiteral("gif")
                                                                              : QStringLiteral("mp4")));
        const auto result = TimelineExporter::run(*request);
        ASSERT_TRUE(result) << result.error().description().toStdString();
        const QSize size = nominalFrameSize(c.preset);
        const QString probed =
            MediaFixtures::ffprobe(request->outputPath, QStringLiteral("stream=codec_name,width,height,profile"),
                                   {QStringLiteral("-select_streams"), QStringLiteral("v:0")});
        // The probe returns its fields as one text, so the checks look for each value inside it
        // and do not depend on the order in which ffprobe prints them.
        EXPECT_TRUE(probed.contains(QString::fromLatin1(c.codec))) << probed.toStdString();
        EXPECT_TRUE(probed.contains(QString::number(size.width()))) << probed.toStdString();
        EXPECT_TRUE(probed.contains(QString::number(size.height()))) << probed.toStdString();
        if (c.profile) {
            EXPECT_TRUE(probed.contains(QString::fromLatin1(c.profile))) << probed.toStdString();
        }
    }
}

} // namespace
