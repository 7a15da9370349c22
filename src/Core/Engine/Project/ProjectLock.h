#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace oryn {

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

/// One writer per project: the lock file beside a package, ".<package name>.lock"
/// in the package's folder, naming its holder.
///
/// Taking it creates the file exclusively (O_EXCL), so of two processes racing for
/// one package exactly one wins. A lock whose holder is gone (same host, and no
/// process with its id and start) was left by a crash and is taken over: judged
/// and removed under the file's own flock, so of several processes finding one
/// stale lock only one removes it, and the name is then taken exclusively again.
/// A holder id no process can have (not a positive int, or above the kernel's
/// pid_max on this host) is gone. A second
/// window of the same process is refused like another process: each lock belongs
/// to one session. A lock on another host is believed, since its process cannot be
/// looked at from here. The lock goes when the object goes, and only if the file
/// still names this process (a lock taken over meanwhile is left alone).
///
/// Any thread; the process's own locks are kept in one guarded set.
class ProjectLock {
public:
    struct Result {
        /// Held while it lives; none when the project is held elsewhere or no lock
        /// could be written (a read-only folder: then nobody can write it either).
        std::shared_ptr<ProjectLock> lock;
        /// Who holds the project, when not this caller.
        std::optional<ProjectLockHolder> heldBy;
        /// A lock left by a holder that is gone was taken over.
        std::optional<ProjectLockHolder> tookOverFrom;
        /// Why no lock file could be written (the folder refuses it, say).
        QString failure;
    };

    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    static QString lockPath(const QString& packagePath);
    static Result acquire(const QString& packagePath);
    /// The holder as this process writes it.
    static ProjectLockHolder self();
    /// The holder the lock file of `packagePath` names, if it can be read.
    static std::optional<ProjectLockHolder> holderOf(const QString& packagePath);
    /// False only when the holder is known to be gone: an id no process can have,
    /// or on this host with no process of that id and start.
    static bool mayBeAlive(const ProjectLockHolder& holder);

    const QString& packagePath() const { return m_package; }

private:
    ProjectLock(QString package, QString path, ProjectLockHolder holder);

    QString m_package;
    QString m_path;
    ProjectLockHolder m_holder;
};

} // namespace oryn
