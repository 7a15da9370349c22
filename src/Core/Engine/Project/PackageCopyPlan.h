#pragma once

#include "Core/Engine/Project/ProjectCatalogItem.h"

#include <QString>

#include <optional>

namespace oryn {

/// One package copy of the catalog (an import or a duplicate), decided on the main
/// thread before the copy runs as a job, and registered there once it has finished.
struct PackageCopyPlan {
    /// The package to copy, and the new folder, which does not exist yet.
    QString source;
    QString target;
    /// For a duplicate: the entry copied, as it was when the copy started.
    std::optional<ProjectCatalogItem> duplicateOf;
};

} // namespace oryn
