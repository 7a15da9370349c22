#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Marker.h"

#include <QString>

#include <optional>

namespace oryn {

/// Ticks a to-do marker off or on again; other markers stay as they are.
class ToggleTodoMarkerCommand final : public TimelineSnapshotCommand {
public:
    ToggleTodoMarkerCommand(const Timeline& timeline, const QString& markerID);
};

} // namespace oryn
