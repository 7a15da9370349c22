#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

/// Sets speed and direction; a positive speed also sets the duration to the
/// source length divided by the speed (capped at 1,000,000,000, at least 1).
class SetClipSpeedCommand final : public TimelineSnapshotCommand {
public:
    SetClipSpeedCommand(const Timeline& timeline, const QString& clipID, double speed, bool reversed);

    /// The same change on one clip in place, for an edit of many clips that
    /// builds one snapshot of its own.
    static void applyTo(Clip& clip, double speed, bool reversed);
};

} // namespace oryn
