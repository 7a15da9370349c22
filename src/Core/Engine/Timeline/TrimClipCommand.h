#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/TimelineTrimEdge.h"

#include <QString>

namespace oryn {

class TrimClipCommand final : public TimelineSnapshotCommand {
public:
    TrimClipCommand(const Timeline& timeline, const QString& clipID, TimelineTrimEdge edge, qint64 toFrame,
                    bool ripple);
};

} // namespace oryn
