/*
 * Works out the drawing numbers of a title from its style and the picture area, without painting
 * anything.
 */
#include "Media/Viewer/TitleOverlayLayout.h"

#include <QList>

#include <cmath>

namespace oryn {

TitleOverlayLayout TitleOverlayLayout::of(const TitleOverlay& overlay, QSizeF area)
{
    const TitleStyle& s = overlay.style;
    TitleOverlayLayout l;
    l.shownText = s.allCaps ? overlay.text.toUpper() : overlay.text;
    l.centre = QPointF(area.width() * s.posX, area.height() * s.posY);
    const double a = s.shadowAngle * M_PI / 180.0;
    // Screen y grows downwards, hence the minus: distance 10 at 90° gives (0, −10), a shadow above
    // the text.
    l.shadowOffset = QPointF(s.shadowDistance * std::cos(a), -s.shadowDistance * std::sin(a));
    l.trackingPoints = s.fontSize * s.tracking / 1000.0;
    if (s.alignment == u"left")
        l.lineAlignment = Qt::AlignLeft;
    else if (s.alignment == u"right")
        l.lineAlignment = Qt::AlignRight;
    else
        l.lineAlignment = Qt::AlignHCenter;
    // Every style except "none" gets a plate; only "blur" softens it.
    l.plate = s.backgroundStyle != u"none";
    l.plateBlur = s.backgroundStyle == u"blur" ? 8 : 0;
    const double w = s.outlineWidth;
    l.outlineOffsets = {QPointF(w, 0), QPointF(-w, 0), QPointF(0, w), QPointF(0, -w)};
    l.outlineBlur = w / 2;
    return l;
}

} // namespace oryn
