#pragma once

#include "Core/Models/Timeline/Marker.h"
#include "Core/Store/Notes/MarkerKindFilter.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// The rules of the markers and chapters panel, over the editor store's current
/// timeline. Each change is one undo step through the store. Main thread.
namespace MarkerNotes {

/// Whether `filter` lists `marker` (a marker without a kind is listed under "All" only).
bool admits(MarkerKindFilter filter, const Marker& marker);
/// The markers that pass the search (name or note, case-insensitive, the text as
/// typed) and the filter, by frame, markers on one frame in timeline order.
QList<Marker> filtered(const QList<Marker>& markers, MarkerKindFilter filter, const QString& searchText);
/// The timeline's chapter markers by frame (stable).
QList<Marker> chapters(const QList<Marker>& markers);

/// The badge text of a marker's kind ("standard" for none).
QString badgeText(const std::optional<MarkerKind>& kind);
QColor kindColor(const std::optional<MarkerKind>& kind);

/// The marker the add buttons put at `frame`: the kind's default name and colour,
/// chapters numbered 1 + the chapter markers already on the timeline.
Marker markerAt(MarkerKind kind, qint64 frame, const QList<Marker>& existing);
/// Adds `markerAt(kind, playhead)` as the step "Add Marker"; nothing without a timeline.
void addAtPlayhead(EditorStore& store, MarkerKind kind);
/// Removes every marker with the id as the step "Delete Marker"; nothing without a
/// timeline or when no marker has the id.
void remove(EditorStore& store, const QString& id);
/// Stores the edited name and note as one step "Update Marker", only when either
/// differs from the marker's (an emptied note is stored as an empty note). Returns
/// whether a step was made.
bool saveEdit(EditorStore& store, const QString& id, const QString& name, const std::optional<QString>& note);

/// One "%d:%02d %@" line per marker, in the order given: whole minutes (no hours)
/// and seconds of frame ÷ fps (below 1 counts as 1), truncated; lines joined by
/// a line feed, none after the last.
QString chapterList(const QList<Marker>& markers, double fps);

} // namespace MarkerNotes
} // namespace oryn
