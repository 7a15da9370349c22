#pragma once

// The project lock as the build before the held lock took it, kept here so that a
// test can run that build's side of two editors on one project: its lock file
// beside the package (".<package name>.lock", as the path is written), made only
// if there is none and naming its process; a lock found there judged alive by the
// process it names, and one judged stale removed under a short flock before the
// name is made again. It holds nothing while it lives: the file is the lock.

#include "Core/Engine/Project/ProjectLock.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn::test {

class OlderBuildLock {
public:
    /// Takes the older lock of `packagePath`; isHeld() tells whether it did.
    explicit OlderBuildLock(const QString& packagePath)
        : m_path(ProjectLock::olderLockPath(packagePath))
    {
        const QByteArray name = QFile::encodeName(m_path);
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd >= 0) {
                const QByteArray bytes = holderText(ProjectLock::self());
                m_held = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
                ::close(fd);
                return;
            }
            if (errno != EEXIST || !clearedStale(name))
                return;
        }
    }
    ~OlderBuildLock()
    {
        if (m_held)
            QFile::remove(m_path);
    }
    OlderBuildLock(const OlderBuildLock&) = delete;
    OlderBuildLock& operator=(const OlderBuildLock&) = delete;

    bool isHeld() const { return m_held; }
    const QString& path() const { return m_path; }

    static QByteArray holderText(const ProjectLockHolder& holder)
    {
        Json j = Json::object();
        j["pid"] = holder.pid;
        j["host"] = holder.host.toStdString();
        j["since"] = holder.since.toStdString();
        j["processStart"] = holder.processStart;
        return encodeJson(j, JsonStyle::prettySorted()).value_or(QByteArray()) + '\n';
    }

private:
    /// Whether the lock at `name` is stale and was removed (so the name may be made
    /// again); false when it is held, busy or no lock of ours.
    static bool clearedStale(const QByteArray& name)
    {
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT;
        struct stat opened { };
        bool cleared = false;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            QByteArray bytes(qsizetype(opened.st_size), Qt::Uninitialized);
            const bool read = ::pread(fd, bytes.data(), size_t(bytes.size()), 0) == bytes.size();
            const auto j = read ? parseJson(bytes) : JsonResult<Json>(std::unexpected(jsonError(QString())));
            bool alive = true;
            if (j && j->is_object() && j->contains("pid") && (*j)["pid"].is_number_integer()) {
                const qint64 pid = (*j)["pid"].get<qint64>();
                alive = pid > 0 && pid <= INT_MAX && !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
            }
            cleared = !alive && ::unlink(name.constData()) == 0;
        }
        ::close(fd);
        return cleared;
    }

    QString m_path;
    bool m_held = false;
};

} // namespace oryn::test
