#pragma once

#include "Core/Engine/Project/ProjectCatalogItem.h"

#include <QList>
#include <QString>

namespace oryn {

/// The whole catalog in memory: entries in catalog (file) order, and the folder
/// remembered for new projects (a path; may be empty).
struct ProjectCatalogSnapshot {
    QList<ProjectCatalogItem> projects;
    QString defaultProjectLocation;

    bool operator==(const ProjectCatalogSnapshot&) const = default;
};

} // namespace oryn
