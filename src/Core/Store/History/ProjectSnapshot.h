#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// One captured state of a timeline in the project's history. The timeline itself
/// is kept in the TimelineHistoryArchive under `id`; this record is the list entry.
///
/// JSON: the fields below, all required, `createdAt` as seconds since 2001-01-01 UTC.
struct ProjectSnapshot {
    QString id;
    QString name;
    QDateTime createdAt;
    /// Storyline clips that are not gaps; connected clips are not counted.
    qint64 clipCount = 0;
    /// The captured timeline's stored length.
    qint64 durationFrames = 0;
    QString notes;
    bool isAutoSave = false;
    /// The stored (compressed) size of the timeline.
    qint64 sizeBytes = 0;

    bool operator==(const ProjectSnapshot&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ProjectSnapshot::id),
                          field("name", &ProjectSnapshot::name),
                          fieldAs<ReferenceDateSeconds>("createdAt", &ProjectSnapshot::createdAt),
                          field("clipCount", &ProjectSnapshot::clipCount),
                          field("durationFrames", &ProjectSnapshot::durationFrames),
                          field("notes", &ProjectSnapshot::notes),
                          field("isAutoSave", &ProjectSnapshot::isAutoSave),
                          field("sizeBytes", &ProjectSnapshot::sizeBytes)};
    }
};

Json toJson(const ProjectSnapshot& snapshot);
JsonStatus fromJson(const Json& j, ProjectSnapshot& out);

} // namespace oryn
