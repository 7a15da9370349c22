#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace oryn {

/// Something painted over every finished frame (burned-in captions, timecode, the
/// export's creative treatments). `paint` may run on several threads at once.
struct RenderOverlay {
    QString name;
    std::function<void(QPainter& painter, QSize frameSize, qint64 frame)> paint;
};

} // namespace oryn
