#pragma once

#include "Core/Models/Titles/CountdownLeaderSettings.h"

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace oryn {

/// Draws countdown leaders and slates: one painter for the three leader styles,
/// whether the clip came from the generators panel or the timecode panel's leader.
/// Numbers are drawn as segment digits (paths, not fonts), so a frame looks the
/// same on every machine and without a display; the slate's words need the
/// application's fonts and are left out without them.
namespace CountdownPainter {

/// The leader's frame `frame` (from its start) of a leader `seconds` long at
/// `frameRate`: the whole seconds left, counting down to 1, with a sweep through
/// each second. Working format, frame-sized.
QImage leader(QSize size, CountdownLeaderSettings::LeaderStyle style, double seconds, qint64 frame, double frameRate);

/// A slate: project, clip, date and the timecode of `frame` at `frameRate`.
QImage slate(QSize size, const QString& project, const QString& clip, const QString& date, qint64 frame,
             double frameRate);

/// `text` of digits, ':' and blanks as segment digits filling `box` (centred,
/// digits in proportion 1:2).
void drawDigits(QPainter& painter, const QRectF& box, const QString& text);

} // namespace CountdownPainter

} // namespace oryn
