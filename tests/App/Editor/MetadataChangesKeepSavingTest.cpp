// What sync tools, indexers, backups and a user's shell do to a project document
// without changing a byte (times, mode, owner, extended attributes, links, a copy
// of the same bytes put over it) leaves every later save landing; a change of its
// bytes, even one that keeps its size and modification time, is refused as a
// change on disk. Each case runs against the document as the window read it and
// as its last save wrote it, through the session's own save path.

#include "App/Editor/SessionFixture.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

using namespace oryn;
using namespace oryn::test;

namespace {

class MetadataChangesKeepSaving : public SessionTest {
protected:
    // An unreadable document gives the same empty result as an empty one.
    QByteArray bytesOnDisk() const
    {
        QFile file(documentPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The system calls take the path in the file system's encoding. The temporary lives to the end
    // of the full expression, so constData() may be passed straight into a call but not kept.
    QByteArray pathBytes() const { return QFile::encodeName(documentPath()); }

    /// Sets both times of the document; true when it could.
    bool setTimes(const timespec& accessed, const timespec& modified) const
    {
        // utimensat expects the access time first and the modification time second.
        const timespec times[2] = {accessed, modified};
        return ::utimensat(AT_FDCWD, pathBytes().constData(), times, 0) == 0;
    }
    // A failed stat is recorded as a test failure and the zeroed structure is returned, since a
    // fatal assertion cannot be used in a function that returns a value.
    struct stat statOf() const
    {
        struct stat st { };
        EXPECT_EQ(::stat(pathBytes().constData(), &st), 0);
        return st;
    }

    /// One edit, saved with the save command: the first clip's name as the file
    /// holds it afterwards, and the status the save left.
    std::pair<QString, QString> editAndSave(const QString& name)
    {
        edit(name);
        // True here does not mean that the bytes landed: it is expected for refused saves too. The
        // outcome is known only after the background work ends, from the status text and the file
        // itself.
        EXPECT_TRUE(m_session->saveProject());
        m_session->waitForBackgroundWork();
        const Project saved = readPackage();
        const QString first = saved.timelines.isEmpty() || saved.timelines.first().primaryStoryline.isEmpty()
            ? QString()
            : saved.timelines.first().primaryStoryline.first().name;
        return {first, statusText()};
    }
};

} // namespace

TEST_F(MetadataChangesKeepSaving, EveryChangeOfMetadataAloneLeavesSavesLandingAndAChangedByteIsRefused)
{
    struct Case {
        const char* what;
        /// Does it to the document; false with the reason in `skipped` when this
        /// machine does not allow it.
        std::function<bool(QString& skipped)> run;
        bool contentChanged = false;
    };
    // Each operation looks up the path and the bytes when it runs, so one list serves every
    // freshly written document.
    const QList<Case> cases = {
        {"touch",
         [&](QString&) {
             // With UTIME_NOW in the nanoseconds field the seconds are ignored.
             return setTimes({0, UTIME_NOW}, {0, UTIME_NOW});
         }},
        {"touch -m with an older time",
         [&](QString&) {
             // UTIME_OMIT leaves the access time alone, so only the modification time goes back.
             return setTimes({0, UTIME_OMIT}, {978'307'200, 0});
         }},
        {"chmod to the same mode",
         [&](QString&) { return ::chmod(pathBytes().constData(), statOf().st_mode & 07777) == 0; }},
        {"chmod to another mode and back",
         [&](QString&) {
             // The mode is read before the first chmod, otherwise 0400 would be what gets put
             // back. The mask drops the file type bits, which are not part of a mode to set.
             const mode_t mode = statOf().st_mode & 07777;
             return ::chmod(pathBytes().constData(), 0400) == 0 && ::chmod(pathBytes().constData(), mode) == 0;
         }},
        {"an extended attribute user.*",
         [&](QString& skipped) {
             constexpr char kValue[] = "synced";
             // The size leaves out the terminating zero, so six bytes are stored.
             if (::setxattr(pathBytes().constData(), "user.sync.state", kValue, sizeof kValue - 1, 0) == 0)
                 return true;
             skipped = QStringLiteral("this file system keeps no user attributes (errno %1)").arg(errno);
             return false;
         }},
        {"a hard link made and removed",
         [&](QString&) {
             // The link count goes up and comes back down; the inode's change time moves although
             // the contents do not.
             const QByteArray link = pathBytes() + ".link";
             return ::link(pathBytes().constData(), link.constData()) == 0 && ::unlink(link.constData()) == 0;
         }},
        {"a hard link left to it, as a snapshot of hard links makes",
         [&](QString&) {
             const QString snapshot = m_dir->path() + QStringLiteral("/snapshot-nle_project.json");
             // The link from the "as read" run is still there in the "as saved" run, and link()
             // fails on an existing name.
             QFile::remove(snapshot);
             return ::link(pathBytes().constData(), QFile::encodeName(snapshot).constData()) == 0;
         }},
        {"chown to its own owner",
         [&](QString&) {
             const struct stat st = statOf();
             return ::chown(pathBytes().constData(), st.st_uid, st.st_gid) == 0;
         }},
        {"the same bytes copied over it in place",
         [&](QString&) {
             // Read before the file is opened, because Truncate empties it.
             const QByteArray same = bytesOnDisk();
             QFile file(documentPath());
             return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(same) == same.size()
                 && file.flush();
         }},
        {"a file of the same bytes renamed over it",
         [&](QString&) {
             const QByteArray same = bytesOnDisk();
             const QString beside = documentPath() + QStringLiteral(".sync");
             QFile file(beside);
             if (!file.open(QIODevice::WriteOnly) || file.write(same) != same.size())
                 return false;
             // Closed before the rename, so the buffered bytes are written out. The path then
             // names a different inode with equal contents.
             file.close();
             return ::rename(QFile::encodeName(beside).constData(), pathBytes().constData()) == 0;
         }},
        {"different bytes of the same size, the modification time put back",
         [&](QString&) {
             const struct stat before = statOf();
             QByteArray changed = bytesOnDisk();
             // The index is that of the opening quote, so at + 2 is the "e": "Test" becomes
             // "Tast", with the length unchanged and the JSON still well formed.
             const qsizetype at = changed.indexOf("\"Test\"");
             if (at < 0)
                 return false;
             changed[at + 2] = 'a';
             // ReadWrite does not truncate, so the equally long bytes overwrite the old ones from
             // the start.
             QFile file(documentPath());
             if (!file.open(QIODevice::ReadWrite) || file.write(changed) != changed.size() || !file.flush())
                 return false;
             // Closed before the times are put back, so that no late write moves them again.
             file.close();
             if (!setTimes(before.st_atim, before.st_mtim))
                 return false;
             // Confirms that size and modification time match to the nanosecond. Otherwise a
             // refusal could be due to the metadata, and the case would prove nothing about the
             // bytes.
             const struct stat after = statOf();
             return after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec
                 && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
         },
         true},
    };
    enum class Against { asRead, asSaved };
    for (const Case& c : cases) {
        for (const Against against : {Against::asRead, Against::asSaved}) {
            SCOPED_TRACE(std::string(c.what) + (against == Against::asRead ? ", as read" : ", as saved"));
            // The order matters: the old session goes first, then its queued writes drain, and
            // only then is a new document written. A late write could otherwise land on top of it.
            m_session.reset();
            JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
            writePackage(filmProject());
            openSession();
            ASSERT_TRUE(m_session->store().project());
            if (against == Against::asSaved) {
                ASSERT_EQ(editAndSave(QStringLiteral("before")).second, QStringLiteral("Project saved."));
            }
            QString skipped;
            if (!c.run(skipped)) {
                // A false result without a reason is a broken case and ends the whole test; one
                // with a reason is noted and passed over.
                ASSERT_FALSE(skipped.isEmpty()) << "the operation failed: errno " << errno;
                std::printf("[ NOTE ] %s: %s\n", c.what, qPrintable(skipped));
                continue;
            }
            // Taken after the operation, so it holds the outside change that refused saves must
            // leave in place.
            const QByteArray theirs = bytesOnDisk();
            // Later rounds show that a landed save leaves the next one able to land, and that
            // repeating a refused save does not force it through.
            for (int save = 1; save <= 3; ++save) {
                SCOPED_TRACE(save);
                // A new name each round, so a name left in the file by an earlier save cannot pass
                // for this one.
                const QString name = QStringLiteral("save %1").arg(save);
                const auto [first, status] = editAndSave(name);
                if (c.contentChanged) {
                    EXPECT_TRUE(status.startsWith(QStringLiteral("Save failed: the project file was changed on disk "
                                                                 "by another window or program")))
                        << status.toStdString();
                    EXPECT_EQ(bytesOnDisk(), theirs) << "their bytes are kept";
                    EXPECT_TRUE(m_session->store().isModified());
                    EXPECT_TRUE(m_session->changesLostByClosing()) << "quitting still asks";
                } else {
                    EXPECT_EQ(status, QStringLiteral("Project saved."));
                    EXPECT_EQ(first, name) << "the save landed";
                    EXPECT_FALSE(m_session->store().isModified());
                    EXPECT_FALSE(m_session->changesLostByClosing()) << "quitting has nothing to ask";
                }
            }
        }
    }
}
