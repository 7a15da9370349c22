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
constexpr qint64 kUnreadableLockGraceSeconds = 60;
/// The kernel's upper bound when /proc does not say (PID_MAX_LIMIT on 64-bit).
constexpr qint64 kPidLimit = 4 * 1024 * 1024;

QMutex g_heldMutex;
/// The packages this process holds, by the lock file's path.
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

/// Creates the lock file only if there is none; 0 or the error.
int createExclusive(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return errno;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const int error = put < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(name.constData());
            return error;
        }
        written += put;
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.constData());
        return error;
    }
    ::close(fd);
    return 0;
}

ProjectLockHolder unknownHolder()
{
    return ProjectLockHolder{0, QStringLiteral("an unknown program"), {}, 0};
}

enum class Look {
    /// No lock at the name any more (or another file in its place): try again.
    gone,
    /// The lock was stale and is removed; the name is free to be taken.
    cleared,
    /// A holder that may be alive, or a file that is no lock of ours.
    held,
    /// Another process is looking at the lock this moment (taking it over, or
    /// letting it go): it is theirs for now.
    busy,
};

struct Examined {
    Look look = Look::held;
    std::optional<ProjectLockHolder> holder;
};

/// Looks at the lock file `name` under its own flock and removes it when its holder
/// is gone. Judging and removing happen under that one lock, on the very file
/// judged: of several processes that find one stale lock, only the first to take
/// the flock removes it; the others take it after the file has lost its name and
/// start again (exclusive creation then has one winner), or find it busy and are
/// refused. Nothing that is not a regular file is ever removed.
Examined examineAndClearStale(const QByteArray& name)
{
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return {errno == ENOENT ? Look::gone : Look::held, std::nullopt};
    struct stat opened { };
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return {Look::held, std::nullopt};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return {errno == EWOULDBLOCK ? Look::busy : Look::held, std::nullopt};
    struct stat named { };
    if (::lstat(name.constData(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)
        return {Look::gone, std::nullopt};
    QByteArray bytes(qsizetype(std::min<off_t>(opened.st_size, kLockCap)), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    const std::optional<ProjectLockHolder> holder =
        opened.st_size <= kLockCap ? decode(bytes) : std::optional<ProjectLockHolder>();
    if (holder && ProjectLock::mayBeAlive(*holder))
        return {Look::held, holder};
    if (!holder) {
        // A lock file that does not read (half written by its creator this moment,
        // or another program's) is believed for as long as it might be being
        // written: only one older than a minute is taken over.
        const qint64 age = QDateTime::currentSecsSinceEpoch() - qint64(opened.st_mtim.tv_sec);
        if (age < kUnreadableLockGraceSeconds)
            return {Look::held, std::nullopt};
    }
    if (::unlink(name.constData()) != 0)
        return {Look::held, holder};
    return {Look::cleared, holder};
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

ProjectLock::ProjectLock(QString package, QString path, ProjectLockHolder holder)
    : m_package(std::move(package))
    , m_path(std::move(path))
    , m_holder(std::move(holder))
{
}

ProjectLock::~ProjectLock()
{
    // Only a lock that still names this process: one taken over is someone else's now.
    const auto bytes = RegularFile::read(m_path, kLockCap);
    if (bytes && decode(*bytes) == m_holder)
        QFile::remove(m_path);
    const QMutexLocker locked(&g_heldMutex);
    g_held.remove(m_path);
}

QString ProjectLock::lockPath(const QString& packagePath)
{
    const QFileInfo package(QDir::cleanPath(QFileInfo(packagePath).absoluteFilePath()));
    return package.absolutePath() + QStringLiteral("/.") + package.fileName() + QStringLiteral(".lock");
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
    const QString path = lockPath(packagePath);
    const ProjectLockHolder me = self();
    {
        // A second window of this process: refused before the file is looked at.
        const QMutexLocker locked(&g_heldMutex);
        if (g_held.contains(path)) {
            result.heldBy = holderOf(packagePath).value_or(me);
            return result;
        }
    }
    const QByteArray bytes = encode(me);
    const QByteArray name = QFile::encodeName(path);
    // Each turn ends because another process changed the lock meanwhile (took it,
    // or let it go); a few turns are plenty, and the last word is a refusal.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int error = createExclusive(path, bytes);
        if (error == 0) {
            const QMutexLocker locked(&g_heldMutex);
            g_held.insert(path);
            result.lock = std::shared_ptr<ProjectLock>(new ProjectLock(packagePath, path, me));
            return result;
        }
        if (error != EEXIST) {
            result.failure = QString::fromLocal8Bit(std::strerror(error));
            return result;
        }
        Examined seen = examineAndClearStale(name);
        switch (seen.look) {
        case Look::gone: continue;
        case Look::cleared: result.tookOverFrom = seen.holder; continue;
        case Look::held:
        case Look::busy:
            result.heldBy = seen.holder ? seen.holder : holderOf(packagePath);
            if (!result.heldBy)
                result.heldBy = unknownHolder();
            result.tookOverFrom.reset();
            return result;
        }
    }
    result.heldBy = holderOf(packagePath).value_or(unknownHolder());
    result.tookOverFrom.reset();
    return result;
}

} // namespace oryn
