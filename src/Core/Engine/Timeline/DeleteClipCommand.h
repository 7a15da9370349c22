/*
 * Declares the undoable deletion of the clips in a set of ids; the public constructor takes the
 * request, the private one a finished edit.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QSet>
#include <QString>

namespace oryn {

struct NotedTimelineEdit;

class DeleteClipCommand final : public TimelineSnapshotCommand {
public:
    DeleteClipCommand(const Timeline& timeline, const QSet<QString>& clipIDs, TimelineEditMode mode);

private:
    DeleteClipCommand(const Timeline& timeline, NotedTimelineEdit edit);
};

} // namespace oryn
