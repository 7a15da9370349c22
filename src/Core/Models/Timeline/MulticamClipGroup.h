#pragma once

#include "Core/Models/Timeline/MulticamAngle.h"
#include "Core/Models/Timeline/MulticamSwitchMarker.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One multicam clip of a timeline: its camera angles and angle switches.
/// Equality compares all seven fields; the angles compare by their ids only.
struct MulticamClipGroup {
    QString id;
    QString name;
    QList<MulticamAngle> angles;
    std::optional<QString> activeAngleID;
    double frameRate = 30.0;
    qint64 durationFrames = 0;
    QList<MulticamSwitchMarker> switchMarkers;

    bool operator==(const MulticamClipGroup&) const = default;
};

size_t qHash(const MulticamClipGroup& group, size_t seed = 0);

Json toJson(const MulticamClipGroup& group);
/// Every key except "activeAngleID" is required.
JsonStatus fromJson(const Json& j, MulticamClipGroup& out);

} // namespace oryn
