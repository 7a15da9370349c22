#pragma once

#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QList>
#include <QString>

namespace oryn {

class BatchMoveClipsCommand final : public TimelineSnapshotCommand {
public:
    BatchMoveClipsCommand(const Timeline& timeline, const QList<QString>& clipIDs, const QString& anchoredClipID,
                          qint64 toFrame, qint64 destinationLayerIndex, TimelineEditMode mode);
};

} // namespace oryn
