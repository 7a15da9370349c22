/*
 * Draws a push button by hand: QPushButton still supplies the clicks and the enabled state, but
 * its own painting is never called. The enter and leave events set m_hovered and ask for a
 * repaint, and paintEvent picks its colours from that flag.
 */
#include "Views/Panels/AI/Controls/AIActionTile.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

AIActionTile::AIActionTile(const AIActionItem& action, QWidget* parent)
    : QPushButton(parent)
    , m_action(action)
{
    setAccessibleName(action.label);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AIActionTile::sizeHint() const
{
    return {90, 62};
}

QSize AIActionTile::minimumSizeHint() const
{
    // The small minimum width lets a layout squeeze tiles into a narrow row; the height stays the
    // same as in sizeHint().
    return {10, 62};
}

void AIActionTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void AIActionTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void AIActionTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, the outline of width 1 stays sharp and is not cut off at the widget's
    // edge.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, 8, 8);
    p.fillPath(shape, m_hovered ? ZODColor::bgHover() : ZODColor::bgPanel());
    p.setPen(QPen(m_hovered ? ZODColor::withOpacity(ZODColor::accent(), 0.4) : ZODColor::borderSubtle(), 1));
    p.drawPath(shape);
    // Only the icon and label fade on a disabled tile; the panel and its border do not.
    const double dim = isEnabled() ? 1.0 : 0.45;
    const QColor icon = ZODColor::withOpacity(m_hovered ? ZODColor::accent() : ZODColor::textSecondary(), dim);
    OrynSymbols::paint(p, QRectF(0, 10, width(), 18), m_action.icon, 16, icon);
    p.setFont(ORYNType::uiFont(9, ORYNFontWeight::semibold));
    p.setPen(ZODColor::withOpacity(m_hovered ? ZODColor::textPrimary() : ZODColor::textSecondary(), dim));
    // At a height of 62 the label gets 26, from 32 to 58, which leaves 4 free below.
    p.drawText(QRectF(4, 32, width() - 8, height() - 36), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               m_action.label);
}

} // namespace oryn
