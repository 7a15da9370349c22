#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <utility>

class QPainter;

namespace oryn {

/// Something painted over every finished frame (burned-in captions, timecode, the
/// export's creative treatments). `paint` may run on several threads at once.
struct RenderOverlay {
    QString name;
    std::function<void(QPainter& painter, QSize frameSize, qint64 frame)> paint;
    /// Optional: what `paint` would draw at `frame`, as premultiplied pictures with
    /// their top-left in the frame, bottom first (none when nothing shows). With it
    /// an untouched decoded frame takes the overlay where it is drawn, and a frame
    /// it leaves alone stays untouched: no trip of the whole picture through RGB.
    std::function<QList<std::pair<QImage, QPoint>>(QSize frameSize, qint64 frame)> pieces;
};

} // namespace oryn
