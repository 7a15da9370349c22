#pragma once

#include "Core/Models/Audio/AssignmentAudioRole.h"
#include "Core/Models/Timeline/Clip.h"

#include <QList>

namespace oryn {

/// One role of the role assignment with the timeline's audio clips in it (copies,
/// in timeline order) and its monitoring: enabled, solo.
struct AssignmentAudioRoleGroup {
    AssignmentAudioRole role = AssignmentAudioRole::dialogue;
    QList<Clip> clips;
    bool isEnabled = true;
    bool soloMode = false;

    QString id() const { return rawValue(role); }
};

} // namespace oryn
