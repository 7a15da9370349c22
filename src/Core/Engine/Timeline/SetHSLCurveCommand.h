/*
 * Gives one clip a whole HSLCurveAdjustment in one command, so callers pass the full value, not
 * one part.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Color/HSLCurveAdjustment.h"

#include <QString>

namespace oryn {

class SetHSLCurveCommand final : public TimelineSnapshotCommand {
public:
    SetHSLCurveCommand(const Timeline& timeline, const QString& clipID, const HSLCurveAdjustment& adjustment);
};

} // namespace oryn
