#include "Core/Engine/Project/ProjectLock.h"

#include "Platform/Foundation/HeldFileLock.h"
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

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace oryn {

namespace {

constexpr qint64 kLockCap = 64 * 1024;
/// The longest host name a system has (HOST_NAME_MAX is 64; DNS names reach 255).
constexpr qsizetype kHostBound = 255;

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
    m_file.reset();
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
    HeldFileLock::Taken taken =
        HeldFileLock::take(package, QByteArray(kFileName), HeldFileLock::Missing::Create, kLockCap);
    if (taken.heldElsewhere) {
        const auto named = taken.heldContent ? decode(*taken.heldContent) : holderOf(package);
        result.heldBy = named.value_or(unknownHolder());
        return result;
    }
    if (taken.notAFile) {
        result.failure = QStringLiteral("something other than a file stands where its lock file goes");
        return result;
    }
    if (!taken.lock) {
        result.failure = reasonFor(taken.error);
        return result;
    }
    // Held. A holder named in the file ended without letting go.
    if (const auto left = taken.lock->read(kLockCap))
        result.tookOverFrom = decode(*left);
    taken.lock->write(encode(self()));
    {
        const QMutexLocker locked(&g_heldMutex);
        g_held.insert(package);
    }
    result.lock = std::shared_ptr<ProjectLock>(new ProjectLock(package, std::move(taken.lock)));
    return result;
}

} // namespace oryn
