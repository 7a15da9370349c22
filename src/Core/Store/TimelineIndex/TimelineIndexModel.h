#pragma once

#include "Core/Store/TimelineIndex/TimelineIndexRoleRow.h"
#include "Core/Store/TimelineIndex/TimelineIndexRow.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace oryn {

class EditorStore;
struct Clip;
struct IndexedVersion;
struct Marker;
struct Timeline;
struct TranscriptWord;

/// What the timeline index lists, worked out from plain values without a window:
/// the clips in start order, the filters of the Clips and Transcript tabs, clip
/// tags, the role rows, caption entries, marker order, history and version rows,
/// and the index's three time texts. Every list is a linear pass (plus one stable
/// sort), so a long timeline costs a scan per keystroke and rows are drawn only
/// when they scroll into view.
namespace TimelineIndexModel {

/// The timeline's rate, 30 without a timeline, and 1 for a rate below 1 or not a number.
double indexFPS(const Timeline* timeline);
/// The primary storyline followed by the connected clips (gaps included, compound contents not).
QList<Clip> indexClips(const Timeline* timeline);
/// indexClips() stably sorted by start: on one frame, storyline clips come first.
QList<Clip> indexClipsByStart(const Timeline* timeline);
/// Sorted by frame; markers on one frame keep their order.
QList<Marker> sortedMarkers(QList<Marker> markers);

/// "%d:%02d:%02d" of the whole timecode seconds of `frame` (the toolbar's count).
QString indexTimecode(qint64 frame, double fps);
/// "%d:%02d" of whole minutes (not folded into hours) and seconds.
QString minutesSeconds(qint64 frame, double fps);
/// "%d:%02d" below an hour, "%d:%02d:%02d" from an hour on (the Markers tab).
QString markerTime(qint64 frame, double fps);
/// "%d:%02d+%02d": minutes, seconds and the frames left over (the clip length pill).
QString durationLabel(qint64 frames, double fps);
/// "M" below 0.01, "Max" from 1 on, otherwise the truncated percentage ("45%").
QString levelText(double level);

/// Role, "AI", "Protected", "Locked", "Disabled", each when it holds.
QStringList clipTags(const Clip& clip);
/// Keeps the clips whose name or role contains `search`, ignoring case; all when empty.
QList<Clip> filteredClips(const QList<Clip>& clipsByStart, const QString& search);
/// The Clips tab: clip rows, then (when there are markers) a divider, "MARKERS" and
/// the marker rows. Empty when nothing is listed.
QList<TimelineIndexRow> clipRows(const QList<Clip>& listed, const QList<Marker>& sorted, double fps, qint64 playhead,
                                 const QSet<QString>& selected);
/// "No clips in timeline", or "No clips matching \"…\"" for a search.
QString clipsEmptyMessage(const QString& search);
/// Marks the clip rows the playhead lies on anew (the playhead moved, nothing else did).
void markPlayhead(QList<TimelineIndexRow>& rows, qint64 playhead);
/// The first clip row the playhead lies on, or -1.
qsizetype playheadRow(const QList<TimelineIndexRow>& rows);

QList<TimelineIndexRow> tagRows(const QList<Clip>& clipsByStart);
/// The five role rows in their fixed order, then "Unassigned" when a clip has no role.
/// Levels come from `volumes` (1.0 for a role without one), shown within 0 … 1.
QList<TimelineIndexRoleRow> roleRows(const QList<Clip>& clips, double fps, const QSet<QString>& hidden,
                                     const QMap<QString, double>& volumes);
QList<TimelineIndexRow> captionRows(const QList<Clip>& clipsByStart, double fps, qint64 playhead);

/// The search text lower-cased and trimmed of spaces and tabs.
QString transcriptQuery(const QString& search);
QList<TimelineIndexRow> wordRows(const QList<TranscriptWord>& words, const QString& query, double fps, qint64 playhead);
QList<TimelineIndexRow> markerRows(const QList<Marker>& sorted, double fps);

/// Most recent first.
QStringList undoNames(const EditorStore& store);
/// Next to redo first.
QStringList redoNames(const EditorStore& store);
/// "REDO AVAILABLE" with the redo rows (the next one lowest) and a divider when
/// there are any, then "HISTORY" and the undo rows; empty when both lists are.
QList<TimelineIndexRow> historyRows(const QStringList& undo, const QStringList& redo);
QList<TimelineIndexRow> versionRows(const QList<IndexedVersion>& versions, const QDateTime& now);

} // namespace TimelineIndexModel

} // namespace oryn
