#pragma once

#include "Core/Engine/Timeline/TimelineViewport.h"
#include "TimelineCanvas/GutterLane.h"
#include "TimelineCanvas/ORYNClipHeightMode.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oryn {

struct Clip;
struct Timeline;

/// The rules the timeline panel and the views around the canvas draw and count
/// with. Pure functions of their inputs; "no timeline" is a null pointer.
namespace TimelinePanelMath {

// ---- panel

/// The header's clip count: non-gap storyline clips plus every connected clip.
qsizetype derivedClipCount(const Timeline* timeline);
/// Tab label → count for the index tabs: "Clips" (non-gap clips of the storyline
/// and the connected clips), "Markers" (the timeline's own markers) and
/// "Transcript"; a key only when its count is above 0.
QMap<QString, qsizetype> indexBadgeCounts(const Timeline* timeline, qsizetype transcriptWordCount);
/// The drop rule: the text of the first item that carries text; none refuses the drop.
std::optional<QString> firstDroppedText(const QList<std::optional<QString>>& items);
/// Whether the panel shows the canvas (some clip at all) or the empty state.
bool showsCanvas(const Timeline* timeline);
/// Whether the panel shows the minimap (a non-gap storyline clip).
bool showsMinimap(const Timeline* timeline);

// ---- header

/// "h:mm:ss:ff" of frame n: seconds from the exact rate, frames modulo its whole part.
QString tcLabel(qint64 frame, double frameRate);
/// "(m:ss)" of out − in, only with both points set and in < out.
std::optional<QString> rangeLengthText(std::optional<qint64> inPoint, std::optional<qint64> outPoint, double frameRate);
/// "1 clip", "12 clips".
QString clipCountText(qsizetype count);
/// "120 BPM"; none for a tempo that is not a finite number.
std::optional<QString> tempoText(double bpm);
/// Pixels per second of timeline as "%.0f", "%.1f" or "%.2f px/s".
QString zoomText(double pixelsPerFrame, double frameRate);
/// The zoom menu: label and the value handed on (0 asks for a fit).
const QList<std::pair<QString, double>>& zoomPresets();
/// "Rendering 42%" for 0.425.
QString renderProgressText(double progress);

// ---- badges and stats

/// "Fixed", "Monitor", "Scopes" and "+n lanes", each only when on.
QStringList activeBadgeTexts(bool fixedPlayhead, bool monitor, bool scopes, qint64 extraLanes);
/// The end of the last non-gap clip; 0 without one.
qint64 statsTotalFrames(const Timeline* timeline);
/// "m:ss:ff" below an hour, "h:mm:ss:ff" from one hour on; at least 1 frame per second.
QString framesLabel(qint64 frames, double frameRate);

// ---- lane gutter

QList<GutterLane> gutterLanes(const Timeline* timeline, bool showAudioLanes, ORYNClipHeightMode mode);
/// Auto-select after the row ids changed: rows that stay keep their state, new rows
/// are on, vanished ids are dropped.
QSet<qint64> reconcileAutoSelect(const QSet<qint64>& current, const QList<qint64>& oldIDs, const QList<qint64>& newIDs);

// ---- minimap

/// T = max(1, the timeline's duration in frames).
qint64 minimapTotalFrames(const Timeline& timeline);
/// The bar colour of a clip: by role first, then by type.
QColor minimapClipColor(const Clip& clip);
/// A marker tick's colour by its exact colour name.
QColor minimapMarkerColor(const QString& colorName);
/// One change of a minimap drag. `draggingViewport` carries the drag's state
/// between changes. Returns (true, frame) to scroll the viewport to start at
/// frame, (false, frame) to seek.
std::pair<bool, qint64> minimapDragStep(double startX, double currentX, double width, qint64 totalFrames,
                                        TimelineViewport viewport, bool& draggingViewport);

// ---- index helpers

/// The tint of a clip row's role symbol in the timeline index.
QColor indexRoleColor(const Clip& clip);
/// The tags the index's Tags tab shows for a clip, in order.
QStringList clipTags(const Clip& clip);

} // namespace TimelinePanelMath

} // namespace oryn
