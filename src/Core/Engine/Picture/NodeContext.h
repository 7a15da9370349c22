#pragma once

#include <QSize>
#include <QSizeF>
#include <QtGlobal>

namespace oryn {

/// What a node knows of the frame it draws: the frame's size (a preview may be
/// smaller than the project), the project's full size (positions and text sizes are
/// in project pixels), and where the frame lies in the layer's clip.
struct NodeContext {
    QSize frameSize;
    QSizeF projectSize;
    qint64 clipFrame = 0;
    qint64 clipDurationFrames = 0;
    double frameRate = 30;
    /// A transition's progress (0 all outgoing, 1 all incoming).
    double progress = 0;

    /// Frame pixels per project pixel, vertically.
    double scale() const { return projectSize.height() > 0 ? double(frameSize.height()) / projectSize.height() : 1.0; }
};

} // namespace oryn
