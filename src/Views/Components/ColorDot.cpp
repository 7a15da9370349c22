/*
 * Draws an antialiased, borderless circle filling a widget whose fixed size is the diameter, so a
 * layout cannot stretch it.
 */
#include "Views/Components/ColorDot.h"

#include <QPainter>

namespace oryn {

ColorDot::ColorDot(const QColor& color, int diameter, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setFixedSize(diameter, diameter);
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(rect());
}

} // namespace oryn
