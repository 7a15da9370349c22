#pragma once

#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QSet>
#include <QString>

namespace oryn {

class DeleteClipCommand final : public TimelineSnapshotCommand {
public:
    DeleteClipCommand(const Timeline& timeline, const QSet<QString>& clipIDs, TimelineEditMode mode);
};

} // namespace oryn
