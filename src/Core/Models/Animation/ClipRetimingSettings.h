#pragma once

#include "Core/Models/Animation/RetimeQuality.h"
#include "Platform/Foundation/Json.h"

#include <QtGlobal>

namespace oryn {

/// A constant-speed retime of one clip, as the retiming panel edits it and the
/// "video_retime" effect stores it (its "settingsJSON").
struct ClipRetimingSettings {
    double speed = 1.0; ///< 0 a freeze; never negative (direction is `reversed`)
    bool reversed = false;
    RetimeQuality quality = RetimeQuality::optical;
    bool freezeAtEnd = false;
    qint64 freezeDurationFrames = 30; ///< timeline frames
    bool preservePitch = true;
    qint64 rampInFrames = 0;
    qint64 rampOutFrames = 0;

    bool operator==(const ClipRetimingSettings&) const = default;
};

Json toJson(const ClipRetimingSettings& settings);
/// All eight keys are required; the quality must match a raw value exactly.
JsonStatus fromJson(const Json& j, ClipRetimingSettings& out);

} // namespace oryn
