#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Files the kernel makes up rather than stores: /proc, /sys, /dev and their kin.
///
/// They pass for regular files (a process's environment, its memory map, the kernel
/// log), but reading them hands out the editor's own secrets or blocks for ever, so
/// nothing is read, probed, copied or packaged from them as media or as a document.
/// The file system is judged by its type on the open descriptor (fstatfs), never by
/// the path's name: a link from anywhere into /proc counts, a folder merely called
/// "proc" does not. devtmpfs reports the type of tmpfs, so for tmpfs the mount that
/// holds the file is looked up by device number in the mount table.
namespace SpecialFileSystem {

/// The kind of system file system the open descriptor `fd` lies on ("proc",
/// "sysfs", "devtmpfs"…), or none for a file system that stores files. A
/// descriptor whose file system cannot be told is reported as "unknown".
std::optional<QString> of(int fd);

/// The same for a path, opened without blocking and without reading; none when the
/// path cannot be opened (its own reader reports that).
std::optional<QString> ofPath(const QString& path);

/// The reason a reader gives for refusing such a file.
QString refusal(const QString& kind);

} // namespace SpecialFileSystem

} // namespace oryn
