#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One tempo of a hand-edited tempo map: from bar `barNumber` (bars count from 1)
/// the music runs at `bpm`, ramping towards the next point when `isRamp` is set.
struct TempoPoint {
    QString id;
    qint64 barNumber = 1;
    double bpm = 120.0;
    bool isRamp = false;
    double timeSeconds = 0; ///< from the start of the map, worked out when the point is added

    bool operator==(const TempoPoint&) const = default;
};

/// Keys equal the field names, in field order; every key is required on reading.
Json toJson(const TempoPoint& point);
JsonStatus fromJson(const Json& j, TempoPoint& out);

} // namespace oryn
