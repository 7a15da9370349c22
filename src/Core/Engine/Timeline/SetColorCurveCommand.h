/*
 * Gives one clip a colour curve as a whole CurveAdjustment, so callers pass the full value, not a
 * single change.
 */
#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Color/CurveAdjustment.h"

#include <QString>

namespace oryn {

class SetColorCurveCommand final : public TimelineSnapshotCommand {
public:
    SetColorCurveCommand(const Timeline& timeline, const QString& clipID, const CurveAdjustment& adjustment);
};

} // namespace oryn
