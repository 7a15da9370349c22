// A package is often reached by another path than its own: a link at its name
// (a project kept on another disk), a link to the folder that holds it (a home
// folder's "Projects" pointing elsewhere). Through either, saves land in the real
// package and leave the link a link, one window of the process writes it however
// it is named, and an editor killed while working through a link has its work
// offered by the package's own path. A folder that turns read-only (an immutable
// flag, a read-only mount, a permission a sync tool sets) fails the saves and says
// so, keeping the work, and saves land again once it is writable.

#include "App/Editor/ReadOnlyFixture.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace oryn;
using namespace oryn::test;

namespace {

/// The first clip's name of the first timeline of the package at `package`.
QString firstClipNameIn(const QString& package)
{
    const auto read = ProjectPackageStore::readProject(package);
    if (!read || read->timelines.isEmpty() || read->timelines.first().primaryStoryline.isEmpty())
        return {};
    return read->timelines.first().primaryStoryline.first().name;
}

class PackagesBehindLinks : public ReadOnlyTest {
protected:
    /// Where the package really is.
    QString realPackage() const { return m_dir->path() + QStringLiteral("/Disk/Film.orynproj"); }

    void makeRealPackage()
    {
        ASSERT_TRUE(QDir().mkpath(realPackage()));
        ASSERT_TRUE(ProjectPackageStore::write(
            project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 30)}),
                     timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)})}),
            realPackage() + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
    }

    /// Three edits through the session, each saved: every one lands in the real package.
    void threeSavesLand(const QString& tag)
    {
        for (int i = 1; i <= 3; ++i) {
            const QString name = QStringLiteral("%1 %2").arg(tag).arg(i);
            edit(name);
            ASSERT_TRUE(m_session->saveProject());
            settle();
            EXPECT_EQ(statusText().toStdString(), "Project saved.") << name.toStdString();
            EXPECT_EQ(firstClipNameIn(realPackage()).toStdString(), name.toStdString());
        }
        EXPECT_FALSE(m_session->readOnlyReason());
        EXPECT_FALSE(m_session->changesLostByClosing());
    }

    /// A second session of this process over `path`, opened while the first lives.
    std::unique_ptr<EditorSession> secondSession(const QString& path)
    {
        auto second = std::make_unique<EditorSession>(sessionOptions(path), services());
        second->open();
        second->waitForBackgroundWork();
        return second;
    }
};

/// Makes a folder refuse new files for as long as it lives, as a read-only mount
/// does: its immutable flag where this process may set one (root may write into
/// any folder whatever its mode), else its mode. `made` says whether the folder
/// really refuses a new file afterwards.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            const int immutable = flags | FS_IMMUTABLE_FL;
            m_flagged = ::ioctl(fd, FS_IOC_SETFLAGS, &immutable) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        struct stat st { };
        if (!m_flagged && ::stat(m_path.constData(), &st) == 0) {
            m_mode = st.st_mode & 07777;
            m_chmodded = ::chmod(m_path.constData(), 0555) == 0;
        }
        const QByteArray probe = m_path + "/.probe";
        const int made = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made >= 0) {
            ::close(made);
            ::unlink(probe.constData());
        } else {
            m_made = errno == EACCES || errno == EPERM || errno == EROFS;
        }
    }
    ~ReadOnlyFolder() { release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool made() const { return m_made; }

    /// Makes the folder writable again.
    void release()
    {
        if (m_flagged) {
            const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                const int writable = flags & ~FS_IMMUTABLE_FL;
                (void)::ioctl(fd, FS_IOC_SETFLAGS, &writable);
            }
            if (fd >= 0)
                ::close(fd);
            m_flagged = false;
        }
        if (m_chmodded) {
            (void)::chmod(m_path.constData(), m_mode);
            m_chmodded = false;
        }
    }

private:
    QByteArray m_path;
    bool m_flagged = false;
    bool m_chmodded = false;
    mode_t m_mode = 0755;
    bool m_made = false;
};

class ReadOnlyPackageFolders : public ReadOnlyTest { };

} // namespace

TEST_F(PackagesBehindLinks, ALinkToThePackageOrItsFolderSavesIntoTheRealPackageAndOneWindowWrites)
{
    struct Way {
        const char* what;
        /// The link made and the path through it.
        QString link;
        QString linkTarget;
        QString opened;
    };
    const QString root = m_dir->path();
    const QList<Way> ways = {
        {"a link at the package's name", root + QStringLiteral("/Film.orynproj"), realPackage(),
         root + QStringLiteral("/Film.orynproj")},
        {"a relative link at the package's name", root + QStringLiteral("/Relative.orynproj"),
         QStringLiteral("Disk/Film.orynproj"), root + QStringLiteral("/Relative.orynproj")},
        {"a link to the folder that holds it", root + QStringLiteral("/Projects"), root + QStringLiteral("/Disk"),
         root + QStringLiteral("/Projects/Film.orynproj")},
    };
    makeRealPackage();
    ASSERT_TRUE(QDir(m_package).removeRecursively());
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        QFile::remove(way.link);
        ASSERT_TRUE(QFile::link(way.linkTarget, way.link));
        EditorSession& session = openSession(way.opened);
        ASSERT_FALSE(session.readOnlyReason()) << session.readOnlyReason()->toStdString();
        ASSERT_NO_FATAL_FAILURE(threeSavesLand(QStringLiteral("through %1").arg(QLatin1String(way.what))));
        EXPECT_TRUE(QFileInfo(way.link).isSymLink()) << "the save replaced the link";
        EXPECT_TRUE(ProjectLock::isHeld(realPackage()));

        // A second window of this process, by the package's own path or the link's,
        // writes nothing: it opens read-only while the first holds the package.
        for (const QString& path : {realPackage(), way.opened}) {
            SCOPED_TRACE(path.toStdString());
            const QMap<QString, QByteArray> before = filesOnDisk();
            auto second = secondSession(path);
            ASSERT_TRUE(second->readOnlyReason()) << "two windows of one process write one package";
            second.reset();
            settle();
            expectSameFiles(before, filesOnDisk());
        }
        ASSERT_NO_FATAL_FAILURE(
            threeSavesLand(QStringLiteral("after a second window, %1").arg(QLatin1String(way.what))));

        // Closed, the package is free again by its own path.
        m_session.reset();
        settle();
        EXPECT_FALSE(ProjectLock::isHeld(realPackage()));
        openSession(realPackage());
        ASSERT_FALSE(m_session->readOnlyReason()) << m_session->readOnlyReason()->toStdString();
        EXPECT_FALSE(m_session->pendingRecovery()) << "a clean close left nothing to recover";
        ASSERT_NO_FATAL_FAILURE(
            threeSavesLand(QStringLiteral("by its own path after %1").arg(QLatin1String(way.what))));
        m_session.reset();
        settle();
    }
}

TEST_F(PackagesBehindLinks, AnEditorKilledWorkingThroughALinkIsOfferedItsWorkByThePackagesOwnPath)
{
    // The killed editor opens the fixture's package path, a link here.
    makeRealPackage();
    ASSERT_TRUE(QDir(m_package).removeRecursively());
    ASSERT_TRUE(QFile::link(realPackage(), m_package));
    // Three steps, the second saved: the third is only in recovery when the editor dies.
    ASSERT_NO_FATAL_FAILURE(killEditorAfter(3));
    ASSERT_TRUE(QFileInfo(m_package).isSymLink());

    EditorSession& session = reopen(true, realPackage());
    ASSERT_FALSE(session.readOnlyReason()) << session.readOnlyReason()->toStdString();
    session.waitForBackgroundWork();
    const auto offer = session.pendingRecovery();
    ASSERT_TRUE(offer) << "the work of the editor killed behind the link is offered";
    session.restoreRecoverySnapshot(*offer);
    // Each step added a clip to both timelines: one each to begin with.
    ASSERT_TRUE(session.store().currentTimeline());
    EXPECT_EQ(session.store().currentTimeline()->primaryStoryline.size(), 4);
    ASSERT_TRUE(session.saveProject());
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("Project saved."));
    const auto saved = ProjectPackageStore::readProject(realPackage());
    ASSERT_TRUE(saved);
    ASSERT_FALSE(saved->timelines.isEmpty());
    EXPECT_EQ(saved->timelines.first().primaryStoryline.size(), 4) << "the recovered work is saved";
    EXPECT_TRUE(QFileInfo(m_package).isSymLink());
}

TEST_F(ReadOnlyPackageFolders, AFolderMadeReadOnlyWhileOpenFailsItsSavesAndSaysSoUntilItIsWritableAgain)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason());
    edit(QStringLiteral("before"));
    ASSERT_TRUE(session.saveProject());
    settle();
    ASSERT_EQ(statusText(), QStringLiteral("Project saved."));
    const Project before = readPackage();

    {
        ReadOnlyFolder readOnly(m_package);
        if (!readOnly.made())
            GTEST_SKIP() << "this machine lets this process write into any folder";
        const QMap<QString, QByteArray> files = filesOnDisk();
        edit(QStringLiteral("while read-only"));
        ASSERT_TRUE(session.saveProject());
        settle();
        EXPECT_TRUE(statusText().startsWith(QStringLiteral("Save failed: "))) << statusText().toStdString();
        EXPECT_TRUE(session.changesLostByClosing()) << "a failed save is not taken for a saved project";
        EXPECT_TRUE(session.store().isModified());
        QMap<QString, QByteArray> after = filesOnDisk();
        // Recovery copies live outside the package, in the test's own folder.
        for (auto it = after.begin(); it != after.end();)
            it = it.key().startsWith(QFileInfo(m_package).fileName() + u'/') ? std::next(it) : after.erase(it);
        QMap<QString, QByteArray> inPackage = files;
        for (auto it = inPackage.begin(); it != inPackage.end();)
            it = it.key().startsWith(QFileInfo(m_package).fileName() + u'/') ? std::next(it) : inPackage.erase(it);
        expectSameFiles(inPackage, after);
        EXPECT_EQ(firstClipNameIn(m_package), before.timelines.first().primaryStoryline.first().name);
    }
    // Writable again: the next save lands, with the edit made while it was not.
    ASSERT_TRUE(session.saveProject());
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("Project saved."));
    EXPECT_EQ(firstClipNameIn(m_package), QStringLiteral("while read-only"));
    EXPECT_FALSE(session.changesLostByClosing());
    EXPECT_FALSE(session.readOnlyReason());
}

TEST_F(ReadOnlyPackageFolders, APackageInAReadOnlyFolderOpensReadOnlyAndWritesNothingIntoIt)
{
    writePackage(filmProject());
    const QByteArray document = [&] {
        QFile file(documentPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ReadOnlyFolder readOnly(m_package);
    if (!readOnly.made())
        GTEST_SKIP() << "this machine lets this process write into any folder";
    EditorSession& session = openSession();
    ASSERT_TRUE(session.readOnlyReason()) << "a package nobody can lock opened for writing";
    ASSERT_TRUE(session.store().project());
    EXPECT_EQ(session.store().project()->timelines.first().primaryStoryline.first().name, QStringLiteral("c0"));
    edit(QStringLiteral("in a read-only folder"));
    session.saveProject();
    settle();
    EXPECT_TRUE(session.changesLostByClosing());
    QFile file(documentPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), document);
    readOnly.release();
    m_session.reset();
    settle();
    EXPECT_TRUE(QDir(m_package).entryList(QDir::Files | QDir::Hidden | QDir::System)
                == QStringList{QLatin1String(ProjectPackageStore::kFrameProjectFileName)})
        << QDir(m_package).entryList(QDir::Files | QDir::Hidden | QDir::System).join(u' ').toStdString();
}
