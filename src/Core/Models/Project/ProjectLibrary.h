#pragma once

#include "Core/Models/Project/ProjectReference.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// The catalog of known projects, stored as "ProjectLibrary.json". It has no
/// equality of its own.
struct ProjectLibrary {
    QList<ProjectReference> recentProjects;
    QList<QString> favoriteProjectIds;
    QList<QString> archivedProjectIds;
    QString defaultProjectLocation;
};

Json toJson(const ProjectLibrary& library);
/// Strict: all four keys are required; one malformed entry fails the library.
JsonStatus fromJson(const Json& j, ProjectLibrary& out);

} // namespace oryn
