#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace oryn {

class HeldFileLock;

/// Who holds a project open for writing: the process, its host and when it started.
struct ProjectLockHolder {
    qint64 pid = 0;
    QString host;
    /// When the holder took the lock, ISO 8601.
    QString since;
    /// The process's start as the kernel counts it (clock ticks after boot), which
    /// tells a living holder from a new process that was given a dead one's id.
    qint64 processStart = 0;

    bool operator==(const ProjectLockHolder&) const = default;
    /// "process 4242 on studio-1, since 2026-05-01 10:12".
    QString describe() const;
};

/// One writer per project: a lock file inside the package (".oryn-writer.lock"),
/// held with flock(2) for as long as the session lives, and naming its holder.
///
/// The kernel decides who holds it (HeldFileLock): the lock belongs to the open file, so it is
/// held exactly while its holder's process lives and lets go the moment it ends,
/// however it ends (kill -9 included). No pid, host name or start time is compared
/// to judge a holder alive, so a holder in another pid namespace (a sandbox, a
/// container) or a host name spelled another way ("vm.", "localhost", full width)
/// decides nothing; the names in the file only say who it is. The file is inside
/// the package, so every path to the package (a link to it, or a link to a folder
/// above it, a bind mount) meets the same file, and its name does not grow with
/// the package's name. A second window of the same process is refused like another
/// process: flock refuses a second open of the file.
///
/// Taking it opens (or creates) the file without following a link, takes the lock
/// without waiting, and checks that the name still leads to the file locked (a
/// holder letting go removes the name under its lock, so a racer that locked the
/// old file starts again): of racing processes exactly one wins. Letting go
/// removes the file, then closes it.
///
/// The file is never written in place: a new file, locked before it has the name,
/// is renamed into place (see HeldFileLock). A file at the name that is not a
/// regular file of this user's is refused, never overwritten; one that has other
/// names too (a hard-link snapshot of the package, or a link to a user's file) is
/// taken and at once replaced by a fresh lock renamed into place, so the other
/// names keep their bytes and the snapshot neither blocks this package's writer
/// nor is blocked by it.
///
/// The lock inside the package is the one place that decides between editors of
/// this build: only its holder locks the older place (below). Every other look
/// there reads without locking, since a look that locked, however briefly, would
/// be taken for a holder by a writer taking that place at the same moment, and of
/// editors opening at once none would write.
///
/// Builds before this one kept the lock beside the package (".<package name>.lock",
/// naming its holder, whom they judged alive by its process), and knew nothing of
/// the one inside. For as long as such builds may be about, this one honours that
/// form both ways: a lock there naming a living holder (or one held by another
/// editor of this build) keeps this editor read-only, and the writer takes that
/// lock too (beside the package as it resolves, and beside the path it was opened
/// by when that differs), so an older editor opening the project finds it held.
///
/// While it lives, every file this process writes into the package (by its
/// resolved path or the path it was opened by) is written relative to the folder
/// the lock holds open (AtomicFile::HeldFolder), never by the path resolved again:
/// another folder swapped or moved in at the package's path meanwhile gets nothing.
///
/// The session asks `lost()` before every save: the lock is only worth anything
/// while its files are still the ones at their names and the package is still at
/// its path. A sync tool that renames a copy over the lock, removes it, or a package
/// moved aside and copied back, lets a second editor take a new lock; the first
/// learns it here and stops writing.
///
/// A package where no lock can be made (a package that cannot be written, a link
/// or a folder at the lock's name, a file system without locks) has no writer:
/// `failure` says why, and the session opens read-only, saying so.
///
/// Any thread; the process's own locks are kept in one guarded set.
class ProjectLock {
public:
    static constexpr const char* kFileName = ".oryn-writer.lock";

    struct Result {
        /// Held while it lives; none when the project is held elsewhere or no lock
        /// could be made.
        std::shared_ptr<ProjectLock> lock;
        /// Who holds the project, when not this caller.
        std::optional<ProjectLockHolder> heldBy;
        /// The holder is another session of this very process (another window).
        bool heldInThisProcess = false;
        /// The file named a holder that is gone (it ended without letting go).
        std::optional<ProjectLockHolder> tookOverFrom;
        /// Why no lock could be made (the package refuses it, say).
        QString failure;
    };

    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    /// The lock file of a package: inside the package as its path resolves.
    static QString lockPath(const QString& packagePath);
    /// Where builds before this one keep the lock of the package at `packagePath`
    /// (beside it, as the path is written, not resolved).
    static QString olderLockPath(const QString& packagePath);
    static Result acquire(const QString& packagePath);
    /// The holder as this process writes it.
    static ProjectLockHolder self();
    /// The holder the lock file of `packagePath` names, if it can be read.
    static std::optional<ProjectLockHolder> holderOf(const QString& packagePath);
    /// True while a process holds the lock of `packagePath`.
    static bool isHeld(const QString& packagePath);

    /// The package as its path resolved when the lock was taken.
    const QString& packagePath() const { return m_package; }

    /// Why this lock no longer keeps other editors out (its file replaced or
    /// removed, the package moved away from its path), as the banner says it; none
    /// while it holds. A lock file that has other names since (a hard-link snapshot
    /// of the package) is replaced by a new one here, the snapshot keeping the old.
    /// Any thread.
    std::optional<QString> lost() const;

    ~ProjectLock();

private:
    ProjectLock(QString package, std::unique_ptr<HeldFileLock> file);

    QString m_package;
    /// Guards the held files: lost() may replace them, from any thread.
    mutable std::mutex m_mutex;
    /// The lock file, held while the lock is.
    std::unique_ptr<HeldFileLock> m_file;
    /// The locks in the older place, held alongside, by the folder they are in.
    std::vector<std::pair<QString, std::unique_ptr<HeldFileLock>>> m_beside;
    /// The package folder's writes, through the folder the lock holds.
    struct Writes;
    std::unique_ptr<Writes> m_writes;
};

} // namespace oryn
