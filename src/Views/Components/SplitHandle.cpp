/*
 * Turns left-button drags on a thin strip into distances for the owner's callback. A press records
 * the start position along one axis, and moves report the offset from it until the left button is
 * released. The strip never resizes the zones itself.
 */
#include "Views/Components/SplitHandle.h"

#include <QMouseEvent>
#include <QPainter>

namespace oryn {

SplitHandle::SplitHandle(Qt::Orientation line, const QColor& lineColor, std::function<void(int)> onDrag,
                         QWidget* parent)
    : QWidget(parent), m_line(line), m_lineColor(lineColor), m_onDrag(std::move(onDrag))
{
    if (m_line == Qt::Horizontal) {
        setFixedHeight(kThickness);
        setCursor(Qt::SizeVerCursor);
    } else {
        setFixedWidth(kThickness);
        setCursor(Qt::SizeHorCursor);
    }
}

void SplitHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_line == Qt::Horizontal)
        painter.fillRect(QRect(0, height() / 2, width(), 1), m_lineColor);
    else
        painter.fillRect(QRect(width() / 2, 0, 1, height()), m_lineColor);
}

void SplitHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Global coordinates, since the strip may itself move while the owner resizes the zones, which
    // would shift local ones. Distances count from the press, not the last move: pressed at y 400
    // and now at 430 gives 30, so sizes must be based on those held at onDrag(0).
    const QPoint at = event->globalPosition().toPoint();
    m_pressAt = m_line == Qt::Horizontal ? at.y() : at.x();
    if (m_onDrag)
        m_onDrag(0);
    event->accept();
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    if (m_onDrag)
        m_onDrag((m_line == Qt::Horizontal ? at.y() : at.x()) - m_pressAt);
    event->accept();
}

void SplitHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace oryn
