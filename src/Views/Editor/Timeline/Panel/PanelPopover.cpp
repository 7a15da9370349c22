#include "Views/Editor/Timeline/Panel/PanelPopover.h"

#include "Core/Style/ZODColor.h"

#include <QScreen>
#include <QVBoxLayout>

namespace oryn {

PanelPopover::PanelPopover(QWidget* content, std::function<void()> onClosed, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_content(content)
    , m_onClosed(std::move(onClosed))
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ZODColor::borderSubtle());
    setPalette(pal);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(content);
}

void PanelPopover::present(QWidget* anchor)
{
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (at.y() + height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
    }
    move(at);
    show();
}

void PanelPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (m_onClosed)
        m_onClosed();
}

} // namespace oryn
