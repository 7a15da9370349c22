#pragma once

#include "Export/ExportSourceFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// The one check every writer makes before it writes to a path the user chose
/// (movie, stems, stills, captions, EDL, marker lists): the path may not be a file
/// the timeline plays or that file's proxy, or the export would replace the footage
/// it is made from.
///
/// Paths are compared as the file system sees them: links resolved on both sides,
/// and an existing target that is the same file under another name (a hard link,
/// a name in other letter case on a file system that ignores case) counts too.
namespace ExportTargetGuard {

/// The media and proxy files of every clip of `timelines` whose asset is in
/// `assets`, in timeline and clip order (so the first timeline's clips name a file
/// first); each file once.
QList<ExportSourceFile> sourcesOf(const QList<Timeline>& timelines, const QList<MediaAsset>& assets);

/// Why `target` may not be written, naming the clip whose file it is; none when it
/// is no source file.
std::optional<QString> refusal(const QString& target, const QList<ExportSourceFile>& sources);

} // namespace ExportTargetGuard

} // namespace oryn
