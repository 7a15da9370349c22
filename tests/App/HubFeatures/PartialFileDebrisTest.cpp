// Writers killed in the middle of a recovery snapshot leave whole-timeline
// temporary files; the next rotation and the next open remove them, and only them.

#include "App/Editor/SessionFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <sys/stat.h>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr const char* kHelperEnv = "ORYN_SNAPSHOT_DEBRIS_HELPER_ROOT";
constexpr const char* kWritingMark = "snapshot-write-begins";
const QString kProject = QStringLiteral("PROJECT-1");

/// A timeline large enough that most of a snapshot's time goes into writing it.
Timeline largeTimeline(int clips)
{
    QList<Clip> storyline;
    for (int i = 0; i < clips; ++i) {
        Clip c = clip(QStringLiteral("clip-%1").arg(i), qint64(i) * 30, 30);
        c.name = QStringLiteral("A clip with a name long enough to weigh something %1").arg(i);
        storyline.append(c);
    }
    return timeline(QStringLiteral("T1"), storyline);
}

QStringList debrisIn(const QString& folder)
{
    // What the snapshot writer's temporary files are called.
    static const QRegularExpression written(QStringLiteral("^\\.snapshot-[0-9]+\\.json\\.oryn-partial-[0-9a-z]{13}$"));
    QStringList debris;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (written.match(name).hasMatch())
            debris.append(name);
    return debris;
}

// Helper mode for the kill loop below: runs only in a child process started with
// the parent's folder in the environment. It writes a snapshot through the
// store's atomic writer in pieces and says when it is half-way through; there
// it waits to be killed.
TEST(PartialFileDebrisHelper, WriteSnapshotsUntilKilled)
{
    const QByteArray root = qgetenv(kHelperEnv);
    if (root.isEmpty())
        GTEST_SKIP() << "helper mode of the kill loop";
    StandardLocations::setOverrideRoot(QString::fromLocal8Bit(root));
    const QByteArray bytes = *encodeValue(largeTimeline(2000));
    const QString path = *AutoSaveStore::recoveryDir(kProject)
        + QStringLiteral("/snapshot-%1.json").arg(QDateTime::currentSecsSinceEpoch());
    (void)AtomicFile::writeInPieces(path, [&](const std::function<bool(QByteArrayView)>& write) {
        write(QByteArrayView(bytes).first(bytes.size() / 2));
        std::printf("%s\n", kWritingMark);
        std::fflush(stdout);
        // Killed here, half-way through the file.
        (void)std::getchar();
        write(QByteArrayView(bytes).sliced(bytes.size() / 2));
        return std::optional<QString>();
    });
}

class PartialFileDebris : public SessionTest {
protected:
    QString folder() const { return *AutoSaveStore::recoveryDir(kProject); }

    /// A stale temporary file as a killed writer leaves it (nobody holds it).
    QString leave(const QString& name, const QByteArray& bytes = "{\"id\":\"T1\",\"primar") const
    {
        QFile file(folder() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    /// Starts the helper and kills it half-way through a snapshot.
    void killWhileWriting()
    {
        const int writes = 1;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kHelperEnv), m_dir->path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PartialFileDebrisHelper.WriteSnapshotsUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        int seen = 0;
        while (seen < writes) {
            while (seen < writes && child.canReadLine()) {
                if (child.readLine().trimmed() == kWritingMark)
                    ++seen;
            }
            if (seen < writes) {
                ASSERT_TRUE(child.waitForReadyRead(600'000)) << "the helper stopped writing";
            }
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished(600'000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
};

TEST_F(PartialFileDebris, AKillLoopLeavesNoTemporaryFileAfterTheNextOpen)
{
    writePackage(filmProject());
    m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
    ASSERT_TRUE(AutoSaveStore::snapshot(kProject, largeTimeline(2000), m_defaults.get()));
    // What is not the snapshot writer's stays, whatever its name looks like.
    const QStringList foreign{
        leave(QStringLiteral(".notes.txt.save-abc")), leave(QStringLiteral("snapshot-5.json.save-abc")),
        leave(QStringLiteral(".snapshot-x5.json.save-abc")), leave(QStringLiteral(".snapshot-5.json.save-ABC"))};

    for (int round = 0; round < 30; ++round)
        killWhileWriting();
    // Every kill left the partial file of the write it interrupted.
    ASSERT_EQ(debrisIn(folder()).size(), 30);

    // The next launch opens the project: it takes the folder kept by the project's
    // id over as its package's own; the debris goes, the snapshots stay.
    openSession();
    const QString adopted = *AutoSaveStore::recoveryDirPath(recoveryKey(kProject));
    EXPECT_EQ(debrisIn(adopted), QStringList());
    for (const QString& path : foreign)
        EXPECT_TRUE(QFile::exists(adopted + u'/' + QFileInfo(path).fileName())) << path.toStdString();
    EXPECT_LE(QDir(adopted).entryList({QStringLiteral("snapshot-*.json")}).size(), AutoSaveStore::kSnapshotsKept);
    const auto latest = AutoSaveStore::latestSnapshot(recoveryKey(kProject));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->timeline.primaryStoryline.size(), 2000);
}

TEST_F(PartialFileDebris, RotationRemovesStaleTemporaryFilesOfTheFolderWritersOnly)
{
    // Every writer of the folder leaves its partial file when killed: the
    // snapshots', and those of the owner record, the answer and the mixers' copy.
    const QStringList stale{leave(QStringLiteral(".snapshot-1700000000.json.oryn-partial-00000001a2b3c")),
                            leave(QStringLiteral(".snapshot-1700000001.json.oryn-partial-zzzzzzzzzzzzz"), {}),
                            leave(QStringLiteral(".package.txt.oryn-partial-0000000000k2a")),
                            leave(QStringLiteral(".answered.json.oryn-partial-0000000000k2b")),
                            leave(QStringLiteral(".audio_mix.json.oryn-partial-0000000000k2c"))};
    const QStringList foreign{leave(QStringLiteral(".version-1-a.json.oryn-partial-00000001a2b3c")),
                              leave(QStringLiteral(".snapshot-1.json.oryn-partial-toolongsuffix00")),
                              leave(QStringLiteral(".snapshot-1.json.oryn-partial-short")),
                              leave(QStringLiteral(".snapshot-1.txt.oryn-partial-00000000001a0")),
                              leave(QStringLiteral(".package.txt.save-1")),
                              leave(QStringLiteral(".snapshot-1700000000.json.save-1a2b3c")),
                              leave(QStringLiteral("notes.json"))};
    // A pipe under a writer's name is not a file the writer made: left alone, and never opened for long.
    const QString fifo = folder() + QStringLiteral("/.snapshot-1700000002.json.oryn-partial-00000000000ff");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    ASSERT_TRUE(AutoSaveStore::snapshot(kProject, largeTimeline(3), m_defaults.get()));
    for (const QString& path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : foreign)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(fifo).exists());
}

TEST_F(PartialFileDebris, AWriteStillRunningKeepsItsTemporaryFile)
{
    const QString target = folder() + QStringLiteral("/snapshot-1700000000.json");
    QStringList seenWhileWriting;
    int removedWhileWriting = -1;
    const auto written = AtomicFile::writeInPieces(target, [&](const std::function<bool(QByteArrayView)>& write) {
        write("{\"id\":");
        // Another writer's rotation (or the next open) comes by in the middle.
        removedWhileWriting = AutoSaveStore::removeStalePartials(kProject);
        seenWhileWriting = debrisIn(folder());
        write("\"T1\"}");
        return std::optional<QString>();
    });
    ASSERT_TRUE(written) << written.error().message().toStdString();
    EXPECT_EQ(removedWhileWriting, 0);
    EXPECT_EQ(seenWhileWriting.size(), 1);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{\"id\":\"T1\"}"));
    EXPECT_TRUE(debrisIn(folder()).isEmpty());
}

} // namespace
