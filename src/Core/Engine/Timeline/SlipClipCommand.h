/*
 * Slips one clip by `deltaFrames`, a signed offset, where a slide takes a target frame.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class SlipClipCommand final : public TimelineSnapshotCommand {
public:
    SlipClipCommand(const Timeline& timeline, const QString& clipID, qint64 deltaFrames);
};

} // namespace oryn
