#include "Views/Components/ClickArea.h"

#include <QMouseEvent>

namespace oryn {

ClickArea::ClickArea(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent)
    , m_onClick(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick();
}

} // namespace oryn
