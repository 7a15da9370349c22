#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// One named moment of the work on a project. Its timeline is kept in the
/// TimelineHistoryArchive under `id`; this record is the list entry.
///
/// JSON: the fields below, all required, `date` as seconds since 2001-01-01 UTC.
struct ProjectCheckpoint {
    QString id;
    QString name;
    QDateTime date;
    /// Recorded by the user (false: recorded before an export).
    bool isManual = true;
    /// The stored (compressed) size of the timeline.
    qint64 sizeBytes = 0;
    /// Storyline and connected clips of the timeline, gaps included.
    qint64 clipCount = 0;
    QString note;

    bool operator==(const ProjectCheckpoint&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ProjectCheckpoint::id),
                          field("name", &ProjectCheckpoint::name),
                          fieldAs<ReferenceDateSeconds>("date", &ProjectCheckpoint::date),
                          field("isManual", &ProjectCheckpoint::isManual),
                          field("sizeBytes", &ProjectCheckpoint::sizeBytes),
                          field("clipCount", &ProjectCheckpoint::clipCount),
                          field("note", &ProjectCheckpoint::note)};
    }
};

Json toJson(const ProjectCheckpoint& checkpoint);
JsonStatus fromJson(const Json& j, ProjectCheckpoint& out);

} // namespace oryn
