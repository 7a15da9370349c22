#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

/// Moves a connected clip into the storyline (lane 0, unattached), then packs it.
class PromoteClipToStorylineCommand final : public TimelineSnapshotCommand {
public:
    PromoteClipToStorylineCommand(const Timeline& timeline, const QString& clipID);
};

} // namespace oryn
