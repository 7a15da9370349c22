/*
 * An undoable change of one clip's transform, with the inherited execute and undo putting back
 * whole timelines.
 */
#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/Transform.h"

#include <QString>

namespace oryn {

class UpdateClipTransformCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipTransformCommand(const Timeline& timeline, const QString& clipID, const Transform& transform);
};

} // namespace oryn
