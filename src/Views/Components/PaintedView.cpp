/*
 * Leaves the drawing to a caller's function, run on every paint event; it must not be empty.
 */
#include "Views/Components/PaintedView.h"

#include <QPainter>

namespace oryn {

PaintedView::PaintedView(Painter paint, QWidget* parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
}

void PaintedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter, QRectF(rect()));
}

} // namespace oryn
