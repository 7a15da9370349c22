#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/Effect.h"

#include <QString>

namespace oryn {

class AddEffectCommand final : public TimelineSnapshotCommand {
public:
    AddEffectCommand(const Timeline& timeline, const QString& clipID, const Effect& effect);
};

} // namespace oryn
