#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Marker.h"

#include <QString>

#include <optional>

namespace oryn {

/// Label of a kind as shown in command names ("To-Do (Done)").
QString markerKindLabel(MarkerKind kind);
/// The colour a kind gets when its default colour is applied ("#7dc998").
QString markerKindDefaultColor(MarkerKind kind);

/// Gives the marker `kind`, and its default colour when asked. An id that matches
/// nothing leaves the markers as they were.
class SetMarkerKindCommand final : public TimelineSnapshotCommand {
public:
    SetMarkerKindCommand(const Timeline& timeline, const QString& markerID, MarkerKind kind, bool applyDefaultColor);
};

} // namespace oryn
