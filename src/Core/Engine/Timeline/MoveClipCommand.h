#pragma once

#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class MoveClipCommand final : public TimelineSnapshotCommand {
public:
    MoveClipCommand(const Timeline& timeline, const QString& clipID, qint64 toFrame, qint64 layerIndex,
                    TimelineEditMode mode);
};

} // namespace oryn
