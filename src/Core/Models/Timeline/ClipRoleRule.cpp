#include "Core/Models/Timeline/ClipRoleRule.h"

#include "Core/Models/Timeline/Clip.h"

namespace oryn {

bool ClipRoleRule::hasRole(const Clip& clip, const QString& role)
{
    const std::optional<QString>& own = clip.details().semanticRole;
    return own && own->compare(role, Qt::CaseInsensitive) == 0;
}

bool ClipRoleRule::isUnassigned(const Clip& clip)
{
    const std::optional<QString>& own = clip.details().semanticRole;
    return !own || own->isEmpty();
}

} // namespace oryn
