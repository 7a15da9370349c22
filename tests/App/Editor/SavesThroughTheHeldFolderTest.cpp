// Every write of a save goes through the package folder the lock holds open, never
// by the package's path resolved again: another folder swapped in at the path
// (renameat2 RENAME_EXCHANGE, back and forth, while the save runs) gets nothing,
// whichever moment the swap meets. So do the session's other writes into the
// package: its history and the documents of its metadata folder.

#include "App/Editor/ReadOnlyFixture.h"
#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/ProjectWriteGate.h"
#include "support/PipeBytes.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr int kTrials = 1000;
/// Trials of each of the session's other writes into the package.
constexpr int kOtherTrials = 300;
/// The most exchanges of one trial (about as long as a save takes): the trials
/// spread them from 2 to this many, so they meet every step of the save.
constexpr int kMostExchanges = 256;

/// A process of its own that swaps two folders by RENAME_EXCHANGE, over and over
/// from start() until stop() or the count it is given, always an even number of
/// times, so each folder ends where it began. Forked before the session starts its
/// threads.
class Swapper {
public:
    Swapper(const QString& a, const QString& b)
    {
        if (::pipe(m_ask) != 0 || ::pipe(m_done) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        const QByteArray first = QFile::encodeName(a);
        const QByteArray second = QFile::encodeName(b);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(m_ask[1]);
            ::close(m_done[0]);
            int most = 0;
            while (readAll(m_ask[0], &most, sizeof most)) {
                char word = 0;
                const auto exchange = [&] {
                    return ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0;
                };
                Report report;
                pollfd asked{m_ask[0], POLLIN, 0};
                while (report.exchanges < most && ::poll(&asked, 1, 0) == 0)
                    report.failed += exchange() ? 0 : 1, ++report.exchanges;
                if (report.exchanges % 2 != 0)
                    report.failed += exchange() ? 0 : 1, ++report.exchanges;
                (void)readAll(m_ask[0], &word, 1); // the stop
                (void)::write(m_done[1], &report, sizeof report);
            }
            ::_exit(0);
        }
        ::close(m_ask[0]);
        ::close(m_done[1]);
    }
    ~Swapper()
    {
        ::close(m_ask[1]);
        int status = 0;
        if (m_child > 0)
            ::waitpid(m_child, &status, 0);
        ::close(m_done[0]);
    }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    struct Report {
        int exchanges = 0;
        int failed = 0;
    };

    /// Starts at most `most` exchanges.
    void start(int most) { EXPECT_EQ(::write(m_ask[1], &most, sizeof most), qint64(sizeof most)); }
    /// Stops the exchanges and waits until the folders are back where they began.
    Report stop()
    {
        EXPECT_EQ(::write(m_ask[1], "x", 1), 1);
        Report report;
        EXPECT_TRUE(readAll(m_done[0], &report, sizeof report));
        return report;
    }

private:
    int m_ask[2]{-1, -1};
    int m_done[2]{-1, -1};
    pid_t m_child = -1;
};

class SavesThroughTheHeldFolder : public ReadOnlyTest {
protected:
    /// Every file of the folder at `root` (hidden ones too), by relative path, with its bytes.
    static QMap<QString, QByteArray> filesIn(const QString& root)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.insert(QDir(root).relativeFilePath(path),
                         file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
        return files;
    }
    /// A folder beside the package holding a copy of it (files of the same names),
    /// so a write by the package's path while it stands there changes it.
    QString makeDecoy()
    {
        const QString decoy = m_dir->path() + QStringLiteral("/Decoy.orynproj");
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), m_package, decoy});
        EXPECT_TRUE(cp.waitForFinished(kWaitMs));
        EXPECT_EQ(cp.exitCode(), 0);
        return decoy;
    }
    QString savedName() const
    {
        const Project p = readPackage();
        return p.timelines.isEmpty() || p.timelines.first().primaryStoryline.isEmpty()
            ? QString()
            : p.timelines.first().primaryStoryline.first().name;
    }
};

} // namespace

TEST_F(SavesThroughTheHeldFolder, AFolderSwappedInAtThePackagesPathGetsNothingOfASave)
{
    writePackage(filmProject());
    // The mixers' file is there, so every save writes it too.
    ASSERT_TRUE(AudioMixFile::write(m_package, {}));
    // The decoy holds files of the same names (a copy of the package), so a write by
    // the package's path while the decoy stands there changes it.
    const QString decoy = makeDecoy();
    const QMap<QString, QByteArray> decoyFiles = filesIn(decoy);
    ASSERT_EQ(decoyFiles.size(), 2);
    Swapper swapper(m_package, decoy);

    openSession();
    int landed = 0;
    int refused = 0;
    int lost = 0;
    int failedExchanges = 0;
    qint64 exchanges = 0;
    QString lastLanded = savedName();
    for (int trial = 0; trial < kTrials; ++trial) {
        const QString name = QStringLiteral("trial %1").arg(trial);
        edit(name);
        swapper.start(2 * (1 + trial % (kMostExchanges / 2)));
        const bool asked = m_session->saveProject();
        settle();
        const Swapper::Report swaps = swapper.stop();
        failedExchanges += swaps.failed;
        exchanges += swaps.exchanges;
        // The package is back at its path, the decoy at its own.
        const QMap<QString, QByteArray> decoyNow = filesIn(decoy);
        if (decoyNow != decoyFiles) {
            ADD_FAILURE() << "trial " << trial << ": the save wrote into the folder swapped in";
            break;
        }
        if (asked && statusText() == QStringLiteral("Project saved.")) {
            ++landed;
            lastLanded = name;
            ASSERT_EQ(savedName(), name) << "trial " << trial << ": the save landed in the package";
            continue;
        }
        // The look before the save saw the swap: nothing of this save is anywhere,
        // and a new window takes over (a session that saw the package gone stays
        // read-only, keeping its work in recovery).
        ++(m_session->readOnlyReason() ? lost : refused);
        ASSERT_EQ(savedName(), lastLanded) << "trial " << trial << ": a refused save wrote the package";
        reopen(false);
        ASSERT_FALSE(m_session->readOnlyReason()) << m_session->readOnlyReason()->toStdString();
        lastLanded = savedName(); // the closed window's last save, if it made one
    }
    EXPECT_EQ(failedExchanges, 0);
    EXPECT_GT(landed, 0);
    std::printf("%d saves landed, %d refused, %d found the package gone, of %d, over %lld exchanges\n", landed, refused,
                lost, kTrials, exchanges);
}

TEST_F(SavesThroughTheHeldFolder, TheSessionsOtherWritesIntoThePackageGoThroughTheHeldFolderToo)
{
    struct Writer {
        const char* what;
        /// Writes the trial's file into the package; its path there, or none when refused.
        std::function<std::optional<QString>(const QString& package, int trial)> write;
    };
    const QList<Writer> writers{
        {"a timeline kept in the package's history",
         [this](const QString& package, int trial) -> std::optional<QString> {
             const QString id = QStringLiteral("kept-%1").arg(trial);
             if (!TimelineHistoryArchive::store(package, id, *m_session->store().currentTimeline()))
                 return std::nullopt;
             return TimelineHistoryArchive::pathFor(package, id);
         }},
        {"a document of the metadata folder",
         [](const QString& package, int trial) -> std::optional<QString> {
             ProjectSidecarStore sidecars(package);
             const QString name = QStringLiteral("trial-%1.json").arg(trial);
             Json document = Json::object();
             document["trial"] = trial;
             if (!sidecars.setDocument(name, document) || !sidecars.save())
                 return std::nullopt;
             return QDir(sidecars.folder()).filePath(name);
         }},
    };
    writePackage(filmProject());
    // Both folders are there, in the decoy too.
    ASSERT_TRUE(QDir().mkpath(TimelineHistoryArchive::folder(m_package)));
    ASSERT_TRUE(QDir().mkpath(ProjectSidecarStore(m_package).folder()));
    const QString decoy = makeDecoy();
    const QMap<QString, QByteArray> decoyFiles = filesIn(decoy);
    Swapper swapper(m_package, decoy);
    openSession();
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.what);
        int landed = 0;
        for (int trial = 0; trial < kOtherTrials; ++trial) {
            swapper.start(2 * (1 + trial % (kMostExchanges / 2)));
            const auto written = writer.write(m_package, trial);
            EXPECT_EQ(swapper.stop().failed, 0);
            if (filesIn(decoy) != decoyFiles) {
                ADD_FAILURE() << "trial " << trial << ": the write went into the folder swapped in";
                break;
            }
            if (written) {
                ++landed;
                ASSERT_TRUE(QFileInfo::exists(*written)) << "trial " << trial << ": the write landed in the package";
                continue;
            }
            // The gate's look saw the package gone: the window is read-only now, and
            // a new one takes over.
            ASSERT_TRUE(ProjectWriteGate::of(m_session->store()).isReadOnly()) << "trial " << trial;
            QCoreApplication::sendPostedEvents();
            settle();
            reopen(false);
            ASSERT_FALSE(m_session->readOnlyReason());
        }
        EXPECT_GT(landed, 0);
    }
}
