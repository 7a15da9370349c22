#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

/// One backup in the history: the file it wrote and what the timeline held.
///
/// JSON: the nine keys below (required) plus `projectID` when known, with
/// `timestamp` as seconds since 2001-01-01 UTC.
struct BackupEntry {
    QString id;
    QDateTime timestamp;
    /// What started it: "Manual", or the trigger's text ("On Every Save", "Every Hour", "Before Export").
    QString trigger;
    /// The stored file's size in units of 1,048,576 bytes.
    double sizeMB = 0;
    qint64 clipCount = 0;
    double durationMinutes = 0;
    /// Milestones are never dropped by retention.
    bool isMilestone = false;
    QString label;
    /// Absolute path of the backup file (".timeline.json" or ".timeline.json.gz").
    QString filePath;
    /// The project backed up; entries written before projects were recorded have none
    /// and belong to no open project.
    std::optional<QString> projectID;

    bool operator==(const BackupEntry&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &BackupEntry::id),
                          fieldAs<ReferenceDateSeconds>("timestamp", &BackupEntry::timestamp),
                          field("trigger", &BackupEntry::trigger),
                          field("sizeMB", &BackupEntry::sizeMB),
                          field("clipCount", &BackupEntry::clipCount),
                          field("durationMinutes", &BackupEntry::durationMinutes),
                          field("isMilestone", &BackupEntry::isMilestone),
                          field("label", &BackupEntry::label),
                          field("filePath", &BackupEntry::filePath),
                          field("projectID", &BackupEntry::projectID)};
    }
};

Json toJson(const BackupEntry& entry);
JsonStatus fromJson(const Json& j, BackupEntry& out);

} // namespace oryn
