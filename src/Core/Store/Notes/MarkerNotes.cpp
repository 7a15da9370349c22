#include "Core/Store/Notes/MarkerNotes.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::MarkerNotes {

bool admits(MarkerKindFilter filter, const Marker& marker)
{
    switch (filter) {
    case MarkerKindFilter::all: return true;
    case MarkerKindFilter::standard: return marker.kind == MarkerKind::standard;
    case MarkerKindFilter::chapter: return marker.kind == MarkerKind::chapter;
    case MarkerKindFilter::todo:
        return marker.kind == MarkerKind::todoIncomplete || marker.kind == MarkerKind::todoCompleted;
    }
    return false;
}

QList<Marker> filtered(const QList<Marker>& markers, MarkerKindFilter filter, const QString& searchText)
{
    QList<Marker> out;
    for (const Marker& marker : markers) {
        if (!searchText.isEmpty() && !marker.name.contains(searchText, Qt::CaseInsensitive)
            && !marker.note.value_or(QString()).contains(searchText, Qt::CaseInsensitive))
            continue;
        if (admits(filter, marker))
            out.append(marker);
    }
    std::stable_sort(out.begin(), out.end(), [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    return out;
}

QList<Marker> chapters(const QList<Marker>& markers)
{
    return filtered(markers, MarkerKindFilter::chapter, QString());
}

QString badgeText(const std::optional<MarkerKind>& kind)
{
    return rawValue(kind.value_or(MarkerKind::standard));
}

QColor kindColor(const std::optional<MarkerKind>& kind)
{
    switch (kind.value_or(MarkerKind::standard)) {
    case MarkerKind::standard: return ZODColor::accent();
    case MarkerKind::chapter: return ZODColor::yellow();
    case MarkerKind::todoCompleted: return ZODColor::green();
    case MarkerKind::todoIncomplete:
    case MarkerKind::red: return ZODColor::red();
    }
    return ZODColor::accent();
}

Marker markerAt(MarkerKind kind, qint64 frame, const QList<Marker>& existing)
{
    Marker marker;
    marker.id = newUuidString();
    marker.frame = frame;
    marker.kind = kind;
    switch (kind) {
    case MarkerKind::standard:
        marker.name = QStringLiteral("Marker");
        marker.color = QStringLiteral("#6ba0e0");
        break;
    case MarkerKind::chapter:
        marker.name =
            QStringLiteral("Chapter %1").arg(1 + std::count_if(existing.begin(), existing.end(), [](const Marker& m) {
                                                 return m.kind == MarkerKind::chapter;
                                             }));
        marker.color = QStringLiteral("#d6c071");
        break;
    case MarkerKind::todoIncomplete:
        marker.name = QStringLiteral("To-Do");
        marker.color = QStringLiteral("#dc7a6d");
        break;
    case MarkerKind::todoCompleted:
        marker.name = QStringLiteral("To-Do (Done)");
        marker.color = QStringLiteral("#7dc998");
        break;
    case MarkerKind::red:
        marker.name = QStringLiteral("Red Marker");
        marker.color = QStringLiteral("#dc7a6d");
        break;
    }
    return marker;
}

void addAtPlayhead(EditorStore& store, MarkerKind kind)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    store.addMarker(markerAt(kind, store.playheadFrame(), timeline->markers));
}

void remove(EditorStore& store, const QString& id)
{
    const auto before = store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    if (after.markers.removeIf([&](const Marker& m) { return m.id == id; }) == 0)
        return;
    store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Delete Marker"), *before, after, false));
}

bool saveEdit(EditorStore& store, const QString& id, const QString& name, const std::optional<QString>& note)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return false;
    const auto found =
        std::find_if(timeline->markers.begin(), timeline->markers.end(), [&](const Marker& m) { return m.id == id; });
    if (found == timeline->markers.end())
        return false;
    const bool nameChanged = found->name != name;
    // An empty editor over a marker without a note is no change.
    const bool noteChanged = note && found->note.value_or(QString()) != *note;
    if (!nameChanged && !noteChanged)
        return false;
    store.updateMarker(id, nameChanged ? std::optional<QString>(name) : std::nullopt,
                       noteChanged ? note : std::nullopt);
    return true;
}

QString chapterList(const QList<Marker>& markers, double fps)
{
    QStringList lines;
    for (const Marker& marker : markers)
        lines << Timecode::readout(marker.frame, fps, u"m:ss ") + marker.name;
    return lines.join(u'\n');
}

} // namespace oryn::MarkerNotes
