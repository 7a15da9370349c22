/*
 * Paints the sheet's rounded card; insetting the rectangle by half a pixel puts the one-pixel
 * border on whole pixels, inside the widget's edge.
 */
#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>

namespace oryn {

ORYNSheetSurface::ORYNSheetSurface(const QColor& fill, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
{
}

void ORYNSheetSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace oryn
