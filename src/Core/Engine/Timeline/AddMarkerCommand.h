#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Marker.h"

#include <QString>

#include <optional>

namespace oryn {

/// Appends the marker and keeps the list sorted by frame (stable, so it comes
/// after markers already on its frame); recomputes the length.
class AddMarkerCommand final : public TimelineSnapshotCommand {
public:
    AddMarkerCommand(const Timeline& timeline, const Marker& marker);
};

} // namespace oryn
