/*
 * Slides one clip to `toFrame`, a target frame, where a slip takes an offset.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class SlideClipCommand final : public TimelineSnapshotCommand {
public:
    SlideClipCommand(const Timeline& timeline, const QString& clipID, qint64 toFrame);
};

} // namespace oryn
