#pragma once

#include "Export/ORYNStemsExporter.h"

#include <QList>

namespace oryn {

struct AssignmentAudioRoleGroup;
struct Timeline;

/// The stems of the role assignment: one file per role, of the roles that are
/// heard (enabled, and solo while any is), each holding that role's clips.
namespace AssignmentRoleStems {

/// The timeline with each sorted clip (an audio clip of the primary storyline)
/// filed under its assignment role's raw value, and every other clip under none.
Timeline regrouped(const Timeline& timeline);

/// The stems to write from `regrouped`: the heard roles of `groups` that have
/// clips, in role order, named by the role.
QList<AudioStem> stems(const Timeline& regrouped, const QList<AssignmentAudioRoleGroup>& groups);

} // namespace AssignmentRoleStems

} // namespace oryn
