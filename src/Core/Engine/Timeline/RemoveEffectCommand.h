#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

/// Removes every effect of the clip with the id.
class RemoveEffectCommand final : public TimelineSnapshotCommand {
public:
    RemoveEffectCommand(const Timeline& timeline, const QString& clipID, const QString& effectID);
};

} // namespace oryn
