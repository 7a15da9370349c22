/*
 * Sets a clip's two removal amounts and its loudness switch together, so a caller changing one
 * passes all three.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class SetAudioEnhanceCommand final : public TimelineSnapshotCommand {
public:
    SetAudioEnhanceCommand(const Timeline& timeline, const QString& clipID, double noiseRemoval, double humRemoval,
                           bool loudnessEnhance);
};

} // namespace oryn
