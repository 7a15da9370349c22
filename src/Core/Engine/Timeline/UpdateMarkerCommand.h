#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Marker.h"

#include <QString>

#include <optional>

namespace oryn {

class UpdateMarkerCommand final : public TimelineSnapshotCommand {
public:
    UpdateMarkerCommand(const Timeline& timeline, const QString& markerID, const QString& name,
                        const std::optional<QString>& note);
};

} // namespace oryn
