#include "Core/Engine/Project/ProjectLock.h"

#include "Platform/Foundation/FileDescriptor.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/ShownText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

constexpr qint64 kLockCap = 64 * 1024;
constexpr int kAttempts = 8;
/// The longest host name a system has (HOST_NAME_MAX is 64; DNS names reach 255).
constexpr qsizetype kHostBound = 255;
/// The kernel's upper bound when /proc does not say (PID_MAX_LIMIT on 64-bit).
constexpr qint64 kPidLimit = 4 * 1024 * 1024;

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

QString hostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("this computer") : name;
}

// Hand-written codec: the lock file beside a package is read by other processes and hosts,
// tolerating what it does not know; its four keys are that shared layout, fixed.
QByteArray encode(const ProjectLockHolder& holder)
{
    Json j = Json::object();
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

/// The holder an open lock file names, read without moving its offset.
std::optional<ProjectLockHolder> holderIn(int fd)
{
    QByteArray bytes(kLockCap + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    if (got == 0 || got > kLockCap)
        return std::nullopt;
    bytes.truncate(got);
    return decode(bytes);
}

/// Puts the holder into the locked file (its only writer while the lock is held).
void writeHolder(int fd, const QByteArray& bytes)
{
    if (::ftruncate(fd, 0) != 0)
        return;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        written += put;
    }
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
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

ProjectLock::ProjectLock(QString package, int folder, int file)
    : m_package(std::move(package))
    , m_folder(folder)
    , m_file(file)
{
}

ProjectLock::~ProjectLock()
{
    {
        const QMutexLocker locked(&g_heldMutex);
        g_held.remove(m_package);
    }
    // The name goes first, under the lock: a racer that opened this file meanwhile
    // finds, once it has the lock, that the name leads elsewhere, and starts again.
    struct stat held { };
    struct stat named { };
    if (::fstat(m_file, &held) == 0 && ::fstatat(m_folder, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(held, named))
        ::unlinkat(m_folder, kFileName, 0);
    ::close(m_file);
    ::close(m_folder);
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
    const QByteArray name = QFile::encodeName(lockPath(packagePath));
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat opened { };
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return false;
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool ProjectLock::mayBeAlive(const ProjectLockHolder& holder)
{
    // No system gives a process an id outside a positive int: such a lock is forged
    // or damaged, wherever it says it comes from.
    if (holder.pid <= 0 || holder.pid > INT_MAX)
        return false;
    if (holder.host != hostName())
        return true;
    if (holder.pid > largestPid())
        return false;
    if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH)
        return false;
    // A process of that id: the same one only if it started when the holder did.
    const qint64 start = processStartOf(holder.pid);
    return holder.processStart == 0 || start == 0 || start == holder.processStart;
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
    const int folder = ::open(QFile::encodeName(package).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        result.failure = reasonFor(errno);
        return result;
    }
    const auto refuse = [&](int fd, std::optional<ProjectLockHolder> holder, const QString& failure) {
        if (fd >= 0)
            ::close(fd);
        ::close(folder);
        result.heldBy = std::move(holder);
        result.failure = failure;
        return result;
    };
    // Each turn ends because a holder let go meanwhile (its file lost its name); a
    // few turns are plenty, and the last word is a refusal.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::openat(folder, kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int error = errno;
            // A package this process may not write may still be held by another
            // (which could write it): then it is that holder's.
            const int readable = ::openat(folder, kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat opened { };
            if (readable >= 0 && ::fstat(readable, &opened) == 0 && S_ISREG(opened.st_mode)
                && ::flock(readable, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                return refuse(readable, holderIn(readable).value_or(unknownHolder()), {});
            return refuse(readable, std::nullopt, reasonFor(error));
        }
        struct stat opened { };
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
            return refuse(fd, std::nullopt,
                          QStringLiteral("something other than a file stands where its lock file goes"));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK)
                return refuse(fd, holderIn(fd).value_or(unknownHolder()), {});
            return refuse(fd, std::nullopt, reasonFor(error));
        }
        struct stat named { };
        if (::fstatat(folder, kFileName, &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(opened, named)) {
            ::close(fd);
            continue;
        }
        // Held. A holder named in the file ended without letting go.
        result.tookOverFrom = holderIn(fd);
        writeHolder(fd, encode(self()));
        {
            const QMutexLocker locked(&g_heldMutex);
            g_held.insert(package);
        }
        result.lock = std::shared_ptr<ProjectLock>(new ProjectLock(package, folder, fd));
        return result;
    }
    return refuse(-1, holderOf(package).value_or(unknownHolder()), {});
}

} // namespace oryn
