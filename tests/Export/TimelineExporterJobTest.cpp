#include "Export/TimelineExporter.h"

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JobWatcher.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <semaphore>

namespace oryn {
namespace {

constexpr int kWaitMs = 600'000;

class TimelineExporterJobTest : public ::testing::Test {
protected:
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    TimelineExportRequest request(double seconds)
    {
        TimelineExportRequest r;
        r.clips = {{fixtures.indexedH264Mp4(), 0, seconds}};
        r.outputPath = dir->filePath("job.mp4");
        r.renderSizeOverride = QSize(320, 180);
        r.qualityMode = ExportQualityMode::standard;
        return r;
    }
};

TEST_F(TimelineExporterJobTest, AStartedExportReportsProgressAndFinishesOnTheGuiThread)
{
    JobRegistry registry;
    auto job = TimelineExporter::start(request(2), registry);
    JobWatcher watcher;
    QList<float> progress;
    QObject::connect(&watcher, &JobWatcher::progressChanged, [&](float p) { progress.append(p); });
    QThread* finishedOn = nullptr;
    QObject::connect(&watcher, &JobWatcher::finished, [&] { finishedOn = QThread::currentThread(); });
    QSignalSpy finished(&watcher, &JobWatcher::finished);
    watcher.watch(job);
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(finishedOn, QCoreApplication::instance()->thread());
    ASSERT_TRUE(job.result()) << job.result().error().description().toStdString();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(QFileInfo(dir->filePath("job.mp4")).size() > 0);
}

TEST_F(TimelineExporterJobTest, CancellingTheJobEndsTheExportWithNoFile)
{
    JobRegistry registry;
    std::binary_semaphore encoding(0);
    auto job = registry.start([r = request(5), &encoding](JobContext& context) {
        bool told = false;
        return TimelineExporter::run(
            r,
            [&](float p) {
                if (p > 0 && !told) {
                    told = true;
                    encoding.release();
                }
            },
            context.cancelFlag());
    });
    encoding.acquire(); // frames are being encoded
    job.cancel();
    job.waitForFinished();
    ASSERT_FALSE(job.result());
    EXPECT_EQ(job.result().error(), TimelineExportError::cancelled());
    EXPECT_TRUE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Closing the application while an export runs: shutdown cancels it and returns
// only once it has stopped, with no partial file left.
TEST_F(TimelineExporterJobTest, ShutdownDuringAnExportCancelsAndJoinsIt)
{
    JobRegistry registry;
    std::binary_semaphore encoding(0);
    std::atomic<bool> returned{false};
    auto job = registry.start([r = request(5), &encoding, &returned](JobContext& context) {
        bool told = false;
        auto result = TimelineExporter::run(
            r,
            [&](float p) {
                if (p > 0 && !told) {
                    told = true;
                    encoding.release();
                    // Hold the export mid-way until the shutdown asks it to stop.
                    context.cancelFlag()->wait(false);
                }
            },
            context.cancelFlag());
        returned = true;
        return result;
    });
    encoding.acquire();
    EXPECT_EQ(registry.activeCount(), 1);
    registry.shutdown();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(job.isFinished());
    EXPECT_EQ(registry.activeCount(), 0);
    ASSERT_FALSE(job.result());
    EXPECT_EQ(job.result().error(), TimelineExportError::cancelled());
    EXPECT_TRUE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace oryn
