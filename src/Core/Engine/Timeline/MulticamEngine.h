#pragma once

#include "Core/Engine/Timeline/MulticamSegment.h"
#include "Core/Models/Timeline/MulticamClipGroup.h"

#include <QColor>
#include <QList>

#include <optional>

namespace oryn {

/// The multicam views' rules: angle colours, the cut segments, the frames a
/// click or a drag on the cuts strip stands for, and angle removal. Pure
/// functions; the editor records each resulting group as one undo step.
namespace MulticamEngine {

/// Six hexadecimal digits (red, green, blue), optionally after one "#", with
/// blanks around them; none for anything else.
std::optional<QColor> colorFromHexString(const QString& text);

/// The cuts sorted by frame (stable) cut the group's length into segments: the
/// first belongs to the first angle, each later one to the angle its cut switches
/// to. Always one more segment than cuts; nothing is merged, clipped or dropped.
QList<MulticamSegment> segmentedRanges(const QList<MulticamSwitchMarker>& markers, const QList<MulticamAngle>& angles,
                                       qint64 totalFrames);
/// The frame a click at x on a strip `width` wide adds a cut on (not clamped);
/// none without width.
std::optional<qint64> clickFrame(double x, double width, qint64 totalFrames);
/// The frame a dragged cut moves to, kept within 0 … totalFrames − 1 (0 for an
/// empty group); none without width.
std::optional<qint64> dragFrame(double x, double width, qint64 totalFrames);
/// The group with a cut appended at `frame` to the first angle; unchanged
/// without angles. The cut's id is `newID`.
MulticamClipGroup addCut(const MulticamClipGroup& group, qint64 frame, const QString& newID);
/// The group with the cut `markerID` at `frame`; its place in the list stays.
MulticamClipGroup moveCut(const MulticamClipGroup& group, const QString& markerID, qint64 frame);

/// The writes removing an angle makes, in order: the group without the angle,
/// then, only when the active angle was the removed one, the group with the first
/// remaining angle active (or none). Cuts to the removed angle stay.
QList<MulticamClipGroup> removeAngle(const MulticamClipGroup& group, const QString& angleID);
MulticamClipGroup setActiveAngle(const MulticamClipGroup& group, const QString& angleID);

/// "0 cuts", "1 cut", "12 cuts".
QString cutCountText(qsizetype count);
/// "Synced" for 0, else "+12f" or "-4f".
QString syncOffsetText(qint64 offsetFrames);
/// "FR: 29.97 fps  ·  Duration: 00:01:02:02": the rate and the duration as the
/// timecode readouts write them (Timecode::editorRate(), Timecode::readout()).
QString footerText(double frameRate, qint64 durationFrames);

} // namespace MulticamEngine

} // namespace oryn
