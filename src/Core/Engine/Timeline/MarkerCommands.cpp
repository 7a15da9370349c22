// Undoable edits of a timeline's markers, one command type per header. A marker id that
// matches nothing leaves the markers as they were.

#include "Core/Engine/Timeline/AddMarkerCommand.h"
#include "Core/Engine/Timeline/RemoveMarkerCommand.h"
#include "Core/Engine/Timeline/SetMarkerKindCommand.h"
#include "Core/Engine/Timeline/ToggleTodoMarkerCommand.h"
#include "Core/Engine/Timeline/UpdateMarkerCommand.h"

#include "Core/Engine/Timeline/TimelineEngine.h"

#include <algorithm>

namespace oryn {

QString markerKindLabel(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::standard: return QStringLiteral("Standard");
    case MarkerKind::chapter: return QStringLiteral("Chapter");
    case MarkerKind::todoIncomplete: return QStringLiteral("To-Do");
    case MarkerKind::todoCompleted: return QStringLiteral("To-Do (Done)");
    case MarkerKind::red: return QStringLiteral("Red");
    }
    return {};
}

QString markerKindDefaultColor(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::standard: return QStringLiteral("#6ba0e0");
    case MarkerKind::chapter: return QStringLiteral("#d6c071");
    case MarkerKind::todoIncomplete: return QStringLiteral("#dc7a6d");
    case MarkerKind::todoCompleted: return QStringLiteral("#7dc998");
    case MarkerKind::red: return QStringLiteral("#dc7a6d");
    }
    return {};
}

namespace {

// The timeline with the first marker of the id changed; unchanged when none has it.
template <class Update>
Timeline withMarker(Timeline timeline, const QString& markerID, Update&& update)
{
    const auto& markers = std::as_const(timeline.markers);
    const auto it = std::find_if(markers.begin(), markers.end(), [&](const Marker& m) { return m.id == markerID; });
    if (it != markers.end())
        update(timeline.markers[it - markers.begin()]);
    return timeline;
}

Timeline markerAdded(Timeline timeline, const Marker& marker)
{
    timeline.markers.append(marker);
    std::stable_sort(timeline.markers.begin(), timeline.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    timeline.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    return timeline;
}

Timeline markerRemoved(Timeline timeline, const QString& markerID)
{
    timeline.markers.removeIf([&](const Marker& m) { return m.id == markerID; });
    timeline.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    return timeline;
}

} // namespace

AddMarkerCommand::AddMarkerCommand(const Timeline& timeline, const Marker& marker)
    : TimelineSnapshotCommand(QStringLiteral("Add Marker"), timeline, markerAdded(timeline, marker), false)
{
}

RemoveMarkerCommand::RemoveMarkerCommand(const Timeline& timeline, const QString& markerID)
    : TimelineSnapshotCommand(QStringLiteral("Remove Marker"), timeline, markerRemoved(timeline, markerID), false)
{
}

UpdateMarkerCommand::UpdateMarkerCommand(const Timeline& timeline, const QString& markerID, const QString& name,
                                         const std::optional<QString>& note)
    : TimelineSnapshotCommand(QStringLiteral("Edit Marker"), timeline,
                              withMarker(timeline, markerID,
                                         [&](Marker& m) {
                                             m.name = name;
                                             m.note = note;
                                         }),
                              false)
{
}

SetMarkerKindCommand::SetMarkerKindCommand(const Timeline& timeline, const QString& markerID, MarkerKind kind,
                                           bool applyDefaultColor)
    : TimelineSnapshotCommand(QStringLiteral("Set Marker Kind (") + markerKindLabel(kind) + QLatin1Char(')'), timeline,
                              withMarker(timeline, markerID,
                                         [&](Marker& m) {
                                             m.kind = kind;
                                             if (applyDefaultColor)
                                                 m.color = markerKindDefaultColor(kind);
                                         }),
                              false)
{
}

ToggleTodoMarkerCommand::ToggleTodoMarkerCommand(const Timeline& timeline, const QString& markerID)
    : TimelineSnapshotCommand(
        QStringLiteral("Toggle To-Do"), timeline,
        withMarker(timeline, markerID,
                   [](Marker& m) {
                       if (m.kind == MarkerKind::todoCompleted || m.kind == MarkerKind::todoIncomplete) {
                           const MarkerKind next = m.kind == MarkerKind::todoCompleted ? MarkerKind::todoIncomplete
                                                                                       : MarkerKind::todoCompleted;
                           m.kind = next;
                           m.color = markerKindDefaultColor(next);
                       }
                   }),
        false)
{
}

} // namespace oryn
