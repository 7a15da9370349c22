#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Marker.h"

#include <QString>

#include <optional>

namespace oryn {

/// Removes every marker with the id; recomputes the length (never shorter).
class RemoveMarkerCommand final : public TimelineSnapshotCommand {
public:
    RemoveMarkerCommand(const Timeline& timeline, const QString& markerID);
};

} // namespace oryn
