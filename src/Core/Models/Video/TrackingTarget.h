#pragma once

#include "Core/Models/Video/TrackingOverlayMode.h"
#include "Platform/Vision/TrackPoint.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace oryn {

/// A subject the user marks on the picture of a video clip: a named rectangle
/// (normalised, origin top-left) that holds at `currentFrame`, and once tracked
/// the path it follows from there, in increasing frame order.
struct TrackingTarget {
    QString id;
    QString label;
    QString color = QStringLiteral("yellow");
    QRectF boundingBoxStart;
    qint64 currentFrame = 0;
    QList<TrackPoint> paths;
    TrackingOverlayMode overlayMode = TrackingOverlayMode::highlight;
    /// Radius of the blur and mosaic modes, in pixels of the project frame.
    double blurRadius = 20;

    bool operator==(const TrackingTarget&) const = default;
};

} // namespace oryn
