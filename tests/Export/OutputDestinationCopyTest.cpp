/*
 * Runs destination copies end to end and then calls the copy function directly with input it must
 * refuse. In the first test, destinations saved in the defaults are loaded by a store that follows
 * the queue; when an export finishes, the store copies the file and reports each result through a
 * signal. The second test covers cancelling, a missing folder and a source that is not a regular
 * file. Folder listings include hidden entries, so a partial copy left behind would be noticed.
 */
#include "Export/DestinationCopy.h"
#include "Export/OutputDestinationsStore.h"

#include "Core/Services/RenderQueue.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

// Finished exports copied to the destinations that ask for copies, over a real
// queue whose export worker writes 3 MB of known bytes.
class OutputDestinationCopy : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The defaults file lies inside the
    // folder and the queue refers to the registry, so both the folder and the registry have to
    // come before what uses them.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(u"defaults.ini"_s)};
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;

    void SetUp() override
    {
        queue = std::make_unique<RenderQueue>(dir->filePath(u"queue"_s), registry);
        queue->setWorker(RenderJobKind::export_, [](const RenderQueueJob& job, JobContext&) -> RenderJobOutcome {
            QFile file(job.outputPath);
            if (!file.open(QIODevice::WriteOnly))
                return std::unexpected(u"cannot write"_s);
            QByteArray bytes(3'000'000, Qt::Uninitialized);
            // The bytes run 0, 239, 222 and so on. As 7919 is odd, each byte value appears once in
            // every 256 bytes, so the content is varied but the same on each run.
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 7919) & 0xff);
            file.write(bytes);
            return {};
        });
    }
    void TearDown() override
    {
        // The queue goes first so that it can start nothing more; the wait then lets running jobs
        // end before the registry and the temporary folder are destroyed.
        queue.reset();
        registry.waitForIdle();
    }
    // An enabled folder destination with all the fields the store requires; only the copy flag
    // differs between the tests' records.
    static Json record(const char* name, const QString& path, bool copies)
    {
        return Json{{"id", std::string(name) + "-id"},
                    {"name", name},
                    {"type", "Local Folder"},
                    {"path", path.toStdString()},
                    {"isDefault", false},
                    {"isEnabled", true},
                    {"autoCopyOnExport", copies},
                    {"exportPresets", Json::array()},
                    {"note", ""}};
    }
    // Creates the folder as well as naming it. A path taken straight from the temporary folder, as
    // for "Unplugged", stays missing on purpose.
    QString folder(const QString& name)
    {
        const QString path = dir->filePath(name);
        QDir().mkpath(path);
        return path;
    }
};

TEST_F(OutputDestinationCopy, AFinishedExportIsCopiedToEachDestinationThatAsksAndVerified)
{
    const QString backup = folder(u"Backup"_s);
    const QString review = folder(u"Review"_s);
    const QString gone = dir->filePath(u"Unplugged"_s);
    const Json list =
        Json::array({record("Backup", backup, true), record("Review", review, false), record("Unplugged", gone, true)});
    ASSERT_TRUE(defaults.setData(u"oryn.outputDestinations.v1"_s, QByteArray::fromStdString(list.dump())));
    // The store is a child of the queue and is destroyed with it, so the test must not delete it
    // or use it after the queue is gone.
    OutputDestinationsStore* store = OutputDestinationsStore::followSavedDefault(defaults, *queue);
    QSignalSpy checked(store, &OutputDestinationsStore::checked);
    // The destinations are checked in the background, and the export starts only after the first
    // check has reported.
    ASSERT_TRUE(checked.wait(600'000));

    // A file of that name in the backup already: the copy is numbered beside it.
    QFile older(backup + u"/Cut.mp4"_s);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();

    RenderQueueJob job;
    job.name = u"Cut"_s;
    job.outputPath = folder(u"Exports"_s) + u"/Cut.mp4"_s;
    const QString id = queue->add(job);
    QSignalSpy copied(store, &OutputDestinationsStore::copied);
    queue->start();
    // A refused copy sends the signal too, so Backup and Unplugged together give two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return copied.size() >= 2; }, 600'000));
    ASSERT_EQ(store->copyResults().size(), 2) << "the destination that does not ask gets nothing";

    const QString exported = queue->job(id)->outputPath;
    QFile original(exported);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(original.readAll(), QCryptographicHash::Sha256).toHex());
    const DestinationCopyResult* made = nullptr;
    const DestinationCopyResult* refused = nullptr;
    for (const DestinationCopyResult& r : store->copyResults())
        (r.error.isEmpty() ? made : refused) = &r;
    ASSERT_TRUE(made && refused);
    EXPECT_EQ(made->destinationName, u"Backup"_s);
    // The number goes before the extension, and counting starts at 2 because the file already
    // there is the first.
    EXPECT_EQ(made->copiedPath, backup + u"/Cut 2.mp4"_s);
    EXPECT_EQ(made->checksum, digest);
    // The reported checksum is compared with the export, and then the copy is read again from
    // disk, so a wrong byte at either end would show.
    EXPECT_EQ(QString::fromLatin1(DestinationCopy::sha256(made->copiedPath).toHex()), digest);
    EXPECT_EQ(refused->destinationName, u"Unplugged"_s);
    EXPECT_EQ(refused->error, u"Unplugged: Folder not found"_s);
    EXPECT_EQ(QDir(review).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden), (QStringList{u"Cut 2.mp4"_s, u"Cut.mp4"_s}))
        << "no temporary copy is left";
}

TEST_F(OutputDestinationCopy, ACancelledOrImpossibleCopyLeavesNothing)
{
    const QString target = folder(u"Target"_s);
    QFile source(dir->filePath(u"master.mov"_s));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(QByteArray(5'000'000, 'x'));
    source.close();

    // The flag is set before the call, so the copy has to notice it without finishing the 5 MB.
    std::atomic<bool> cancel{true};
    const auto stopped = DestinationCopy::copyVerified(source.fileName(), target, &cancel);
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(QDir(target).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A missing target folder is an error and is not created. The cancel flag is optional and left
    // out here.
    const auto missing = DestinationCopy::copyVerified(source.fileName(), dir->filePath(u"nowhere"_s));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains(u"no longer exists"_s)) << missing.error().toStdString();

    // Only regular files are copied.
    const auto fifo = DestinationCopy::copyVerified(u"/dev/zero"_s, target);
    // The source is a character device that never reaches an end, so a copy that did not check the
    // file type first would go on writing without limit.
    EXPECT_FALSE(fifo);
    EXPECT_TRUE(QDir(target).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const auto ok = DestinationCopy::copyVerified(source.fileName(), target);
    ASSERT_TRUE(ok);
    // The refused attempts left the target empty, so the file keeps its own name without a number.
    EXPECT_EQ(ok->first, target + u"/master.mov"_s);
    EXPECT_EQ(ok->second, DestinationCopy::sha256(source.fileName()));
}

} // namespace
} // namespace oryn
