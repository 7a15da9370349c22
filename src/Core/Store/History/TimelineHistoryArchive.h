#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QString>

#include <expected>
#include <optional>

namespace oryn {

/// Timelines kept for a project's history (snapshots, checkpoints, versions), one
/// gzip-compressed JSON file each under the package's `metadata/history/`, named
/// by the record's id: "<id>.timeline.json.gz".
///
/// Stateless; safe on any thread, so capture and restore encode and decode on a
/// worker. Ids are letters, digits and "-" only, so a stored id can never name a
/// file outside the folder.
class TimelineHistoryArchive {
public:
    static QString folder(const QString& packagePath);
    static bool isValidID(const QString& id);
    static QString pathFor(const QString& packagePath, const QString& id);
    /// Why nothing may be written at `path`: a folder on the way down from the
    /// package (a received package's `metadata` or `metadata/history`, say) or the
    /// file itself is a link, which would put the write somewhere else. None when
    /// the path stays inside the package.
    static std::optional<QString> linkOutOfPackage(const QString& packagePath, const QString& path);

    /// Writes the timeline atomically and returns the stored size in bytes. A
    /// timeline holding a non-finite number is refused and nothing is written; a
    /// failed write (a full disk) leaves an earlier file whole; a link on the way
    /// out of the package is refused with the reason and nothing is written.
    static std::expected<qint64, QString> store(const QString& packagePath, const QString& id,
                                                const Timeline& timeline);
    /// The stored timeline, or "Could not read “<file>”: <reason>".
    static std::expected<Timeline, QString> load(const QString& packagePath, const QString& id);
    /// Deletes the stored timeline; true when none is left. Nothing is deleted
    /// through a linked folder.
    static bool remove(const QString& packagePath, const QString& id);
};

} // namespace oryn
