#include "Core/Engine/Project/ProjectLock.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace oryn {

namespace {

constexpr qint64 kLockCap = 64 * 1024;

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

QString hostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("this computer") : name;
}

QByteArray encode(const ProjectLockHolder& holder)
{
    Json j = Json::object();
    j["pid"] = holder.pid;
    j["host"] = holder.host.toStdString();
    j["since"] = holder.since.toStdString();
    j["processStart"] = holder.processStart;
    return encodeJson(j, JsonStyle::prettySorted()).value_or(QByteArray()) + '\n';
}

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

} // namespace

QString ProjectLockHolder::describe() const
{
    QString text = QStringLiteral("process %1 on %2").arg(pid).arg(host);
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
    static const qint64 start = processStartOf(::getpid());
    ProjectLockHolder holder;
    holder.pid = ::getpid();
    holder.host = hostName();
    holder.since = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    holder.processStart = start;
    return holder;
}

std::optional<ProjectLockHolder> ProjectLock::holderOf(const QString& packagePath)
{
    const auto bytes = RegularFile::read(lockPath(packagePath), kLockCap);
    return bytes ? decode(*bytes) : std::nullopt;
}

bool ProjectLock::mayBeAlive(const ProjectLockHolder& holder)
{
    if (holder.host != hostName())
        return true;
    if (holder.pid <= 0)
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
    for (int attempt = 0; attempt < 2; ++attempt) {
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
        const auto holder = holderOf(packagePath);
        if (holder && mayBeAlive(*holder)) {
            result.heldBy = holder;
            return result;
        }
        if (!holder) {
            // A lock file that does not read (half written by a crash, or another
            // program's) is believed for as long as it might be being written: only
            // one that is not a regular file, or older than a minute, is taken over.
            const QFileInfo info(path);
            if (!info.isSymLink() && info.isFile() && info.lastModified().secsTo(QDateTime::currentDateTime()) < 60) {
                result.heldBy = ProjectLockHolder{0, QStringLiteral("an unknown program"), {}, 0};
                return result;
            }
        }
        // Left by a crash: taken over, then created again exclusively (another
        // process taking it over at the same moment wins or loses here).
        result.tookOverFrom = holder;
        // Only the very lock judged stale: one another process put in its place
        // meanwhile is that process's.
        if (holderOf(packagePath) == holder)
            QFile::remove(path);
    }
    result.heldBy = holderOf(packagePath).value_or(ProjectLockHolder{0, QStringLiteral("an unknown program"), {}, 0});
    return result;
}

} // namespace oryn
