#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/AudioSettings.h"

#include <QString>

namespace oryn {

class UpdateClipAudioCommand final : public TimelineSnapshotCommand {
public:
    UpdateClipAudioCommand(const Timeline& timeline, const QString& clipID, const AudioSettings& audio);
};

} // namespace oryn
