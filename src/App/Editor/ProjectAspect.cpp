#include "App/Editor/ProjectAspect.h"

#include "Core/Models/Project/Project.h"

namespace oryn::ProjectAspect {

QString aspectKey(const std::optional<Project>& project)
{
    if (!project)
        return QStringLiteral("unknown");
    if (project->width < project->height)
        return QStringLiteral("vertical");
    if (project->width > project->height)
        return QStringLiteral("horizontal");
    return QStringLiteral("square");
}

} // namespace oryn::ProjectAspect
