#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/Keyframe.h"

#include <QString>

namespace oryn {

/// Appends the keyframe and keeps the effect's keyframes sorted by frame (stable).
class AddKeyframeCommand final : public TimelineSnapshotCommand {
public:
    AddKeyframeCommand(const Timeline& timeline, const QString& clipID, const QString& effectID,
                       const Keyframe& keyframe);
};

} // namespace oryn
