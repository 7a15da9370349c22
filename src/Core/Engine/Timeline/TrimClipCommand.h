#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/TimelineTrimEdge.h"

#include <QString>

namespace oryn {

struct NotedTimelineEdit;

class TrimClipCommand final : public TimelineSnapshotCommand {
public:
    TrimClipCommand(const Timeline& timeline, const QString& clipID, TimelineTrimEdge edge, qint64 toFrame,
                    bool ripple);

private:
    TrimClipCommand(const Timeline& timeline, NotedTimelineEdit edit);
};

} // namespace oryn
