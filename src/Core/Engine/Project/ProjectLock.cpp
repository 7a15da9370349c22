#include "Core/Engine/Project/ProjectLock.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/FileDescriptor.h"
#include "Platform/Foundation/HeldFileLock.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/ShownText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

constexpr qint64 kLockCap = 64 * 1024;
/// The longest host name a system has (HOST_NAME_MAX is 64; DNS names reach 255).
constexpr qsizetype kHostBound = 255;

/// Builds before this one kept a lock whose file did not read (half written by its
/// maker) as held for this long after it was last written.
constexpr qint64 kUnreadableOlderLockGraceSeconds = 60;
/// The kernel's upper bound when /proc does not say (PID_MAX_LIMIT on 64-bit).
constexpr qint64 kPidLimit = 4 * 1024 * 1024;

Q_LOGGING_CATEGORY(lcProjectLock, "oryn.projectlock")

QMutex g_heldMutex;
/// The packages this process holds, by their resolved path.
QSet<QString> g_held;

/// Field 22 of /proc/<pid>/stat: the process's start in clock ticks after boot; 0
/// when there is no such process.
qint64 processStartOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.read(4096);
    // The command name (field 2) is in brackets and may hold blanks: count after it.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is field 3 (the state), so field 22 is fields[19].
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

QString hostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("this computer") : name;
}

/// Marks a lock in the older place as written by an editor that holds it with a
/// kernel lock for as long as it lives: found free, its writer is gone, whatever
/// process it names (older builds read the four keys only).
constexpr const char* kHeldMark = "heldWhileOpen";

// Hand-written codec: the lock file beside a package is read by other processes and hosts,
// tolerating what it does not know; its four keys are that shared layout, fixed.
QByteArray encode(const ProjectLockHolder& holder, bool markHeld = false)
{
    Json j = Json::object();
    if (markHeld)
        j[kHeldMark] = true;
    j["pid"] = holder.pid;
    j["host"] = holder.host.toStdString();
    j["since"] = holder.since.toStdString();
    j["processStart"] = holder.processStart;
    return encodeJson(j, JsonStyle::prettySorted()).value_or(QByteArray()) + '\n';
}

// Hand-written codec: reads another process's lock tolerantly (a lock with no start time still
// names its holder), which a strict generated reader would refuse.
std::optional<ProjectLockHolder> decode(const QByteArray& bytes)
{
    const auto j = parseJson(bytes);
    if (!j || !j->is_object())
        return std::nullopt;
    ProjectLockHolder holder;
    const auto pid = j->find("pid");
    const auto host = j->find("host");
    if (pid == j->end() || !pid->is_number_integer() || host == j->end() || !host->is_string())
        return std::nullopt;
    holder.pid = pid->get<qint64>();
    holder.host = QString::fromStdString(host->get<std::string>());
    if (const auto since = j->find("since"); since != j->end() && since->is_string())
        holder.since = QString::fromStdString(since->get<std::string>());
    if (const auto start = j->find("processStart"); start != j->end() && start->is_number_integer())
        holder.processStart = start->get<qint64>();
    return holder;
}

ProjectLockHolder unknownHolder()
{
    return ProjectLockHolder{0, QStringLiteral("an unknown program"), {}, 0};
}

/// The largest process id this kernel hands out (/proc/sys/kernel/pid_max).
qint64 largestPid()
{
    static const qint64 largest = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/pid_max"));
        bool ok = false;
        const qint64 read = file.open(QIODevice::ReadOnly) ? file.read(32).trimmed().toLongLong(&ok) : 0;
        // Ids run below the wrap value.
        return ok && read > 1 ? std::min<qint64>(read - 1, INT_MAX) : kPidLimit;
    }();
    return largest;
}

/// Builds before this one hold their lock by the file alone, naming their process:
/// a lock in their place that no editor of this build holds is judged as they
/// judge it, by whether the process it names is still the one that wrote it.
bool olderHolderMayBeAlive(const ProjectLockHolder& holder)
{
    if (holder.pid <= 0 || holder.pid > INT_MAX)
        return false;
    if (holder.host != hostName())
        return true;
    if (holder.pid > largestPid())
        return false;
    if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH)
        return false;
    const qint64 start = processStartOf(holder.pid);
    return holder.processStart == 0 || start == 0 || start == holder.processStart;
}

QString olderLockPathOf(const QString& absolutePackage)
{
    const QFileInfo package(absolutePackage);
    return package.absolutePath() + QStringLiteral("/.") + package.fileName() + QStringLiteral(".lock");
}

/// The holder a lock in the older place names that keeps others out: an older
/// editor judged alive by the process it names, or one whose file does not read
/// and was written less than a grace ago (older builds write it after making it).
/// A file written by an editor of this build (marked) names nobody here: such an
/// editor holds the lock inside the package too, and that lock decides.
std::optional<ProjectLockHolder> olderHolderNamedIn(const std::optional<QByteArray>& bytes, qint64 writtenAt)
{
    const auto parsed = bytes ? parseJson(*bytes) : JsonResult<Json>(std::unexpected(jsonError(QString())));
    if (parsed && parsed->is_object() && parsed->contains(kHeldMark))
        return std::nullopt;
    const auto holder = bytes ? decode(*bytes) : std::nullopt;
    if (holder)
        return olderHolderMayBeAlive(*holder) ? holder : std::nullopt;
    const bool young = QDateTime::currentSecsSinceEpoch() - writtenAt < kUnreadableOlderLockGraceSeconds;
    return young ? std::optional(unknownHolder()) : std::nullopt;
}

/// Who keeps the project at the older place `path`, looked at without taking any
/// lock: a look that locked, however briefly, would be taken for a holder by an
/// editor taking that place at the same moment, and both would end read-only.
/// Nothing there, or something there that is not a lock of either build (a link,
/// a folder, another user's file), keeps nobody out: older builds could not have
/// made it either.
std::optional<ProjectLockHolder> olderHolderAt(const QString& path)
{
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened { };
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid())
        return std::nullopt;
    std::optional<QByteArray> bytes;
    if (opened.st_size <= kLockCap) {
        QByteArray read(qsizetype(opened.st_size), Qt::Uninitialized);
        const ssize_t got = ::pread(fd.get(), read.data(), size_t(read.size()), 0);
        if (got >= 0) {
            read.truncate(got);
            bytes = std::move(read);
        }
    }
    return olderHolderNamedIn(bytes, qint64(opened.st_mtim.tv_sec));
}

/// What is found at an older build's lock place when the writer takes it.
struct OlderLook {
    /// Held by this caller (taken, or made).
    std::unique_ptr<HeldFileLock> lock;
    /// Someone holds it: an editor of another build (by its kernel lock, or by the
    /// living process it names).
    std::optional<ProjectLockHolder> heldBy;
};

/// Takes the lock in the older place `path` for the writer, who holds the lock
/// inside the package already: no other editor of this build locks this place
/// meanwhile (they only look, without locking), so a lock found held is another
/// build's.
OlderLook takeOlderLock(const QString& path)
{
    OlderLook look;
    const QFileInfo info(path);
    HeldFileLock::Taken taken =
        HeldFileLock::take(info.absolutePath(), QFile::encodeName(info.fileName()), HeldFileLock::Missing::Create,
                           kLockCap, 0644, encode(ProjectLock::self(), true));
    if (taken.heldElsewhere) {
        const auto named = taken.heldContent ? decode(*taken.heldContent) : std::nullopt;
        look.heldBy = named.value_or(unknownHolder());
        return look;
    }
    if (!taken.lock)
        return look;
    if (taken.made) {
        look.lock = std::move(taken.lock);
        return look;
    }
    // A file nobody holds: an older editor's, alive or not, or one an editor of
    // this build left when it ended.
    struct stat named { };
    const qint64 writtenAt =
        ::stat(QFile::encodeName(path).constData(), &named) == 0 ? qint64(named.st_mtim.tv_sec) : 0;
    if (auto holder = olderHolderNamedIn(taken.lock->read(kLockCap), writtenAt)) {
        taken.lock->letGoKeepingFile();
        look.heldBy = std::move(holder);
        return look;
    }
    if (taken.lock->write(encode(ProjectLock::self(), true)))
        look.lock = std::move(taken.lock);
    return look;
}

/// The older builds' lock places of a package: beside it as it resolves, and beside
/// the path it was opened by when that is another.
QStringList olderLockPaths(const QString& resolvedPackage, const QString& givenPath)
{
    QStringList paths{olderLockPathOf(resolvedPackage)};
    // The folder the path names is taken as it resolves: a link to the folder above
    // the package reaches the same place, whose lock is taken once.
    const QFileInfo given(olderLockPathOf(QDir::cleanPath(QFileInfo(givenPath).absoluteFilePath())));
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    const QString other = (folder.isEmpty() ? given.absolutePath() : folder) + u'/' + given.fileName();
    if (!paths.contains(other))
        paths.append(other);
    return paths;
}

/// Why a held file no longer keeps others out, as the banner says it.
std::optional<QString> lossOf(HeldFileLock::Standing standing, bool beside)
{
    using S = HeldFileLock::Standing;
    switch (standing) {
    case S::held: return std::nullopt;
    case S::replaced:
        return beside ? QStringLiteral("the lock file beside it was replaced by another file")
                      : QStringLiteral("its lock file was replaced by another file");
    case S::removed:
        return beside ? QStringLiteral("the lock file beside it was removed")
                      : QStringLiteral("its lock file was removed");
    case S::folderMoved: return QStringLiteral("the project folder was moved or replaced");
    }
    return std::nullopt;
}

/// Why no lock could be made, as the read-only banner says it.
QString reasonFor(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("its folder cannot be written (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    case ELOOP: return QStringLiteral("a link stands where its lock file goes");
    case EISDIR: return QStringLiteral("a folder stands where its lock file goes");
    case ENOLCK:
    case EOPNOTSUPP: return QStringLiteral("its disk does not support file locks");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

/// The package as its path resolves; made when missing (as its first save would).
/// Empty when there is no such folder and none can be made.
QString resolvedPackage(const QString& packagePath, bool create)
{
    const QString absolute = QDir::cleanPath(QFileInfo(packagePath).absoluteFilePath());
    QString canonical = QFileInfo(absolute).canonicalFilePath();
    if (canonical.isEmpty() && create && QDir().mkpath(absolute))
        canonical = QFileInfo(absolute).canonicalFilePath();
    return canonical.isEmpty() && !create ? absolute : canonical;
}

} // namespace

QString ProjectLockHolder::describe() const
{
    // The host is whatever the file says: shown as data, no longer than a host name.
    QString text = QStringLiteral("process %1 on %2").arg(pid).arg(ShownText::escaped(host, kHostBound));
    const QDateTime at = QDateTime::fromString(since, Qt::ISODate);
    if (at.isValid())
        text += QStringLiteral(", since %1").arg(at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return text;
}

struct ProjectLock::Writes {
    Writes(int folder, const QStringList& paths)
        : held(folder, paths)
    {
    }
    AtomicFile::HeldFolder held;
};

ProjectLock::ProjectLock(QString package, std::unique_ptr<HeldFileLock> file)
    : m_package(std::move(package))
    , m_file(std::move(file))
{
}

ProjectLock::~ProjectLock()
{
    {
        const QMutexLocker locked(&g_heldMutex);
        g_held.remove(m_package);
    }
    m_writes.reset();
    m_beside.clear();
    m_file.reset();
}

QString ProjectLock::olderLockPath(const QString& packagePath)
{
    return olderLockPathOf(QDir::cleanPath(QFileInfo(packagePath).absoluteFilePath()));
}

std::optional<QString> ProjectLock::lost() const
{
    const std::lock_guard locked(m_mutex);
    if (auto loss = lossOf(m_file->standing(m_package), false))
        return loss;
    for (const auto& [folder, lock] : m_beside)
        if (auto loss = lossOf(lock->standing(folder), true))
            return loss;
    // A hard-link snapshot made since the lock was taken gave its files other
    // names: they get files of their own again, the snapshot keeping the old ones.
    if (!m_file->keepOwnFile())
        qCWarning(lcProjectLock).noquote() << "The lock file has other names and could not be made anew:"
                                           << QString::fromLocal8Bit(std::strerror(errno));
    for (const auto& [folder, lock] : m_beside)
        if (!lock->keepOwnFile())
            qCWarning(lcProjectLock).noquote() << "The lock file beside the package has other names and could not be "
                                                  "made anew:"
                                               << QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

QString ProjectLock::lockPath(const QString& packagePath)
{
    return resolvedPackage(packagePath, false) + u'/' + QLatin1String(kFileName);
}

ProjectLockHolder ProjectLock::self()
{
    // Read again in a forked child, which is another process with its own start.
    static std::atomic<qint64> startPid{0};
    static std::atomic<qint64> start{0};
    const qint64 pid = ::getpid();
    if (startPid.load() != pid) {
        start.store(processStartOf(pid));
        startPid.store(pid);
    }
    ProjectLockHolder holder;
    holder.pid = pid;
    holder.host = hostName();
    holder.since = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    holder.processStart = start.load();
    return holder;
}

std::optional<ProjectLockHolder> ProjectLock::holderOf(const QString& packagePath)
{
    const auto bytes = RegularFile::read(lockPath(packagePath), kLockCap);
    return bytes ? decode(*bytes) : std::nullopt;
}

bool ProjectLock::isHeld(const QString& packagePath)
{
    return HeldFileLock::isHeld(lockPath(packagePath));
}

ProjectLock::Result ProjectLock::acquire(const QString& packagePath)
{
    Result result;
    const QString package = resolvedPackage(packagePath, true);
    if (package.isEmpty()) {
        result.failure = QStringLiteral("its folder could not be made");
        return result;
    }
    {
        // A second window of this process: refused before the file is looked at.
        const QMutexLocker locked(&g_heldMutex);
        if (g_held.contains(package)) {
            result.heldBy = holderOf(package).value_or(self());
            result.heldInThisProcess = true;
            return result;
        }
    }
    // An older editor's lock is looked at before anything is made: a window that
    // opens read-only writes nothing, not even a lock it lets go at once.
    const QStringList older = olderLockPaths(package, packagePath);
    for (const QString& path : older) {
        if (auto holder = olderHolderAt(path)) {
            result.heldBy = std::move(holder);
            return result;
        }
    }
    const QByteArray mine = encode(self());
    // The package folder as it resolved, never through a link put at its name since:
    // the lock keeps this descriptor, and every write into the package goes through it.
    const FileDescriptor folder(
        ::open(QFile::encodeName(package).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        result.failure =
            errno == ELOOP ? QStringLiteral("a link was put where its folder was as it opened") : reasonFor(errno);
        return result;
    }
    HeldFileLock::Taken taken =
        HeldFileLock::take(folder.get(), QByteArray(kFileName), HeldFileLock::Missing::Create, kLockCap, 0644, mine);
    if (taken.heldElsewhere) {
        const auto named = taken.heldContent ? decode(*taken.heldContent) : holderOf(package);
        result.heldBy = named.value_or(unknownHolder());
        return result;
    }
    if (taken.notAFile) {
        result.failure = QStringLiteral("something other than a file stands where its lock file goes");
        return result;
    }
    if (taken.notOurs) {
        result.failure = QStringLiteral("the file where its lock file goes belongs to another user");
        return result;
    }
    if (!taken.lock) {
        result.failure = reasonFor(taken.error);
        return result;
    }
    if (!taken.made) {
        // Held. A holder named in the file ended without letting go.
        if (const auto left = taken.lock->read(kLockCap))
            result.tookOverFrom = decode(*left);
        if (!taken.lock->write(mine)) {
            result.failure = reasonFor(errno);
            result.tookOverFrom.reset();
            return result;
        }
    }
    auto lock = std::shared_ptr<ProjectLock>(new ProjectLock(package, std::move(taken.lock)));
    for (const QString& path : older) {
        OlderLook look = takeOlderLock(path);
        if (look.heldBy) {
            // An older editor came in between: it is the writer, and this lock goes.
            result.heldBy = look.heldBy;
            result.tookOverFrom.reset();
            return result;
        }
        if (look.lock)
            lock->m_beside.emplace_back(QFileInfo(path).absolutePath(), std::move(look.lock));
        else
            qCInfo(lcProjectLock).noquote() << "No lock made beside the package for older editors:" << path;
    }
    // Registered once the lock is this caller's: from here on writes into the
    // package by either of its paths go through the folder the lock holds.
    lock->m_writes = std::make_unique<Writes>(lock->m_file->folder(),
                                              QStringList{package, QFileInfo(packagePath).absoluteFilePath()});
    {
        const QMutexLocker locked(&g_heldMutex);
        g_held.insert(package);
    }
    result.lock = std::move(lock);
    return result;
}

} // namespace oryn
