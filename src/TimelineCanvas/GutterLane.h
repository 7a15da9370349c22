#pragma once

#include "Core/Models/Timeline/SemanticTrack.h"

#include <QColor>
#include <QString>

namespace oryn {

/// One row of the lane gutter: a lane header beside the canvas.
struct GutterLane {
    /// The layer: 0 the primary storyline, positive a connected video layer, negative an audio layer.
    qint64 id = 0;
    QString label;
    QColor color;
    bool isPrimary = false;
    SemanticTrackKind kind = SemanticTrackKind::video;
    double height = 0;

    bool operator==(const GutterLane&) const = default;
};

} // namespace oryn
