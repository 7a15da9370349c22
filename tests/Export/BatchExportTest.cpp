/*
 * Drives the batch export panel's store over a real render queue. open builds a project of one
 * clip and a BatchExportStore for it; the tests then add, run, move, cancel or remove jobs and
 * read the job list back. The jobs live in the queue, so a second store made over the same queue
 * lists them again. They wait until runAll, which lets the tests on order and names use media that
 * does not exist.
 */
#include "Export/BatchExportStore.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace oryn {
namespace {

class BatchExport : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(QStringLiteral("queue")), registry);
    }
    void TearDown() override
    {
        batch.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    // The file is just recorded as the clip's asset, so a path to nothing is accepted here and
    // shows first when a job runs. The clip lasts the given number of frames.
    void open(const QString& file, qint64 frames)
    {
        Clip c = test::clip(QStringLiteral("A"), 0, frames);
        c.assetId = QStringLiteral("asset");
        Project p = test::project({test::timeline(QStringLiteral("T1"), {c})});
        MediaAsset asset;
        asset.id = QStringLiteral("asset");
        asset.filePath = file;
        p.mediaAssets = {asset};
        store = makeStore(p);
        makeBatch();
    }
    // Also called by itself after the project store is replaced or the batch store dropped, since
    // a BatchExportStore is made for one project store. The fixed date makes file names
    // predictable, and the home folder keeps ~/Desktop/ within the test's directory.
    void makeBatch()
    {
        batch = std::make_unique<BatchExportStore>(*queue, *store);
        batch->setHome(m_dir->filePath(QStringLiteral("home")));
        batch->setToday(QDate(2026, 12, 19));
        batch->setDestinationFolder(QStringLiteral("~/Desktop/"));
    }
    QStringList names() const
    {
        QStringList out;
        for (const BatchExportJob& j : batch->jobs())
            out << j.name;
        return out;
    }
    QList<BatchJobStatus> states() const
    {
        QList<BatchJobStatus> out;
        for (const BatchExportJob& j : batch->jobs())
            out << j.status;
        return out;
    }

    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<BatchExportStore> batch;
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(BatchExport, JobsWaitForExportAllAndCompleteOnlyWithTheirFileInEachShape)
{
    const QString source = fixtures.colourToneMp4(QStringLiteral("red"), 440, 1);
    ASSERT_FALSE(source.isEmpty());
    open(source, 30);
    EXPECT_EQ(batch->destinationFolder(), m_dir->filePath(QStringLiteral("home/Desktop/")));
    ASSERT_TRUE(batch->addJob(QStringLiteral("Intro"), ExportPreset::youtube16x9));
    ASSERT_TRUE(batch->addJob(QStringLiteral("Story"), ExportPreset::reels9x16));
    EXPECT_TRUE(QFileInfo(batch->destinationFolder()).isDir()) << "the folder is made when a job is added";
    // Gives the event loop a turn, in which a job that did not wait for runAll could start.
    QCoreApplication::processEvents();
    EXPECT_EQ(states(), (QList<BatchJobStatus>{BatchJobStatus::pending, BatchJobStatus::pending}));
    EXPECT_FALSE(batch->isRunning());
    EXPECT_EQ(batch->pendingCount(), 2);

    batch->runAll();
    EXPECT_TRUE(batch->isRunning());
    // Failures count too, so a broken job does not hold the wait for ten minutes; the next check
    // then prints the first job's error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return batch->doneCount() + batch->failedCount() == 2; }, 600'000));
    ASSERT_EQ(batch->doneCount(), 2) << batch->jobs().first().error.toStdString();
    EXPECT_FALSE(batch->isRunning());
    EXPECT_FALSE(batch->currentJobIndex());
    // One source gives both shapes, and ffprobe prints width and height on separate lines. The
    // file names join name, date and preset, as the test sets no pattern of its own.
    const struct {
        const char* file;
        const char* size;
    } expected[] = {{"Intro_2026-12-19_youtube16x9.mp4", "1920\n1080"},
                    {"Story_2026-12-19_reels9x16.mp4", "1080\n1920"}};
    for (int i = 0; i < 2; ++i) {
        const QString path = batch->jobs()[i].outputPath;
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(expected[i].file));
        EXPECT_EQ(test::MediaFixtures::ffprobe(path, QStringLiteral("stream=width,height"), {"-select_streams", "v:0"}),
                  QString::fromLatin1(expected[i].size));
        EXPECT_EQ(batch->jobs()[i].progress, 1.0);
    }
}

TEST_F(BatchExport, AJobWhoseMediaIsGoneFailsAndTheRestGoOn)
{
    open(m_dir->filePath(QStringLiteral("gone.mov")), 30);
    ASSERT_TRUE(batch->addJob(QStringLiteral("Broken"), ExportPreset::square1x1));
    batch->runAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return batch->failedCount() == 1; }, 600'000));
    EXPECT_TRUE(batch->jobs().first().error.contains(QStringLiteral("gone.mov")));
    // Hidden files are listed too, so a partly written output would be noticed.
    EXPECT_TRUE(
        QDir(batch->destinationFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BatchExport, RemovingARunningJobStopsItAndTakesItOutOfTheList)
{
    const QString source = fixtures.silentH264Mp4(20);
    ASSERT_FALSE(source.isEmpty());
    // 600 frames make 20 s of output, so that the job is still at work when it is removed. Its
    // removal may end later than the call, hence the wait for an empty list.
    open(source, 600);
    ASSERT_TRUE(batch->addJob(QStringLiteral("Long"), ExportPreset::youtube16x9));
    batch->runAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return batch->currentJobIndex() == 0; }, 600'000));
    batch->remove(batch->jobs().first().id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return batch->jobs().isEmpty(); }, 600'000));
    EXPECT_TRUE(queue->jobs().isEmpty());
    EXPECT_TRUE(
        QDir(batch->destinationFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BatchExport, MovesCancelsAndRemovalsKeepTheRestAsTheyWere)
{
    open(m_dir->filePath(QStringLiteral("unused.mov")), 30);
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(batch->addJob(QString::fromLatin1(name), ExportPreset::youtube16x9));
    QCoreApplication::processEvents();
    // Kept as ids because the positions change with the moves.
    const QString a = batch->jobs()[0].id, b = batch->jobs()[1].id, c = batch->jobs()[2].id;
    batch->moveUp(a); // first: nothing
    batch->moveDown(c); // last: nothing
    batch->moveUp(QStringLiteral("no such job"));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    batch->moveDown(a);
    EXPECT_EQ(names(), (QStringList{"B", "A", "C"}));
    batch->moveUp(c);
    EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));

    // Skipped ahead of cancelAll, so one job is no longer pending when that comes. Cancelled jobs
    // stay in the list as skipped; it takes remove to drop them.
    queue->skip(b); // as if handled already
    batch->cancelAll();
    EXPECT_EQ(states(),
              (QList<BatchJobStatus>{BatchJobStatus::skipped, BatchJobStatus::skipped, BatchJobStatus::skipped}));
    EXPECT_FALSE(batch->isRunning());
    EXPECT_EQ(batch->pendingCount(), 0);
    batch->remove(c);
    EXPECT_EQ(names(), (QStringList{"B", "A"}));

    // The jobs are the queue's: a new panel store finds them again.
    batch.reset();
    makeBatch();
    EXPECT_EQ(names(), (QStringList{"B", "A"}));
}

TEST_F(BatchExport, NamesAndFoldersAreExpandedAndMadeSafe)
{
    // An empty name leaves the rest of the pattern standing, a pattern without fields is used as
    // it is, and a field given twice is filled in twice.
    const struct {
        const char* pattern;
        const char* name;
        ExportPreset preset;
        const char* expected;
    } templates[] = {
        {"{name}_{date}_{preset}", "Intro", ExportPreset::square1x1, "Intro_2026-12-19_square1x1"},
        {"{preset}-{name}", "", ExportPreset::reels9x16, "reels9x16-"},
        {"fixed", "X", ExportPreset::youtube16x9, "fixed"},
        {"{name}{name}", "ab", ExportPreset::youtube16x9, "abab"},
    };
    for (const auto& t : templates)
        EXPECT_EQ(BatchExportStore::expandTemplate(QString::fromLatin1(t.pattern), QString::fromLatin1(t.name),
                                                   QDate(2026, 12, 19), t.preset),
                  QString::fromLatin1(t.expected));
    // The tilde counts just when it stands alone or before a slash at the start: ~user/x and
    // /abs/~ come back unchanged, and a trailing slash is kept.
    const struct {
        const char* path;
        const char* expected;
    } homes[] = {{"~", "/h"}, {"~/Desktop/", "/h/Desktop/"}, {"~user/x", "~user/x"}, {"/abs/~", "/abs/~"}};
    for (const auto& h : homes)
        EXPECT_EQ(BatchExportStore::expandHome(QString::fromLatin1(h.path), QStringLiteral("/h")),
                  QString::fromLatin1(h.expected));

    open(m_dir->filePath(QStringLiteral("unused.mov")), 30);
    // Slashes and dots in a job name must not lead out of the destination folder. The two equal
    // names get different paths although neither job has run, so a clash is settled without a
    // finished file on disk.
    ASSERT_TRUE(batch->addJob(QStringLiteral("../../etc/evil"), ExportPreset::youtube16x9));
    ASSERT_TRUE(batch->addJob(QStringLiteral("../../etc/evil"), ExportPreset::youtube16x9));
    QCoreApplication::processEvents();
    ASSERT_EQ(batch->jobs().size(), 2);
    for (const BatchExportJob& j : batch->jobs())
        EXPECT_EQ(QFileInfo(j.outputPath).absolutePath() + u'/', batch->destinationFolder());
    EXPECT_NE(batch->jobs()[0].outputPath, batch->jobs()[1].outputPath);

    // With no clips in the timeline, addJob refuses and leaves its reason in message.
    store = makeStore(test::project({test::timeline(QStringLiteral("T1"), {})}));
    makeBatch();
    EXPECT_FALSE(batch->addJob(QStringLiteral("Nothing"), ExportPreset::youtube16x9));
    EXPECT_EQ(batch->message(), QStringLiteral("Nothing to export: the timeline is empty."));
}

} // namespace
} // namespace oryn
