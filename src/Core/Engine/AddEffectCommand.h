/*
 * Declares a command that adds to its snapshot base a constructor taking a timeline, a clip's id
 * and an effect.
 */
#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/Effect.h"

#include <QString>

namespace oryn {

class AddEffectCommand final : public TimelineSnapshotCommand {
public:
    AddEffectCommand(const Timeline& timeline, const QString& clipID, const Effect& effect);
};

} // namespace oryn
