/*
 * Copies a folder tree into a new folder, all or nothing. `copyFolder` checks both ends and starts
 * a `Walk`, which carries the canonical root, the cancel flag and the report down the recursion.
 * `copyEntries` makes one folder, sends each entry by its own kind to the link, folder or file
 * copy, and sets the folder's permissions last. The first error or a cancel passes straight up,
 * and only `copyFolder` cleans up, by removing the whole target.
 */
#include "Core/Engine/Project/PackageCopy.h"

#include "Core/Engine/Project/ProjectLock.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn::PackageCopy {

namespace {

struct Walk {
    QString root; ///< the source package, canonical
    const std::atomic<bool>* cancel = nullptr;
    PackageCopyReport report;

    // A null flag means the copy can't be cancelled. Relaxed order is enough because no other data
    // is handed over through the flag.
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

QString inside(const Walk& walk, const QString& path)
{
    return QDir(walk.root).relativeFilePath(path);
}

std::expected<void, FileError> copyLink(Walk& walk, const QString& source, const QString& target)
{
    // Follows the whole chain of links and comes back empty when it ends nowhere. The slash added
    // to the root keeps a sibling out: with root /a/Show, the path /a/Show2/x is outside.
    const QString resolved = QFileInfo(source).canonicalFilePath();
    if (resolved.isEmpty() || !(resolved == walk.root || resolved.startsWith(walk.root + u'/')))
        return std::unexpected(FileError{
            source, QStringLiteral("The package holds a link that leads outside it (%1)").arg(inside(walk, source))});
    // Relative to the link's own folder, so that the copy's link points into the copy.
    const QString relative = QDir(QFileInfo(source).absolutePath()).relativeFilePath(resolved);
    // For example, a link /p/media/a that leads to /p/raw/b is written as ../raw/b. A link to
    // another link is written to point at the final target.
    if (::symlink(QFile::encodeName(relative).constData(), QFile::encodeName(target).constData()) != 0)
        return std::unexpected(FileError{target, QString::fromLocal8Bit(std::strerror(errno))});
    return {};
}

std::expected<void, FileError> copyEntries(Walk& walk, const QString& from, const QString& to)
{
    // Private while it fills; it takes the source folder's permissions once whole.
    if (::mkdir(QFile::encodeName(to).constData(), 0700) != 0)
        return std::unexpected(FileError{to, QString::fromLocal8Bit(std::strerror(errno))});
    const QStringList names =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (walk.cancelled())
            return std::unexpected(FileError{to, QStringLiteral("Cancelled")});
        // The writer's lock belongs to the session that holds the package, not to a copy.
        if (from == walk.root && name == QLatin1String(ProjectLock::kFileName))
            continue;
        const QString source = from + u'/' + name;
        const QString target = to + u'/' + name;
        // The entry itself, never what a link names.
        struct stat info { };
        if (::lstat(QFile::encodeName(source).constData(), &info) != 0)
            return std::unexpected(FileError{source, QString::fromLocal8Bit(std::strerror(errno))});
        // Starts as success, so a skipped entry only adds to the report and the loop goes on.
        std::expected<void, FileError> copied;
        if (S_ISLNK(info.st_mode))
            copied = copyLink(walk, source, target);
        else if (S_ISDIR(info.st_mode))
            copied = copyEntries(walk, source, target);
        else if (S_ISREG(info.st_mode))
            copied = RegularFile::copy(source, target, walk.cancel);
        else
            walk.report.skipped.append(inside(walk, source));
        if (!copied)
            return copied;
    }
    // Done after the entries are in: a source folder without write permission would otherwise stop
    // its own copy from being filled. The mask drops the setuid, setgid and sticky bits.
    struct stat folder { };
    if (::stat(QFile::encodeName(from).constData(), &folder) != 0
        || ::chmod(QFile::encodeName(to).constData(), folder.st_mode & 0777) != 0)
        return std::unexpected(FileError{to, QString::fromLocal8Bit(std::strerror(errno))});
    return {};
}

} // namespace

std::expected<PackageCopyReport, FileError> copyFolder(const QString& from, const QString& to,
                                                       const std::atomic<bool>* cancel)
{
    const QFileInfo source(from);
    if (source.isSymLink() || !source.isDir())
        return std::unexpected(FileError{from, QStringLiteral("Not a project package folder")});
    Walk walk;
    // Must be canonical, since `copyLink` compares it with canonical link targets.
    walk.root = source.canonicalFilePath();
    walk.cancel = cancel;
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return std::unexpected(FileError{to, QStringLiteral("Something of that name is already there")});
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return std::unexpected(FileError{to, QStringLiteral("Could not create the folder")});
    // Passes the canonical root rather than `from`, so that the lock file test in `copyEntries`
    // matches at the top level, and only there.
    if (auto copied = copyEntries(walk, walk.root, to); !copied) {
        // `to` did not exist before this call, so everything below it is ours.
        QDir(to).removeRecursively();
        return std::unexpected(copied.error());
    }
    return walk.report;
}

} // namespace oryn::PackageCopy
