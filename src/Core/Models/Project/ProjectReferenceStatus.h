#pragma once

#include "Platform/Foundation/Json.h"

namespace oryn {

/// Status flags of a catalog entry.
struct ProjectReferenceStatus {
    bool missingMedia = false;
    bool hasProxy = false;
    bool hasRenderCache = false;
    bool archived = false;

    bool operator==(const ProjectReferenceStatus&) const = default;
};

size_t qHash(const ProjectReferenceStatus& status, size_t seed = 0);

Json toJson(const ProjectReferenceStatus& status);
/// All four flags are required.
JsonStatus fromJson(const Json& j, ProjectReferenceStatus& out);

} // namespace oryn
