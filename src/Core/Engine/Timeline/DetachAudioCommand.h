/*
 * Declares an undoable timeline edit that acts on one clip, given by id.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class DetachAudioCommand final : public TimelineSnapshotCommand {
public:
    DetachAudioCommand(const Timeline& timeline, const QString& clipID);
};

} // namespace oryn
