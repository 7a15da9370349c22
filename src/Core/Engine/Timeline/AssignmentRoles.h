#pragma once

#include "Core/Models/Audio/AssignmentAudioRole.h"

#include <QString>

namespace oryn {

struct Clip;

/// How clips are sorted into the six assignment roles: the role a clip carries in
/// its subrole, and the role its name suggests.
namespace AssignmentRoles {

/// The role of a clip's subrole: one of the six raw values exactly, else mixed
/// (also without a subrole).
AssignmentAudioRole roleOf(const Clip& clip);

/// Whether the role assignment sorts the clip at all: an audio clip of the
/// primary storyline (the caller knows where the clip lies).
bool isSorted(const Clip& clip);

/// The role a clip's name suggests: the first keyword of the table (music, bg,
/// ost, sfx, fx, sound, vo, narr, amb, room, atmos) that starts a word of the
/// lower-cased name, where words are split at anything that is not a letter or
/// a digit; dialogue when none does.
AssignmentAudioRole roleForName(const QString& name);

} // namespace AssignmentRoles

} // namespace oryn
