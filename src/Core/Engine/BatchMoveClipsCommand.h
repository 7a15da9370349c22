/*
 * Builds a timeline snapshot command for a group of clips and one anchored clip, adding just a
 * constructor to what the base class provides.
 */
#pragma once

#include "Core/Engine/TimelineEditMode.h"
#include "Core/Engine/TimelineSnapshotCommand.h"

#include <QList>
#include <QString>

namespace oryn {

class BatchMoveClipsCommand final : public TimelineSnapshotCommand {
public:
    BatchMoveClipsCommand(const Timeline& timeline, const QList<QString>& clipIDs, const QString& anchoredClipID,
                          qint64 toFrame, qint64 destinationLayerIndex, TimelineEditMode mode);
};

} // namespace oryn
