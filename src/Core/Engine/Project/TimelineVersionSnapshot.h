#pragma once

#include "Core/Engine/Project/TimelineClipSnapshot.h"

#include <QList>

namespace oryn {

/// A saved version of the seconds-based clip list, with its own selection.
struct TimelineVersionSnapshot {
    QUuid id;
    QString name;
    /// ISO-8601 text, carried and never parsed.
    QString createdAtISO8601;
    QList<TimelineClipSnapshot> timelineClips;
    std::optional<QUuid> selectedTimelineClipID;

    bool operator==(const TimelineVersionSnapshot&) const = default;
};

Json toJson(const TimelineVersionSnapshot& value);
JsonStatus fromJson(const Json& j, TimelineVersionSnapshot& out);

} // namespace oryn
