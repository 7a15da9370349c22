#include "App/Editor/UI/EditorZoneSlot.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QVBoxLayout>

namespace oryn {

EditorZoneSlot::EditorZoneSlot(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void EditorZoneSlot::setContent(QWidget* content)
{
    if (m_content == content)
        return;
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
    setFixedWidth(static_cast<int>(std::lround(width)));
}

void EditorZoneSlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgPanel());
}

} // namespace oryn
