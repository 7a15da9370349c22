#pragma once

#include "Core/Models/Timeline/Transform.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace oryn::oscpaint {

/// Draws the control set of `mode` (transform box, crop edges or corner pins).
void paintControls(QPainter& p, ViewerOSCMode mode, QSizeF canvas, const Transform& t, double projectWidth,
                   double projectHeight);

struct BadgeRects {
    QRectF badge;
    QRectF close;
};
/// The mode badge with its top-left at `topLeft`; returns the capsule and its close button.
BadgeRects paintModeBadge(QPainter& p, ViewerOSCMode mode, QPointF topLeft);

} // namespace oryn::oscpaint
