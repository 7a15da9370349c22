/*
 * Gives one clip, picked by its id, a new name through a timeline snapshot command.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class RenameClipCommand final : public TimelineSnapshotCommand {
public:
    RenameClipCommand(const Timeline& timeline, const QString& clipID, const QString& name);
};

} // namespace oryn
