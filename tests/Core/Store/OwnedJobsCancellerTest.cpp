// A clip's jobs end when an edit removes the clip, a project's when another
// project replaces it or the editor closes; the jobs of what stays run on.

#include "Core/Store/OwnedJobsCanceller.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/ProxyGenerator.h"
#include "Export/TimelineExporter.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace oryn {
namespace {

using namespace test;

// Sets up a project with clips "a" and "b" and a canceller watching its store. The canceller is
// given only the store, yet the tests expect it to stop jobs in registries they create themselves,
// so what links a job to an edit is the owner id in its key.
class OwnedJobs : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project(
            {timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 60)})}));
        canceller = std::make_unique<OwnedJobsCanceller>(*store);
    }
    void TearDown() override
    {
        // Jobs from held() return only when cancelled, so any a test leaves running must be
        // stopped here before the fixture is taken down.
        registry.shutdown();
        StoreTest::TearDown();
    }

    // Starts a job that never ends by itself. A cancelled state seen in a test therefore comes
    // from the canceller, and a job that was spared is still running when it is checked.
    Job<void> held(const QString& owner, const QString& kind)
    {
        return registry.start({owner, kind}, [](JobContext& context) { context.waitUntilCancelled(); });
    }

    JobRegistry registry;
    std::unique_ptr<EditorStore> store;
    // Declared after the store it refers to, so it is destroyed first.
    std::unique_ptr<OwnedJobsCanceller> canceller;
};

TEST_F(OwnedJobs, DeletingAClipCancelsItsJobsOnly)
{
    auto cutsOfA = held(QStringLiteral("a"), QStringLiteral("sceneCuts"));
    auto proxyOfA = held(QStringLiteral("a"), QStringLiteral("proxy"));
    auto cutsOfB = held(QStringLiteral("b"), QStringLiteral("sceneCuts"));
    auto ofProject = held(QStringLiteral("PROJECT-1"), QStringLiteral("perception"));

    // The cancellation is expected to be visible as soon as the edit returns, without a turn of
    // the event loop.
    ASSERT_TRUE(store->deleteClips({QStringLiteral("a")}));
    EXPECT_TRUE(cutsOfA.isCancelled());
    EXPECT_TRUE(proxyOfA.isCancelled());
    EXPECT_FALSE(cutsOfB.isCancelled()) << "a clip that stays keeps its work";
    EXPECT_FALSE(ofProject.isCancelled());
    // Cancelling only asks a job to stop. The registry reports it as running until its function
    // has returned, so the test waits before asking.
    cutsOfA.waitForFinished();
    proxyOfA.waitForFinished();
    EXPECT_FALSE(registry.running(QStringLiteral("a"))) << "the removed clip's jobs have returned";
    EXPECT_TRUE(registry.running(QStringLiteral("b")));
}

// The renamed clip keeps its id, and the id is what counts. Deleting it afterwards shows that its
// job was still being watched, so the quiet rename was not simply a canceller that does nothing.
TEST_F(OwnedJobs, AnEditThatKeepsTheClipCancelsNothing)
{
    auto cutsOfA = held(QStringLiteral("a"), QStringLiteral("sceneCuts"));
    ASSERT_TRUE(store->renameClip(QStringLiteral("a"), QStringLiteral("Renamed")));
    ASSERT_EQ(store->currentTimeline()->primaryStoryline.at(0).name, QStringLiteral("Renamed"));
    EXPECT_FALSE(cutsOfA.isCancelled());
    ASSERT_TRUE(store->deleteClips({QStringLiteral("a")}));
    EXPECT_TRUE(cutsOfA.isCancelled());
}

TEST_F(OwnedJobs, ReplacingOrClosingTheProjectCancelsItsJobs)
{
    auto ofProject = held(QStringLiteral("PROJECT-1"), QStringLiteral("perception"));
    // Keyed by a project that is not open yet. It must survive the switch, which ends only the
    // jobs of the project being left, and then falls under the canceller once PROJECT-2 is the
    // open one.
    auto ofOther = held(QStringLiteral("PROJECT-2"), QStringLiteral("perception"));
    store->updateProject([](Project& p) { p.name = QStringLiteral("Same project"); });
    EXPECT_FALSE(ofProject.isCancelled()) << "a change of the same project is not a close";

    Project next = project({timeline(QStringLiteral("U"), {clip(QStringLiteral("c"), 0, 30)})});
    next.id = QStringLiteral("PROJECT-2");
    store->setProject(next);
    EXPECT_TRUE(ofProject.isCancelled());
    EXPECT_FALSE(ofOther.isCancelled());

    canceller.reset();
    EXPECT_TRUE(ofOther.isCancelled()) << "closing the editor closes its project";
}

// The jobs the editor keys by what they belong to, each run for real: a clip's
// audio measurement, the project's export, an asset's proxy.
class OwnedRealJobs : public OwnedJobs {
protected:
    // Ten minutes is an upper limit for slow machines, not a delay: the wait returns as soon as
    // its condition holds.
    static constexpr int kRealJobWaitMs = 600'000;

    /// Holds the registry's one thread, so that the next job waits, keyed, until
    /// the test lets it start.
    void holdTheOnlyThread()
    {
        // Started without an owner, so no edit or closing can cancel it and free the thread too
        // early.
        holder = lone.start([](JobContext& context) { context.waitUntilCancelled(); });
    }
    void releaseTheOnlyThread()
    {
        // Waiting as well as cancelling makes sure the holder has left the thread when this
        // returns.
        holder.cancel();
        holder.waitForFinished();
    }
    void TearDown() override
    {
        // Stops the holder too, in case a test failed before it released the thread.
        lone.shutdown();
        OwnedJobs::TearDown();
    }

    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    // With a single thread, one blocked job is enough to keep every later one in the queue.
    JobRegistry lone{1};
    Job<void> holder;
};

TEST_F(OwnedRealJobs, DeletingAClipStopsItsAudioMeasurementAndStoresNothing)
{
    // Each measurement runs until it is asked to stop, then reports what it had. The
    // count is shared with the measurements: the one left running is stopped when the
    // cache goes at the end of the test, and may count after the test has returned.
    auto stopped = std::make_shared<std::atomic<int>>(0);
    // The wait blocks while the flag is false, so a measurement ends only on request. It then
    // returns a partial result with a real peak value, which the cache must discard and not store.
    ClipAudioAnalysisCache cache([stopped](const QString&, const std::atomic<bool>& cancel) {
        cancel.wait(false);
        ++*stopped;
        ClipAudioAnalysis partial;
        partial.peakDb = -3.0;
        return partial;
    });
    cache.request(QStringLiteral("a"), QStringLiteral("/media/a.wav"));
    cache.request(QStringLiteral("b"), QStringLiteral("/media/b.wav"));
    // The cache runs its jobs in the shared media registry, not in one of the fixture's, so the
    // deletion has to reach that one as well.
    ASSERT_TRUE(JobRegistry::media().running(QStringLiteral("a"), QString(ClipAudioAnalysisCache::kJobKind)));

    // Connected after both requests, so the single signal expected below belongs to the stopped
    // measurement alone.
    QSignalSpy changed(&cache, &ClipAudioAnalysisCache::changed);
    ASSERT_TRUE(store->deleteClips({QStringLiteral("a")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isAnalyzing(QStringLiteral("a")); }, kRealJobWaitMs));
    EXPECT_FALSE(cache.analysis(QStringLiteral("a"))) << "a measurement stopped part way is no analysis";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stopped->load(), 1);
    EXPECT_TRUE(cache.isAnalyzing(QStringLiteral("b"))) << "the clip that stays is still measured";
    EXPECT_TRUE(JobRegistry::media().running(QStringLiteral("b"), QString(ClipAudioAnalysisCache::kJobKind)));
}

// The export is cancelled while it still waits behind the holder. It must already count as running
// under the project's key at that point, then finish with the cancelled error and leave no output
// file.
TEST_F(OwnedRealJobs, ClosingTheProjectCancelsItsExport)
{
    holdTheOnlyThread();
    TimelineExportRequest request;
    request.clips = {{fixtures.indexedH264Mp4(), 0, 2}};
    request.outputPath = dir->filePath("closing.mp4");
    request.renderSizeOverride = QSize(320, 180);
    auto job =
        TimelineExporter::start(request, lone, {QStringLiteral("PROJECT-1"), QString(TimelineExporter::kJobKind)});
    ASSERT_TRUE(lone.running(QStringLiteral("PROJECT-1"), QString(TimelineExporter::kJobKind)));

    canceller.reset(); // the editor closes with its project
    EXPECT_TRUE(job.isCancelled());
    // The thread is freed before waiting for the export, which cannot get its turn while the
    // holder occupies it.
    releaseTheOnlyThread();
    job.waitForFinished();
    ASSERT_FALSE(job.result());
    EXPECT_EQ(job.result().error(), TimelineExportError::cancelled());
    EXPECT_FALSE(QFileInfo::exists(dir->filePath("closing.mp4")));
}

TEST_F(OwnedRealJobs, ReplacingTheProjectOrRemovingTheAssetCancelsItsProxy)
{
    MediaAsset kept;
    kept.id = QStringLiteral("ASSET-KEPT");
    kept.filePath = fixtures.sizedClip(640, 360);
    // Both assets share one file and differ only in id, so cancelling by path would wrongly stop
    // both proxies.
    MediaAsset removed = kept;
    removed.id = QStringLiteral("ASSET-REMOVED");
    store->updateProject([&](Project& p) { p.mediaAssets = {kept, removed}; });

    ProxyGenerator generator(dir->filePath("proxies"), &lone);
    holdTheOnlyThread();
    auto ofRemoved = generator.generate(removed);
    auto ofKept = generator.generate(kept);
    ASSERT_TRUE(lone.running(removed.id, QString(ProxyGenerator::kJobKind)));

    // Dropping the asset from the list is enough; the project itself stays open, so the proxy of
    // the kept asset goes on.
    store->updateProject([&](Project& p) { p.mediaAssets = {kept}; });
    EXPECT_TRUE(ofRemoved.isCancelled()) << "the asset left the project";
    EXPECT_FALSE(ofKept.isCancelled());

    Project next = project({timeline(QStringLiteral("U"), {clip(QStringLiteral("c"), 0, 30)})});
    next.id = QStringLiteral("PROJECT-2");
    // The new project has no assets, so the kept asset leaves with the old project although its
    // job is keyed by the asset and not by the project.
    store->setProject(next);
    EXPECT_TRUE(ofKept.isCancelled()) << "its project was replaced";

    releaseTheOnlyThread();
    EXPECT_FALSE(ofRemoved.result());
    EXPECT_FALSE(ofKept.result());
    // Hidden files are listed too, so a partial file under a hidden name would also be noticed. A
    // folder that was never created gives an empty list as well.
    const QDir proxies(dir->filePath("proxies"));
    EXPECT_TRUE(proxies.entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no proxy, whole or partial";
}

} // namespace
} // namespace oryn
