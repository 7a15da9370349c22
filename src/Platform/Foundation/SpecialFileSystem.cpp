#include "Platform/Foundation/SpecialFileSystem.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace oryn::SpecialFileSystem {

namespace {

// Magic numbers that <linux/magic.h> of older kernels may lack.
constexpr unsigned long kCgroup2 = 0x63677270;
constexpr unsigned long kBpf = 0xcafe4a11;
constexpr unsigned long kTrace = 0x74726163;
constexpr unsigned long kNsfs = 0x6e736673;
constexpr unsigned long kFuseControl = 0x65735543;
constexpr unsigned long kMqueue = 0x19800202;
constexpr unsigned long kConfigfs = 0x62656570;
constexpr unsigned long kEfivar = 0xde5e81e4;
constexpr unsigned long kPstore = 0x6165676c;
constexpr unsigned long kSecurity = 0x73636673;
constexpr unsigned long kSelinux = 0xf97cff8c;
constexpr unsigned long kSmack = 0x43415d53;
constexpr unsigned long kBinfmt = 0x42494e4d;
constexpr unsigned long kDebug = 0x64626720;
constexpr unsigned long kDevpts = 0x1cd1;
constexpr unsigned long kCgroup = 0x27e0eb;

struct Kind {
    unsigned long magic;
    const char* name;
};

constexpr Kind kKinds[] = {
    {PROC_SUPER_MAGIC, "proc"},
    {SYSFS_MAGIC, "sysfs"},
    {kDevpts, "devpts"},
    {kDebug, "debugfs"},
    {kTrace, "tracefs"},
    {kSecurity, "securityfs"},
    {kCgroup, "cgroup"},
    {kCgroup2, "cgroup2"},
    {kBpf, "bpf"},
    {kPstore, "pstore"},
    {kEfivar, "efivarfs"},
    {kConfigfs, "configfs"},
    {kSelinux, "selinuxfs"},
    {kSmack, "smackfs"},
    {kBinfmt, "binfmt_misc"},
    {kNsfs, "nsfs"},
    {kFuseControl, "fusectl"},
    {kMqueue, "mqueue"},
};

/// The mount table's word on the tmpfs that holds device `device`: "devtmpfs"
/// (or a tmpfs mounted as /dev, as containers do), else none.
std::optional<QString> devicesOnTmpfs(dev_t device)
{
    // Read straight from the kernel (the table is itself on /proc, and no reader
    // of outside files is involved).
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    // "28 32 0:9 / /dev rw,relatime - devtmpfs devtmpfs rw": the third field is the
    // device, the fifth the mount point, the type follows the lone "-".
    const QByteArray text = table.read(4 << 20);
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 7 || fields[2] != wanted)
            continue;
        const qsizetype dash = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (dash < 0 || dash + 1 >= fields.size())
            continue;
        if (fields[dash + 1] == "devtmpfs")
            return QStringLiteral("devtmpfs");
        if (fields[4] == "/dev")
            return QStringLiteral("devices tmpfs");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> of(int fd)
{
    struct statfs fs { };
    if (::fstatfs(fd, &fs) != 0)
        return QStringLiteral("unknown");
    const auto magic = static_cast<unsigned long>(fs.f_type);
    for (const Kind& kind : kKinds)
        if (kind.magic == magic)
            return QString::fromLatin1(kind.name);
    if (magic == TMPFS_MAGIC) {
        struct stat info { };
        if (::fstat(fd, &info) != 0)
            return QStringLiteral("unknown");
        return devicesOnTmpfs(info.st_dev);
    }
    return std::nullopt;
}

std::optional<QString> ofPath(const QString& path)
{
    // O_PATH opens nothing for reading: no driver's open runs, nothing blocks.
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto kind = of(fd);
    ::close(fd);
    return kind;
}

QString refusal(const QString& kind)
{
    return QStringLiteral("Not a file that can be read (a system file on %1, not media or a document)").arg(kind);
}

} // namespace oryn::SpecialFileSystem
