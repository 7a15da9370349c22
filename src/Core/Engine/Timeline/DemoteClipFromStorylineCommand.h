#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

/// Moves a storyline clip to lane 1, attached at its own start; the storyline is
/// not packed here.
class DemoteClipFromStorylineCommand final : public TimelineSnapshotCommand {
public:
    DemoteClipFromStorylineCommand(const Timeline& timeline, const QString& clipID);
};

} // namespace oryn
