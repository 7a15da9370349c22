/*
 * Runs the export queue as a user would through its model: add, fail, retry and remove, with real
 * exports writing into a temporary folder. Each test that exports calls open first, which builds a
 * one-clip project, its store and a model joining that store to the render queue. Exports run as
 * jobs in the background, so the tests wait for a row to reach a status before they look at files.
 * The final test checks the row's texts for durations and sizes without exporting anything.
 */
#include "Export/ExportQueueModel.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/QueuedExport.h"
#include "Platform/Foundation/ByteCountText.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace oryn {
namespace {

// The model is built on the queue and the store, and the queue on the registry, which fixes the
// order in which they are made and taken down.
class ExportQueue : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(QStringLiteral("queue")), registry);
        queue->setDefaultOutputFolder(m_dir->filePath(QStringLiteral("Exports")));
    }
    void TearDown() override
    {
        // The model goes before the queue it was given. Waiting for the registry then lets jobs
        // still winding down finish before the base class tears down what they may be using.
        model.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    // A project of one timeline showing `seconds` of `file` (missing files allowed).
    void open(const QString& file, qint64 frames)
    {
        Clip c = test::clip(QStringLiteral("A"), 0, frames);
        c.assetId = QStringLiteral("asset");
        Project p = test::project({test::timeline(QStringLiteral("T1"), {c})});
        // The small frame keeps exports quick, and its height is what the row shows as "H.264
        // 180p".
        p.width = 320;
        p.height = 180;
        MediaAsset asset;
        asset.id = QStringLiteral("asset");
        asset.filePath = file;
        p.mediaAssets = {asset};
        store = makeStore(p);
        model = std::make_unique<ExportQueueModel>(*queue, *store);
    }
    // Keeps the event loop turning while it waits, so the model can receive updates. The size
    // check comes first because the row may not exist yet or may have been removed. Gives false
    // after 600,000 ms, ten minutes.
    bool waitForStatus(int row, ExportJobStatus status)
    {
        return QTest::qWaitFor([&] { return model->jobs().size() > row && model->jobs()[row].status == status; },
                               600'000);
    }

    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ExportQueueModel> model;
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(ExportQueue, AddQueuesTheTimelineAndTheRowFollowsTheRealExportToItsFile)
{
    const QString source = fixtures.colourToneMp4(QStringLiteral("blue"), 440, 2);
    ASSERT_FALSE(source.isEmpty());
    open(source, 60);
    EXPECT_EQ(model->statusSummary(), QStringLiteral("0 encoding · 0 queued · 0 done"));

    model->addJob();
    ASSERT_EQ(model->jobs().size(), 1);
    // A copy, so the checks below describe the row as it was right after adding, even when the
    // live row moves on.
    const ExportJob first = model->jobs().first();
    EXPECT_EQ(first.name, QStringLiteral("New Export 1.mp4"));
    EXPECT_EQ(first.preset, QStringLiteral("H.264 180p"));
    EXPECT_EQ(first.duration, QStringLiteral("0:02"));
    // A dash stands in for the size until there is a finished file to measure.
    EXPECT_EQ(first.fileSize, QStringLiteral("—"));
    EXPECT_EQ(first.status, ExportJobStatus::queued);
    EXPECT_EQ(model->statusSummary(), QStringLiteral("Added: New Export 1.mp4"));

    // What was queued is a copy: removing the clip afterwards changes nothing.
    store->setProject(test::project({test::timeline(QStringLiteral("T1"), {})}));

    ASSERT_TRUE(waitForStatus(0, ExportJobStatus::done)) << model->jobs().first().error.toStdString();
    const QString output = m_dir->filePath(QStringLiteral("Exports/New Export 1.mp4"));
    ASSERT_TRUE(QFileInfo(output).isFile());
    EXPECT_NEAR(test::MediaFixtures::ffprobe(output, QStringLiteral("format=duration")).toDouble(), 2.0, 0.1);
    EXPECT_EQ(model->jobs().first().fileSize, ByteCountText::format(QFileInfo(output).size()));
    EXPECT_EQ(model->jobs().first().progress, 100.0);
}

TEST_F(ExportQueue, AFailedExportSaysWhyAndRetryQueuesItAgain)
{
    // The path is never created, so the job is accepted into the queue and fails when it runs.
    open(m_dir->filePath(QStringLiteral("missing.mp4")), 30);
    model->addJob();
    ASSERT_TRUE(waitForStatus(0, ExportJobStatus::failed));
    EXPECT_FALSE(model->jobs().first().error.isEmpty());
    const QString id = model->jobs().first().id;
    model->retry(id);
    EXPECT_EQ(model->statusSummary(), QStringLiteral("Retrying job"));
    // Retrying keeps the job and its id: the first run and this one make two attempts.
    EXPECT_EQ(queue->job(id)->attempts, 2);
    ASSERT_TRUE(waitForStatus(0, ExportJobStatus::failed));
    model->remove(id);
    EXPECT_TRUE(model->jobs().isEmpty());
    // Hidden files are listed too, so a leftover partial file would be caught under a dotted name
    // as well.
    EXPECT_TRUE(QDir(m_dir->filePath(QStringLiteral("Exports")))
                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(ExportQueue, NothingIsQueuedFromAnEmptyTimeline)
{
    // Built by hand because open always puts one clip on the timeline.
    store = makeStore(test::project({test::timeline(QStringLiteral("T1"), {})}));
    model = std::make_unique<ExportQueueModel>(*queue, *store);
    model->addJob();
    EXPECT_TRUE(model->jobs().isEmpty());
    EXPECT_EQ(model->statusSummary(), QStringLiteral("Nothing to export: the timeline is empty."));
}

TEST_F(ExportQueue, RemovingARunningExportStopsItAndLeavesNoFile)
{
    // Twenty seconds of video, so that the export is still busy when it is removed; a very short
    // one could be done before its encoding status was seen.
    const QString source = fixtures.silentH264Mp4(20);
    ASSERT_FALSE(source.isEmpty());
    open(source, 600);
    model->addJob();
    ASSERT_TRUE(waitForStatus(0, ExportJobStatus::encoding));
    model->remove(model->jobs().first().id);
    // Removing a running job has to stop it first, so the row is given time to disappear instead
    // of being checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->jobs().isEmpty(); }, 600'000));
    EXPECT_TRUE(queue->jobs().isEmpty());
    EXPECT_TRUE(QDir(m_dir->filePath(QStringLiteral("Exports")))
                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(ExportQueue, DurationsAndSizesReadAsTheRowShowsThem)
{
    const struct {
        double seconds;
        const char* text;
    } durations[] = {{0, "0:00"}, {2.4, "0:02"}, {252, "4:12"}, {3725, "1:02:05"}, {-1, "0:00"}};
    // Fractions of a second are dropped (2.4 reads 0:02), hours appear only when needed (3725 =
    // 3600 + 2 * 60 + 5 reads 1:02:05), and a negative length reads as zero.
    for (const auto& d : durations)
        EXPECT_EQ(ExportQueueModel::durationText(d.seconds), QString::fromUtf8(d.text)) << d.seconds;
    // Units are decimal: 45,600 bytes round to 46 KB, where 1024-byte units would give 45. A
    // single byte still shows as 1 KB, and megabytes carry one decimal.
    EXPECT_EQ(ByteCountText::format(1), QStringLiteral("1 KB"));
    EXPECT_EQ(ByteCountText::format(45'600), QStringLiteral("46 KB"));
    EXPECT_EQ(ByteCountText::format(12'345'678), QStringLiteral("12.3 MB"));
}

} // namespace
} // namespace oryn
