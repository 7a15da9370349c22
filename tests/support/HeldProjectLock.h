#pragma once

#include "Core/Engine/Project/ProjectLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace oryn::test {

/// Holds a package's lock as another editor does, its file naming the holder
/// `content` says (another host, another pid namespace, a forged name): what the
/// kernel's lock says is what counts, so the file is locked for as long as this
/// object lives.
class HeldProjectLock {
public:
    HeldProjectLock(const QString& package, const QByteArray& content)
    {
        QDir().mkpath(package);
        const QByteArray name = QFile::encodeName(ProjectLock::lockPath(package));
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(m_fd, 0) != 0
            || ::write(m_fd, content.constData(), size_t(content.size())) != content.size()) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
        }
    }
    ~HeldProjectLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldProjectLock(const HeldProjectLock&) = delete;
    HeldProjectLock& operator=(const HeldProjectLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }

    /// What an editor on another host writes into its lock.
    static QByteArray elsewhere()
    {
        return R"({"host":"studio-elsewhere","pid":4242,"processStart":1,"since":"2026-05-01T10:12:00Z"})";
    }

private:
    int m_fd = -1;
};

} // namespace oryn::test
