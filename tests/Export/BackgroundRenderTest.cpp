/*
 * Runs the render panel's background tasks from request to finished file. A test opens a project,
 * makes a RenderBackgroundStore over a real RenderQueue, adds tasks and starts the queue; results
 * are read back from the task list, the status text, ffprobe and the caches on disk. The order
 * matters: open builds the project store that make hands on, and changes to folders come before
 * make. The last two tests give the queue a worker of their own, so that pausing can be checked at
 * a known point of the work.
 */
#include "Export/BackgroundRenderJobs.h"
#include "Export/ProxyGenerator.h"
#include "Export/RenderBackgroundStore.h"
#include "Export/RenderCache.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/ThumbnailCache.h"
#include "Media/ThumbnailRefresh.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

using test::MediaFixtures;

// Background tasks over a real queue and real media: a project of two clips of
// one generated 2 s colour-and-tone file (frames 0–29 and 30–59 of the timeline).
class BackgroundRender : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(u"queue"_s), registry);
        folders.package = m_dir->filePath(u"Trip.oryn"_s);
        folders.renderCache = m_dir->filePath(u"RenderCache"_s);
        folders.proxies = m_dir->filePath(u"Proxies"_s);
        QDir().mkpath(folders.package);
    }
    // Taken down against the order of use: the background store is made over the queue and the
    // project store, the queue over the registry. Jobs still running are waited for before the
    // base clears up.
    void TearDown() override
    {
        background.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    // Both clips use one asset, A from its start and B from source frames 30 to 60, so a task made
    // per file and a task made per range can be told apart. The 320 by 180 frame is the size the
    // rendered movies are expected to have.
    void open(const QString& file)
    {
        Clip a = test::clip(u"A"_s, 0, 30);
        a.assetId = u"asset"_s;
        Clip b = test::clip(u"B"_s, 30, 30);
        b.assetId = u"asset"_s;
        b.sourceInFrame = 30;
        b.sourceOutFrame = 60;
        Project p = test::project({test::timeline(u"T1"_s, {a, b})});
        p.width = 320;
        p.height = 180;
        MediaAsset asset;
        asset.id = u"asset"_s;
        asset.name = u"tone"_s;
        asset.filePath = file;
        p.mediaAssets = {asset};
        store = makeStore(p);
    }
    // Needs open to have run, as it passes on the project store. Called again, it replaces the
    // panel's store while the queue and its jobs stay.
    RenderBackgroundStore& make(bool backgroundRendering = false)
    {
        background = std::make_unique<RenderBackgroundStore>(*queue, store.get(), folders);
        background->setBackgroundRenderEnabled(backgroundRendering);
        return *background;
    }
    // Waits until every task has ended, well or badly, so callers still check the status. An empty
    // list does not count as finished, although all_of would accept it; a waiting or paused task
    // keeps the wait going up to ten minutes.
    bool waitUntilFinished()
    {
        return QTest::qWaitFor(
            [&] {
                return !background->tasks().isEmpty()
                    && std::ranges::all_of(background->tasks(), [](const RenderTask& t) {
                           return t.status == RenderStatus::complete || t.status == RenderStatus::failed;
                       });
            },
            600'000);
    }
    // Reads entries of the first video stream. The values come one to a line, in ffprobe's own
    // order rather than the order asked for.
    static QString probe(const QString& file, const char* entries)
    {
        return MediaFixtures::ffprobe(file, QString::fromLatin1(entries), {u"-select_streams"_s, u"v:0"_s});
    }
    QString tone() { return fixtures.colourToneMp4(u"orange"_s, 440, 2); }

    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<RenderBackgroundStore> background;
    RenderBackgroundFolders folders;
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(BackgroundRender, OptionsStartAsTheirDefaultsAndStayInRange)
{
    open(tone());
    RenderBackgroundStore& s = make(true);
    EXPECT_TRUE(s.tasks().isEmpty());
    EXPECT_FALSE(s.isRunning());
    EXPECT_TRUE(s.status().isEmpty());
    EXPECT_TRUE(s.backgroundRenderEnabled());
    EXPECT_EQ(s.renderCPUCores(), 4);
    EXPECT_EQ(s.renderQuality(), u"High"_s);
    EXPECT_EQ(s.queueStats(), RenderBackgroundStore::QueueStats{});

    // Core counts are clamped to the range 1 to 16: 0 and -3 become 1, 99 becomes 16, and 7 stays.
    const std::pair<int, int> cores[] = {{0, 1}, {1, 1}, {7, 7}, {16, 16}, {99, 16}, {-3, 1}};
    for (const auto& [given, kept] : cores) {
        s.setRenderCPUCores(given);
        EXPECT_EQ(s.renderCPUCores(), kept) << given;
    }
    // Draft is taken; Ultra is unknown and best differs from Best in case, so both leave Draft in
    // place.
    s.setRenderQuality(u"Draft"_s);
    s.setRenderQuality(u"Ultra"_s);
    s.setRenderQuality(u"best"_s);
    EXPECT_EQ(s.renderQuality(), u"Draft"_s) << "only the four named qualities";

    s.setPauseOnBattery(true);
    EXPECT_TRUE(queue->pausesOnBattery()) << "the option is the queue's";
    s.setPauseOnBattery(false);
    EXPECT_FALSE(queue->pausesOnBattery());
}

TEST_F(BackgroundRender, TheOptionsSteerTheEncodersOfNewTasks)
{
    open(tone());
    RenderBackgroundStore& s = make();
    // Each row holds a quality, its encoder speed preset and its ProRes profile. Normal and High
    // share a profile and differ in the preset alone.
    const std::tuple<QString, QString, QString> qualities[] = {
        {u"Draft"_s, u"ultrafast"_s, u"ProRes LT"_s},
        {u"Normal"_s, u"veryfast"_s, u"ProRes 422"_s},
        {u"High"_s, u"medium"_s, u"ProRes 422"_s},
        {u"Best"_s, u"slow"_s, u"ProRes HQ"_s},
    };
    for (const auto& [quality, preset, profile] : qualities) {
        EXPECT_EQ(BackgroundRenderJobs::speedPreset(quality), preset);
        EXPECT_EQ(BackgroundRenderJobs::renderProfile(quality), profile);
    }
    // The options go into a job's settings when its task is added, so they are set first. Proxies
    // take the speed preset, a render takes the ProRes profile, and both take the thread count.
    s.setRenderCPUCores(3);
    s.setRenderQuality(u"Best"_s);
    s.addTask(RenderTaskType::proxies);
    s.addTask(RenderTaskType::renderAll);
    ASSERT_EQ(queue->jobs().size(), 2);
    const RenderQueueJob& proxy = queue->jobs()[0];
    EXPECT_EQ(proxy.settings.value("encoderThreads", 0), 3);
    EXPECT_EQ(proxy.settings.value("speedPreset", std::string()), "slow");
    const RenderQueueJob& render = queue->jobs()[1];
    EXPECT_EQ(render.settings.value("encoderThreads", 0), 3);
    EXPECT_EQ(render.settings["advanced"].value("videoCodec", std::string()), "ProRes HQ");
    EXPECT_FALSE(queue->isStarted()) << "with background rendering off, tasks wait for Start";
}

TEST_F(BackgroundRender, OptimizedMediaIsAProRes422TranscodeInThePackage)
{
    const QString source = tone();
    ASSERT_FALSE(source.isEmpty());
    open(source);
    RenderBackgroundStore& s = make();
    s.addTask(RenderTaskType::videoOptimized);
    ASSERT_EQ(s.tasks().size(), 1) << "one file, used twice, is transcoded once";
    EXPECT_EQ(s.tasks()[0].name, u"Optimized Media — tone"_s);
    EXPECT_EQ(s.tasks()[0].status, RenderStatus::waiting);
    EXPECT_EQ(s.status(), u"Task added to queue"_s);
    s.start();
    ASSERT_TRUE(waitUntilFinished());
    const RenderTask task = s.tasks()[0];
    ASSERT_EQ(task.status, RenderStatus::complete) << task.error.toStdString();
    EXPECT_EQ(task.eta, u"Done"_s);
    const QString output = queue->job(task.id)->outputPath;
    EXPECT_EQ(QFileInfo(output).absolutePath(), QDir(folders.package).filePath(u"Optimized Media"_s));
    EXPECT_EQ(probe(output, "stream=codec_name,profile,width,height,pix_fmt"),
              u"prores\nStandard\n320\n180\nyuv422p10le"_s);
    const double seconds = probe(output, "format=duration").toDouble();
    EXPECT_NEAR(seconds, 2.0, 0.04);
    EXPECT_EQ(MediaFixtures::ffprobe(output, u"stream=codec_name,sample_rate"_s, {u"-select_streams"_s, u"a:0"_s}),
              u"pcm_s24le\n48000"_s);
    // The size is given in whole megabytes, rounded to the nearest: 700,000 bytes are 0.67 MB and
    // show as 1, anything under half a megabyte shows as 0.
    EXPECT_EQ(task.fileSizeMB, qint64(std::llround(double(QFileInfo(output).size()) / (1024.0 * 1024.0))));
    EXPECT_EQ(s.status(), u"All tasks complete"_s);

    // Asking again adds no task, as the output of the first run already exists; the status says
    // why.
    s.addTask(RenderTaskType::videoOptimized);
    EXPECT_EQ(s.status(), u"Every video file already has its optimized media."_s);
    EXPECT_EQ(s.tasks().size(), 1);
}

TEST_F(BackgroundRender, TasksThatCannotBeMadeSaySoAndQueueNothing)
{
    open(tone());
    // An empty package path is how an unsaved project looks to the background store, so it is
    // cleared before make passes the folders on. No clip is selected either, which gives the
    // second refusal.
    folders.package.clear();
    RenderBackgroundStore& s = make();
    const std::pair<RenderTaskType, QString> refusals[] = {
        {RenderTaskType::videoOptimized, u"Save the project first: optimized media is kept in its package."_s},
        {RenderTaskType::renderSelection, u"Select the clips to render first."_s},
    };
    for (const auto& [type, message] : refusals) {
        s.addTask(type);
        EXPECT_EQ(s.status(), message);
    }
    EXPECT_TRUE(queue->jobs().isEmpty());

    // A timeline of titles only uses no video files.
    Project titles = test::project({test::timeline(u"T1"_s, {test::clip(u"T"_s, 0, 30, NLEClipType::title)})});
    store = makeStore(titles);
    RenderBackgroundStore& bare = make();
    for (RenderTaskType type : {RenderTaskType::proxies, RenderTaskType::thumbnails}) {
        bare.addTask(type);
        EXPECT_EQ(bare.status(), u"The timeline uses no video files."_s);
    }
    EXPECT_TRUE(queue->jobs().isEmpty());
}

TEST_F(BackgroundRender, ProxiesAreSmallH264CopiesThePlayerFinds)
{
    const QString source = fixtures.sizedClip(1280, 720);
    ASSERT_FALSE(source.isEmpty());
    open(source);
    RenderBackgroundStore& s = make(true);
    s.addTask(RenderTaskType::proxies);
    EXPECT_TRUE(queue->isStarted()) << "background rendering starts the queue";
    ASSERT_TRUE(waitUntilFinished());
    ASSERT_EQ(s.tasks()[0].status, RenderStatus::complete) << s.tasks()[0].error.toStdString();
    // A separate ProxyGenerator works out the path from the folder and the asset id, so the task
    // must have stored its file under the same rule. The 1280 by 720 source comes out at three
    // quarters of its size, 960 by 540.
    const QString proxy = ProxyGenerator(folders.proxies).proxyPath(u"asset"_s);
    EXPECT_EQ(probe(proxy, "stream=codec_name,width,height"), u"h264\n960\n540"_s);
    EXPECT_EQ(s.tasks()[0].fileSizeMB, qint64(std::llround(double(QFileInfo(proxy).size()) / (1024.0 * 1024.0))));
    s.addTask(RenderTaskType::proxies);
    EXPECT_EQ(s.status(), u"Every video file already has its proxy."_s);
}

TEST_F(BackgroundRender, ARenderedRangeStaysCurrentUntilOneOfItsClipsChanges)
{
    open(tone());
    RenderBackgroundStore& s = make();
    // Clip B covers frames 30 to 59, so the segment runs from 30 to 60 with the end left out: 30
    // frames, or one second at 30 frames a second. The 0.04 s of tolerance on the movie's duration
    // is a little more than one frame.
    store->setSelectedClipIDs({u"B"_s});
    s.addTask(RenderTaskType::renderSelection);
    ASSERT_EQ(s.tasks().size(), 1);
    EXPECT_EQ(s.tasks()[0].type, RenderTaskType::renderSelection);
    s.start();
    ASSERT_TRUE(waitUntilFinished());
    ASSERT_EQ(s.tasks()[0].status, RenderStatus::complete) << s.tasks()[0].error.toStdString();

    const QList<RenderCacheSegment> segments = RenderCache::segments(folders.renderCache);
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(segments[0].startFrame, 30);
    EXPECT_EQ(segments[0].endFrame, 60);
    EXPECT_EQ(segments[0].timelineId, u"T1"_s);
    EXPECT_EQ(probe(segments[0].moviePath, "stream=codec_name,width,height"), u"prores\n320\n180"_s);
    EXPECT_NEAR(probe(segments[0].moviePath, "format=duration").toDouble(), 1.0, 0.04);

    EXPECT_FALSE(RenderCache::currentAt(*store, 10, folders.renderCache)) << "frame 10 is outside the render";
    EXPECT_EQ(RenderCache::currentAt(*store, 45, folders.renderCache), segments[0]);
    s.addTask(RenderTaskType::renderSelection);
    EXPECT_EQ(s.status(), u"This range is already rendered."_s);

    // Selection and edits to clips outside the range leave it current; an edit of its clip does not.
    store->setSelectedClipIDs({u"A"_s});
    EXPECT_TRUE(store->setClipsColorGrade({u"A"_s}, 0.5, 1.0, 1.0));
    EXPECT_EQ(RenderCache::currentAt(*store, 45, folders.renderCache), segments[0]);
    EXPECT_TRUE(store->setClipsColorGrade({u"B"_s}, 0.5, 1.0, 1.0));
    // The same frame and folder now give no segment, so being current depends on the state of the
    // project and not merely on a movie being there.
    EXPECT_FALSE(RenderCache::currentAt(*store, 45, folders.renderCache));
}

TEST_F(BackgroundRender, ClearingRemovesOnlyTheCachesOwnFiles)
{
    open(tone());
    RenderBackgroundStore& s = make();
    s.addTask(RenderTaskType::renderAll);
    s.start();
    ASSERT_TRUE(waitUntilFinished());
    ASSERT_EQ(RenderCache::segments(folders.renderCache).size(), 1);
    // Copied before the clearing, since its key and movie path are needed afterwards to show that
    // both files are gone. The two clips went into this one segment.
    const RenderCacheSegment ours = RenderCache::segments(folders.renderCache).first();

    // Files of others: a movie of a key's shape without a manifest, one whose
    // manifest another program wrote, a user's own movie.
    const QString stranger = QString(64, u'a');
    const QString forged = QString(64, u'b');
    // The file is closed on return, so its bytes are written out before the clear task runs. A
    // failed open leaves just this lambda, with the test marked as failed.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folders.renderCache).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(stranger + u".mov"_s, "movie");
    write(forged + u".mov"_s, "movie");
    // The key matches the file name, so the madeBy value is what has to give this manifest away.
    write(forged + u".json"_s,
          R"({"madeBy":"someone else","key":")" + forged.toLatin1()
              + R"(","timelineId":"T1","startFrame":0,"endFrame":9})");
    write(u"holiday.mov"_s, "movie");

    s.addTask(RenderTaskType::clearRendered);
    s.start();
    ASSERT_TRUE(waitUntilFinished());
    EXPECT_FALSE(QFileInfo::exists(ours.moviePath));
    EXPECT_FALSE(QFileInfo::exists(RenderCache::manifestPath(folders.renderCache, ours.key)));
    const QStringList left = QDir(folders.renderCache).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{stranger + u".mov"_s, forged + u".json"_s, forged + u".mov"_s, u"holiday.mov"_s}));
    EXPECT_EQ(s.tasks()[1].fileSizeMB, 0);
}

TEST_F(BackgroundRender, ThumbnailsAreDecodedAgainIntoTheOpenCaches)
{
    open(tone());
    // The loader gives no images, so a thumbnail that turns up in this cache came from the refresh
    // task. install ties the queue to the thumbnail work and therefore comes before the start.
    ThumbnailCache cache([](const QUrl&) -> std::optional<QList<QImage>> { return std::nullopt; });
    ThumbnailRefresh::install(*queue);
    RenderBackgroundStore& s = make();
    s.addTask(RenderTaskType::thumbnails);
    EXPECT_TRUE(s.tasks()[0].name.startsWith(u"Update Thumbnails — "_s));
    s.start();
    ASSERT_TRUE(waitUntilFinished());
    ASSERT_EQ(s.tasks()[0].status, RenderStatus::complete);
    // The task and the cache are waited for separately, so the test does not rely on the images
    // arriving before the task shows as complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.cache().contains(u"asset"_s); }, 600'000));
    EXPECT_EQ(cache.cache().value(u"asset"_s).size(), 1) << "a 2 s file has one frame every 2 s";
}

// The panel's state table over a worker that runs until told to stop.
TEST_F(BackgroundRender, StartPauseRemoveAndClearFollowTheQueue)
{
    open(tone());
    // Reports a quarter done and then holds on until cancelled, so the first task stays in
    // processing for as long as the test needs and cannot finish by itself.
    queue->setWorker(RenderJobKind::thumbnails, [](const RenderQueueJob& job, JobContext& context) -> RenderJobOutcome {
        if (job.name.contains(u"fail"_s))
            return std::unexpected(u"The disk is full."_s);
        context.setProgress(0.25f);
        context.waitUntilCancelled();
        return std::unexpected(u"Cancelled"_s);
    });
    RenderBackgroundStore& s = make();
    s.addTask(RenderTaskType::thumbnails);
    s.addTask(RenderTaskType::clearRendered);
    ASSERT_EQ(s.tasks().size(), 2);
    const QString first = s.tasks()[0].id;
    s.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tasks()[0].status == RenderStatus::processing; }, 600'000));
    EXPECT_EQ(s.queueStats().processing, 1);
    s.removeTask(first);
    EXPECT_EQ(s.tasks().size(), 2) << "a processing task cannot be removed";

    s.pauseQueue();
    EXPECT_EQ(s.status(), u"Queue paused"_s);
    EXPECT_FALSE(s.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tasks()[0].status == RenderStatus::paused; }, 600'000));
    EXPECT_EQ(s.tasks()[1].status, RenderStatus::waiting) << "nothing else started";

    // A waiting task can be removed, unlike the processing one above. Start then takes up the
    // paused task again, and the second pause leaves it for clearCompleted to pass over.
    s.removeTask(s.tasks()[1].id);
    ASSERT_EQ(s.tasks().size(), 1);
    s.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tasks()[0].status == RenderStatus::processing; }, 600'000));
    s.pauseQueue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tasks()[0].status == RenderStatus::paused; }, 600'000));
    s.clearCompleted();
    EXPECT_EQ(s.tasks().size(), 1) << "paused tasks stay";
}

// Pause and Start over a worker of ten steps that the test lets through.
TEST_F(BackgroundRender, APausedTaskGoesOnFromWhereItStopped)
{
    open(tone());
    // Gate and counter are atomic because the worker runs on another thread while the test waits
    // in its event loop. With the gate at 3, steps 1 to 3 pass and the worker waits before step 4,
    // which puts progress at 0.3.
    std::atomic<int> allowed{3};
    std::atomic<int> runs{0};
    queue->setWorker(RenderJobKind::thumbnails, [&](const RenderQueueJob&, JobContext& context) -> RenderJobOutcome {
        ++runs;
        for (int step = 1; step <= 10; ++step) {
            while (!context.isCancelled() && allowed.load() < step)
                QThread::msleep(2); // the worker's own pace, not the test's
            if (context.isCancelled())
                return std::unexpected(u"Cancelled"_s);
            context.setProgress(float(step) / 10.0f);
        }
        return {};
    });
    RenderBackgroundStore& s = make();
    s.addTask(RenderTaskType::thumbnails);
    s.start();
    // The small margin takes up the rounding of 3 / 10 as a float, here and in the comparison
    // after the pause.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.tasks().isEmpty() && s.tasks()[0].progress >= 0.3 - 1e-6; }, 600'000));
    s.pauseQueue();
    ASSERT_EQ(s.tasks()[0].status, RenderStatus::paused);
    EXPECT_NEAR(s.tasks()[0].progress, 0.3, 1e-6) << "its progress is kept";
    EXPECT_EQ(s.status(), u"Queue paused"_s);

    // Opened while the task is paused, so the remaining seven steps can run after start. Had the
    // pause cancelled the worker, it would have returned and been called anew, and runs would be
    // 2.
    allowed = 10;
    s.start();
    ASSERT_TRUE(waitUntilFinished());
    EXPECT_EQ(s.tasks()[0].status, RenderStatus::complete);
    EXPECT_EQ(runs.load(), 1) << "the paused run went on rather than starting over";
    EXPECT_EQ(queue->job(s.tasks()[0].id)->attempts, 1);
}

} // namespace
} // namespace oryn
