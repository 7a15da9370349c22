#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

/// Flips the clip's protection (`constraints.protectedRegion`), which the
/// constraint solver honours.
class ToggleClipLockedCommand final : public TimelineSnapshotCommand {
public:
    ToggleClipLockedCommand(const Timeline& timeline, const QString& clipID);
};

} // namespace oryn
