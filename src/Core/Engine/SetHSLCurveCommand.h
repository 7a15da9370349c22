#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/HSLCurveAdjustment.h"

#include <QString>

namespace oryn {

class SetHSLCurveCommand final : public TimelineSnapshotCommand {
public:
    SetHSLCurveCommand(const Timeline& timeline, const QString& clipID, const HSLCurveAdjustment& adjustment);
};

} // namespace oryn
