#pragma once

#include <QString>

namespace oryn {

struct Clip;

/// The one rule by which a clip belongs to an audio role, shared by the role
/// mixer, the role level handler and the timeline index's Roles tab.
namespace ClipRoleRule {

/// The clip's semantic role equals `role`, ignoring letter case.
bool hasRole(const Clip& clip, const QString& role);
/// The clip has no semantic role, or an empty one.
bool isUnassigned(const Clip& clip);

} // namespace ClipRoleRule

} // namespace oryn
