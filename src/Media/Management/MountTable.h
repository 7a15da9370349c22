#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One mounted file system as the kernel's mount table lists it.
struct MountEntry {
    QString mountPoint;
    QString fsType;

    bool operator==(const MountEntry&) const = default;
};

/// The mounted file systems, read from a mountinfo text ("/proc/self/mountinfo"
/// by default; tests hand their own file), to tell whether a path lives on a
/// network share. Reading the table never touches the mounts themselves.
namespace MountTable {

inline constexpr const char* kDefaultSource = "/proc/self/mountinfo";

/// The entries of a mountinfo text; lines that do not parse are passed over.
/// Octal escapes ("\040" for a blank) in mount points are decoded.
QList<MountEntry> parse(const QByteArray& text);
/// The entries of the mountinfo file at `source` (a regular file or a /proc
/// entry, read up to 4 MiB); empty when it cannot be read.
QList<MountEntry> read(const QString& source = QString::fromLatin1(kDefaultSource));
/// The mount that holds `path` (absolute, cleaned): the longest mount point that
/// is the path or one of its parent folders; for stacked mounts the last listed.
std::optional<MountEntry> mountFor(const QList<MountEntry>& mounts, const QString& path);
/// Whether `fsType` names a network file system (NFS, SMB/CIFS, SSHFS, 9P, AFS,
/// GlusterFS, Ceph, Lustre, WebDAV…), whose server may stop answering.
bool isNetworkType(const QString& fsType);

} // namespace MountTable

} // namespace oryn
