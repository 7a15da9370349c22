/*
 * Clears the effects of a whole set of clips, named by id, in one snapshot command.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QSet>
#include <QString>

namespace oryn {

class RemoveAllEffectsCommand final : public TimelineSnapshotCommand {
public:
    RemoveAllEffectsCommand(const Timeline& timeline, const QSet<QString>& clipIDs);
};

} // namespace oryn
