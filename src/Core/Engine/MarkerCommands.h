#pragma once

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/Marker.h"

#include <QString>

#include <optional>

namespace oryn {

// Undoable edits of a timeline's markers. A marker id that matches nothing
// leaves the markers as they were.

/// Label of a kind as shown in command names ("To-Do (Done)").
QString markerKindLabel(MarkerKind kind);
/// The colour a kind gets when its default colour is applied ("#7dc998").
QString markerKindDefaultColor(MarkerKind kind);

/// Appends the marker and keeps the list sorted by frame (stable, so it comes
/// after markers already on its frame); recomputes the length.
class AddMarkerCommand final : public TimelineSnapshotCommand {
public:
    AddMarkerCommand(const Timeline& timeline, const Marker& marker);
};

/// Removes every marker with the id; recomputes the length (never shorter).
class RemoveMarkerCommand final : public TimelineSnapshotCommand {
public:
    RemoveMarkerCommand(const Timeline& timeline, const QString& markerID);
};

class UpdateMarkerCommand final : public TimelineSnapshotCommand {
public:
    UpdateMarkerCommand(const Timeline& timeline, const QString& markerID, const QString& name,
                        const std::optional<QString>& note);
};

class SetMarkerKindCommand final : public TimelineSnapshotCommand {
public:
    SetMarkerKindCommand(const Timeline& timeline, const QString& markerID, MarkerKind kind, bool applyDefaultColor);
};

/// Ticks a to-do marker off or on again; other markers stay as they are.
class ToggleTodoMarkerCommand final : public TimelineSnapshotCommand {
public:
    ToggleTodoMarkerCommand(const Timeline& timeline, const QString& markerID);
};

} // namespace oryn
