/*
 * Holds one replaceable widget in a marginless column and turns the requested width into the size
 * hint, maximum and minimum that the surrounding layout works with.
 */
#include "App/Editor/UI/EditorZoneSlot.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

EditorZoneSlot::EditorZoneSlot(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
}

void EditorZoneSlot::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    // Null if the old content was already destroyed elsewhere, so nothing is deleted twice.
    delete m_content.data();
    m_content = content;
    if (content) {
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
    }
}

void EditorZoneSlot::setZoneWidth(double width)
{
    const int w = std::max(0, static_cast<int>(std::lround(width)));
    // The maximum is compared too, so a first call with 0 still collapses the slot.
    if (w == m_zoneWidth && maximumWidth() == w)
        return;
    m_zoneWidth = w;
    setMaximumWidth(w);
    // 300 gives 180, 200 gives 160, and 100 stays 100, never above the maximum.
    setMinimumWidth(std::min(w, std::max(160, w * 3 / 5)));
    updateGeometry();
}

QSize EditorZoneSlot::sizeHint() const
{
    return {m_zoneWidth, QWidget::sizeHint().height()};
}

void EditorZoneSlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgPanel());
}

} // namespace oryn
