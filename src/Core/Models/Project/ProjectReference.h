#pragma once

#include "Core/Models/Project/ProjectReferenceStatus.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One entry of the project catalog: what the browser shows without opening the
/// project. The two dates are ISO-8601 texts written by the catalog store; this
/// record keeps them as text and never parses them.
struct ProjectReference {
    QString id;
    QString name;
    QString filePath;
    std::optional<QString> thumbnailPath;
    QString lastOpenedAt;
    QString updatedAt;
    qint64 durationFrames = 0;
    double frameRate = 30.0;
    qint64 width = 0;
    qint64 height = 0;
    QString colorSpace;
    QList<QString> tags;
    ProjectReferenceStatus status;

    bool operator==(const ProjectReference&) const = default;
};

size_t qHash(const ProjectReference& reference, size_t seed = 0);

Json toJson(const ProjectReference& reference);
/// Strict: every key except "thumbnailPath" is required.
JsonStatus fromJson(const Json& j, ProjectReference& out);

} // namespace oryn
