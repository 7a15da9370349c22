#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace oryn {

/// One clip of the seconds-based lane model kept in a package's `project.json`.
/// Cross-references (`parentClipID`) are carried as written, never matched.
struct TimelineClipSnapshot {
    QUuid id;
    QString mediaFileURL;
    QString mediaName;
    std::optional<double> timelineStartSeconds;
    double sourceStart = 0;
    double sourceEnd = 0;
    std::optional<QString> laneID;
    std::optional<QString> transitionChoice;
    std::optional<QUuid> parentClipID;
    std::optional<double> connectionOffsetSeconds;

    bool operator==(const TimelineClipSnapshot&) const = default;
};

Json toJson(const TimelineClipSnapshot& value);
JsonStatus fromJson(const Json& j, TimelineClipSnapshot& out);

} // namespace oryn
