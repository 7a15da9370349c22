#include "Views/Editor/Timeline/Panel/PanelLine.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>

namespace oryn {

PanelLine::PanelLine(Qt::Orientation axis, QColor color, int length, QWidget* parent)
    : QWidget(parent)
    , m_axis(axis)
    , m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (axis == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedSize(1, length > 0 ? length : 16);
    }
}

PanelLine* PanelLine::horizontal(const QColor& color, double opacity, QWidget* parent)
{
    return new PanelLine(Qt::Horizontal, ZODColor::withOpacity(color, opacity), 0, parent);
}

PanelLine* PanelLine::vertical(int height, double opacity, QWidget* parent)
{
    return new PanelLine(Qt::Vertical, ZODColor::withOpacity(ZODColor::borderSubtle(), opacity), height, parent);
}

void PanelLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

} // namespace oryn
