/*
 * Turns the store's current timeline into a filtered marker list and turns edits back into
 * timeline commands. Each read and each command fetches the timeline afresh from the store, so no
 * copy of the markers is held that could go stale. View state sits in members, and most setters
 * compare first, then store, then emit changed(). An edit runs from beginEdit, which fills the
 * draft texts, through the draft setters to commitEdit or cancelEdit.
 */
#include "Core/Store/Inspector/MarkersInspectorModel.h"

#include "Core/Engine/Timeline/RemoveMarkerCommand.h"
#include "Core/Engine/Timeline/UpdateMarkerCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <cmath>

namespace oryn {

MarkersInspectorModel::MarkersInspectorModel(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

const QList<QPair<QString, QColor>>& MarkersInspectorModel::colorNames()
{
    // The platform's standard named colours.
    static const QList<QPair<QString, QColor>> names{
        {QStringLiteral("red"), QColor(255, 59, 48)},     {QStringLiteral("orange"), QColor(255, 149, 0)},
        {QStringLiteral("yellow"), QColor(255, 204, 0)},  {QStringLiteral("green"), QColor(52, 199, 89)},
        {QStringLiteral("cyan"), QColor(50, 173, 230)},   {QStringLiteral("blue"), QColor(0, 122, 255)},
        {QStringLiteral("purple"), QColor(175, 82, 222)},
    };
    return names;
}

// Matches the key exactly, case included, so "Red" gets the fallback colour.
QColor MarkersInspectorModel::markerColor(const QString& key)
{
    for (const auto& [name, color] : colorNames())
        if (name == key)
            return color;
    return ZODColor::textSecondary();
}

void MarkersInspectorModel::setFilterColor(std::optional<QString> key)
{
    // Two empty filters compare equal, so clearing a cleared filter emits nothing.
    if (m_filterColor == key)
        return;
    m_filterColor = std::move(key);
    Q_EMIT changed();
}

void MarkersInspectorModel::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

// Stores the draft without emitting changed(), unlike the filter setters, so a listener is not
// told about each typed character.
void MarkersInspectorModel::setEditName(const QString& name)
{
    m_editName = name;
}
void MarkersInspectorModel::setEditNote(const QString& note)
{
    m_editNote = note;
}

QList<Marker> MarkersInspectorModel::filteredMarkers() const
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return {};
    QList<Marker> result;
    for (const Marker& marker : timeline->markers) {
        // Both conditions must hold: the colour equals the filter, and the search text occurs in
        // the name or the note. A marker without a note is searched as if its note were empty, so
        // then only its name can match.
        if (m_filterColor && *m_filterColor != marker.color)
            continue;
        if (!m_searchText.isEmpty() && !marker.name.contains(m_searchText, Qt::CaseInsensitive)
            && !marker.note.value_or(QString()).contains(m_searchText, Qt::CaseInsensitive))
            continue;
        result.append(marker);
    }
    return result;
}

bool MarkersInspectorModel::timelineHasMarkers() const
{
    const auto timeline = m_store.currentTimeline();
    return timeline && !timeline->markers.isEmpty();
}

QString MarkersInspectorModel::timecodeLabel(qint64 frame) const
{
    const auto timeline = m_store.currentTimeline();
    double fps = timeline ? timeline->frameRate : 30.0;
    // The fallback above covers only a missing timeline; an infinite or NaN rate is replaced here
    // before the label is computed.
    if (!std::isfinite(fps))
        fps = 1;
    return InfoInspectorRules::durationLabel(frame, fps);
}

QString MarkersInspectorModel::countLabel() const
{
    const qsizetype n = filteredMarkers().size();
    return CountText::of(n, u"marker");
}

void MarkersInspectorModel::seek(const Marker& marker)
{
    // A marker placed before the start seeks to frame 0.
    m_store.seek(std::max<qint64>(0, marker.frame));
}

void MarkersInspectorModel::beginEdit(const Marker& marker)
{
    // The drafts are filled before changed() goes out, so a listener that opens the editor reads
    // this marker's texts and not those of the previous edit.
    m_editName = marker.name;
    m_editNote = marker.note.value_or(QString());
    m_editingMarkerID = marker.id;
    Q_EMIT changed();
}

void MarkersInspectorModel::cancelEdit()
{
    if (!m_editingMarkerID)
        return;
    // The drafts stay as they were; beginEdit overwrites them next time.
    m_editingMarkerID.reset();
    Q_EMIT changed();
}

namespace {

/// Spaces and tabs only; a trailing line break is part of the note.
QString trimSpacesAndTabs(const QString& text)
{
    // Narrows a range from both ends and copies once. For two spaces, "a" and a tab, start stops
    // at 2 and end at 3, leaving "a"; all-blank text ends with start equal to end and gives an
    // empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

void MarkersInspectorModel::commitEdit(const Marker& marker)
{
    if (const auto timeline = m_store.currentTimeline()) {
        // A note with nothing left after trimming is stored as no note at all, while the name is
        // passed on exactly as typed.
        const QString note = trimSpacesAndTabs(m_editNote);
        m_store.execute(std::make_shared<const UpdateMarkerCommand>(
            *timeline, marker.id, m_editName, note.isEmpty() ? std::nullopt : std::optional<QString>(note)));
    }
    // The editor closes even when there was no timeline to write to.
    m_editingMarkerID.reset();
    Q_EMIT changed();
}

void MarkersInspectorModel::deleteMarker(const Marker& marker)
{
    if (const auto timeline = m_store.currentTimeline())
        m_store.execute(std::make_shared<const RemoveMarkerCommand>(*timeline, marker.id));
}

void MarkersInspectorModel::deleteAllListed()
{
    // The list is taken before anything is removed, because the filter reads the live timeline,
    // which shrinks as the loop runs.
    const QList<Marker> listed = filteredMarkers();
    if (listed.isEmpty())
        return;
    m_store.beginTransaction();
    // The timeline is fetched again for each marker, so each command is built on the result of the
    // removals before it.
    for (const Marker& marker : listed)
        if (const auto timeline = m_store.currentTimeline())
            m_store.execute(std::make_shared<const RemoveMarkerCommand>(*timeline, marker.id));
    m_store.commitTransaction(QStringLiteral("Delete Markers"), false);
}

} // namespace oryn
