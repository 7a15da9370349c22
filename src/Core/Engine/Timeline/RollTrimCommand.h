/*
 * Rolls the cut between a left and a right clip to `boundaryFrame`, as one snapshot command.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class RollTrimCommand final : public TimelineSnapshotCommand {
public:
    RollTrimCommand(const Timeline& timeline, const QString& leftClipID, const QString& rightClipID,
                    qint64 boundaryFrame);
};

} // namespace oryn
