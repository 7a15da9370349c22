/*
 * Turns the text of a mount table into mount points with their file system types, and finds by
 * string comparison alone which of them holds a path. The table is loaded by `read`, which hands
 * it to `parse`; the resulting list goes to `mountFor`, and the type of the mount it picks goes to
 * `isNetworkType`. No state is kept between calls, so a list shows the mounts as they were when it
 * was read.
 */
#include "Media/Management/MountTable.h"

#include <QDir>
#include <QFile>

namespace oryn::MountTable {
namespace {

constexpr qint64 kMaxTableBytes = 4 << 20;

QString decodeEscapes(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A backslash counts as an escape only with three octal digits after it: "\040" is 32, a
        // blank. Anything else is kept as it stands. Bytes are collected first and decoded as a
        // file name at the end, so a multi-byte character is not split.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (const char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QFile::decodeName(out);
}

} // namespace

QList<MountEntry> parse(const QByteArray& text)
{
    // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue":
    // the mount point is the fifth field; the type follows the lone "-".
    QList<MountEntry> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 7)
            continue;
        // Optional fields start at index 6 and vary in number, so the dash is searched for from
        // there. In the example above it is at 7 and the type at 8; without "master:1" they would
        // be at 6 and 7.
        const qsizetype dash = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (dash < 0 || dash + 1 >= fields.size())
            continue;
        const QString point = decodeEscapes(fields[4]);
        if (!point.startsWith(u'/'))
            continue;
        mounts.append({QDir::cleanPath(point), QString::fromUtf8(fields[dash + 1])});
    }
    return mounts;
}

QList<MountEntry> read(const QString& source)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size: read until the end, within the cap.
    return parse(file.read(kMaxTableBytes));
}

std::optional<MountEntry> mountFor(const QList<MountEntry>& mounts, const QString& path)
{
    std::optional<MountEntry> best;
    for (const MountEntry& mount : mounts) {
        const QString& point = mount.mountPoint;
        // The added slash keeps "/mnt/a" from holding "/mnt/ab". The root needs its own case,
        // since "/" plus a slash would match no cleaned path.
        const bool holds = point == u"/" || path == point || path.startsWith(point + u'/');
        if (holds && (!best || point.size() >= best->mountPoint.size()))
            best = mount;
    }
    return best;
}

bool isNetworkType(const QString& fsType)
{
    static const QStringList kTypes = {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb"),       QStringLiteral("smb3"),      QStringLiteral("smbfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("sshfs"),    QStringLiteral("9p"),
        QStringLiteral("afs"),       QStringLiteral("glusterfs"), QStringLiteral("fuse.glusterfs"),
        QStringLiteral("ceph"),      QStringLiteral("fuse.ceph"), QStringLiteral("lustre"),
        QStringLiteral("davfs"),     QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.rclone"),
        QStringLiteral("ncpfs"),     QStringLiteral("coda"),
    };
    return kTypes.contains(fsType);
}

} // namespace oryn::MountTable
