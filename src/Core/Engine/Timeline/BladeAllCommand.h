#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

namespace oryn {

/// Blades every clip, storyline and connected, that strictly contains the frame.
class BladeAllCommand final : public TimelineSnapshotCommand {
public:
    BladeAllCommand(const Timeline& timeline, qint64 frame);
};

} // namespace oryn
