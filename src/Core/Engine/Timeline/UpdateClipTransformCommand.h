#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Transform.h"

#include <QString>

namespace oryn {

class UpdateClipTransformCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipTransformCommand(const Timeline& timeline, const QString& clipID, const Transform& transform);
};

} // namespace oryn
