/*
 * Switches one effect, named by clip id and effect id, to the state in `enabled`; it is no toggle.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class SetEffectEnabledCommand final : public TimelineSnapshotCommand {
public:
    SetEffectEnabledCommand(const Timeline& timeline, const QString& clipID, const QString& effectID, bool enabled);
};

} // namespace oryn
