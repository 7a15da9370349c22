/*
 * An undoable change of one clip's audio settings; execute and undo are inherited and swap whole
 * timelines.
 */
#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/AudioSettings.h"

#include <QString>

namespace oryn {

class UpdateClipAudioCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipAudioCommand(const Timeline& timeline, const QString& clipID, const AudioSettings& audio);
};

} // namespace oryn
