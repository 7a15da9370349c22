#pragma once

#include "Core/Models/Titles/TitleStyle.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

namespace oryn {

/// Where and how a title overlay is drawn: the numbers the painter needs, worked
/// out from the style and the picture area's size.
struct TitleOverlayLayout {
    QString shownText; ///< upper-cased when allCaps
    QPointF centre; ///< (W × posX, H × posY)
    QPointF shadowOffset; ///< distance × (cos a, −sin a)
    double trackingPoints = 0; ///< fontSize × tracking / 1000
    /// Qt alignment flag for the lines: left, right or centre.
    int lineAlignment = 0;
    /// Plate: none, sharp (blur 0) or blurred (radius 8).
    bool plate = false;
    double plateBlur = 0;
    /// The four outline shadow offsets and their blur radius (width / 2).
    QList<QPointF> outlineOffsets;
    double outlineBlur = 0;

    static TitleOverlayLayout of(const TitleOverlay& overlay, QSizeF area);
};

} // namespace oryn
