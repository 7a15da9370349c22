#pragma once

#include "Core/Models/Project/ProjectReferenceStatus.h"

#include "Platform/Foundation/Json.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace oryn {

/// One entry of the project catalog as the browser and the application see it.
/// Produced and changed only by ProjectCatalogStore. Timestamps are ISO-8601 UTC
/// with milliseconds, so plain text comparison orders them in time.
struct ProjectCatalogItem {
    QUuid id;
    QString name;
    QString createdAtISO8601;
    QString updatedAtISO8601;
    std::optional<QString> lastOpenedAtISO8601;
    /// Absolute path of the package folder.
    QString filePath;
    std::optional<QString> thumbnailPath;
    qint64 durationFrames = 0;
    double frameRate = 30.0;
    qint64 width = 1920;
    qint64 height = 1080;
    QString colorSpace;
    /// Where the package came from: "local", "imported", "duplicated",
    /// "external", "web-handoff", "legacy".
    QStringList tags;
    ProjectReferenceStatus status;
    bool isFavorite = false;

    bool operator==(const ProjectCatalogItem&) const = default;

    bool hasTag(const char* tag) const { return tags.contains(QLatin1String(tag)); }
};

size_t qHash(const ProjectCatalogItem& item, size_t seed = 0);

/// Keys equal to the field names; the catalog file uses its own record instead.
Json toJson(const ProjectCatalogItem& item);
JsonStatus fromJson(const Json& j, ProjectCatalogItem& out);

} // namespace oryn
