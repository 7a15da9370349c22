#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One named version of a project's timeline, saved from the Version History
/// panel. The timeline itself is kept in the version file `versionFile` (the
/// editor's named versions); older records without one hold no timeline.
///
/// JSON: the fields below; `projectID` and `versionFile` may be missing, every
/// other key is required; `createdAt` as seconds since 2001-01-01 UTC.
struct ProjectVersion {
    QString id;
    QString name;
    QString description;
    QDateTime createdAt;
    qint64 clipCount = 0;
    double durationSeconds = 0;
    qint64 sizeKB = 1;
    bool isMilestone = false;
    QList<QString> tags;
    std::optional<QString> projectID;
    std::optional<QString> versionFile;

    bool operator==(const ProjectVersion&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ProjectVersion::id),
                          field("name", &ProjectVersion::name),
                          field("description", &ProjectVersion::description),
                          fieldAs<ReferenceDateSeconds>("createdAt", &ProjectVersion::createdAt),
                          field("clipCount", &ProjectVersion::clipCount),
                          field("durationSeconds", &ProjectVersion::durationSeconds),
                          field("sizeKB", &ProjectVersion::sizeKB),
                          field("isMilestone", &ProjectVersion::isMilestone),
                          field("tags", &ProjectVersion::tags),
                          field("projectID", &ProjectVersion::projectID),
                          field("versionFile", &ProjectVersion::versionFile)};
    }
};

Json toJson(const ProjectVersion& version);
JsonStatus fromJson(const Json& j, ProjectVersion& out);

} // namespace oryn
