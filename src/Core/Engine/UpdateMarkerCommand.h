/*
 * An undoable change of a marker's name and optional note, carried out by the base's swap of whole
 * timelines.
 */
#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/Marker.h"

#include <QString>

#include <optional>

namespace oryn {

class UpdateMarkerCommand final : public TimelineSnapshotCommand {
public:
    UpdateMarkerCommand(const Timeline& timeline, const QString& markerID, const QString& name,
                        const std::optional<QString>& note);
};

} // namespace oryn
