#pragma once

// A very small file system of its own (tmpfs) for tests that need a full disk.
// Mounting needs root with the mount capability; where that is missing the
// volume stays unmounted and the test skips with the reason.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace oryn::test {

class TinyVolume {
public:
    explicit TinyVolume(const char* size = "size=64k")
    {
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, size) != 0)
            m_reason = QStringLiteral("cannot mount a tmpfs here (%1); needs root with the mount capability")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_mounted = true;
    }
    ~TinyVolume()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    TinyVolume(const TinyVolume&) = delete;
    TinyVolume& operator=(const TinyVolume&) = delete;

    bool isMounted() const { return m_mounted; }
    /// Why the volume could not be made.
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }

    /// Fills the volume to the last byte with one filler file.
    void fill()
    {
        const QByteArray name = QFile::encodeName(m_dir.path() + QStringLiteral("/.filler"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) { }
        while (::write(fd, "f", 1) > 0) { }
        ::close(fd);
    }
    /// Gives the space back.
    void drain() { QFile::remove(m_dir.path() + QStringLiteral("/.filler")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace oryn::test
