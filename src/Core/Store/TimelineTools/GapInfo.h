#pragma once

#include "Core/Models/Workspace/GapFillPanelMode.h"

#include <QString>

namespace oryn {

/// One gap clip the gap filler panel lists: its place as timecodes, its length,
/// the mode chosen for it and whether it has been filled.
struct GapInfo {
    QString id;
    QString clipID;
    qint64 startFrame = 0;
    QString startTC;
    QString endTC;
    qint64 durationFrames = 0;
    GapFillPanelMode fillMode = GapFillPanelMode::bRoll;
    bool resolved = false;
    bool operator==(const GapInfo&) const = default;
};

} // namespace oryn
