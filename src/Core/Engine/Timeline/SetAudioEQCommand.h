/*
 * Sets a clip's five equaliser bands together, low to high, so a caller changing one passes all
 * five.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include <QString>

namespace oryn {

class SetAudioEQCommand final : public TimelineSnapshotCommand {
public:
    SetAudioEQCommand(const Timeline& timeline, const QString& clipID, double low, double lowMid, double mid,
                      double highMid, double high);
};

} // namespace oryn
