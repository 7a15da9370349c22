#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

/// Enables every effect when one is off (or the clip is missing), else disables all.
class ToggleAllEffectsCommand final : public TimelineSnapshotCommand {
public:
    ToggleAllEffectsCommand(const Timeline& timeline, const QString& clipID);
};

} // namespace oryn
