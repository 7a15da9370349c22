#pragma once

#include "Core/Models/AI/PerceptionEnums.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// One detected shot of a timeline, in timeline frames (end exclusive). Levels are
/// in dBFS (-60 when silent or not measured); the other measures are fractions,
/// warmth from -1 (cool) to 1 (warm). All fifteen JSON members are required.
struct PerceptionShot {
    QString id;
    qint64 startFrame = 0;
    /// The frame after the shot's last frame.
    qint64 endFrame = 0;
    double confidence = 0;
    QList<QString> tags;
    bool audioPresent = false;
    double audioRMS = -60;
    LuminanceBand luminanceBand = LuminanceBand::mid;
    double dominantWarmth = 0;
    double subjectDensity = 0;
    double motionLevel = 0;
    PerceptionLipSyncFlag lipSyncFlag = PerceptionLipSyncFlag::ok;
    double lipSyncConfidence = 0;
    QString shotType = QStringLiteral("unknown");
    double tensionScore = 0;

    bool operator==(const PerceptionShot&) const = default;
};

size_t qHash(const PerceptionShot& shot, size_t seed = 0);

Json toJson(const PerceptionShot& shot);
JsonStatus fromJson(const Json& j, PerceptionShot& out);

} // namespace oryn
