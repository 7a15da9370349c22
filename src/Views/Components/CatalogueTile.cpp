/*
 * Paints a catalogue tile entirely by hand on top of a push button, which still supplies the
 * clicks and the enabled state. Enter and leave events set a hover flag and ask for a repaint;
 * paintEvent() then derives the whole look from that flag, the enabled state and the optional
 * swatch. The drawing runs from top to bottom, with the name's measured height deciding where the
 * category goes.
 */
#include "Views/Components/CatalogueTile.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oryn {

CatalogueTile::CatalogueTile(QString name, QString category, QString icon, std::optional<QColor> swatch,
                             QWidget* parent)
    : QPushButton(parent)
    , m_name(std::move(name))
    , m_category(std::move(category))
    , m_icon(std::move(icon))
    , m_swatch(std::move(swatch))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CatalogueTile::sizeHint() const
{
    // Top margin, preview, gap, room for the name, gap, category and bottom margin: 108 in total.
    // The first three match the offsets in paintEvent(), so change them together. The vertical
    // policy is Fixed, so this height is what a layout gives the tile.
    return {90, 8 + 44 + 4 + 28 + 4 + 12 + 8};
}

void CatalogueTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void CatalogueTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void CatalogueTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A disabled tile is never lit, even while the pointer is over it.
    const bool lit = m_hovered && isEnabled();
    if (!isEnabled())
        p.setOpacity(0.4);
    // The half-pixel inset centres the 1-wide outline on pixel centres and keeps it inside the
    // widget: a width of 90 runs from 0.5 to 89.5.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(whole, 8, 8);
    if (lit) {
        p.fillPath(outline, ZODColor::ink3());
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::primary(), 0.4), 1));
        p.drawPath(outline);
    }
    const QRectF preview(8, 8, width() - 16, 44);
    QPainterPath block;
    block.addRoundedRect(preview, 8, 8);
    p.fillPath(block, lit ? ZODColor::withOpacity(ZODColor::primary(), 0.22) : ZODColor::ink3());
    if (m_swatch) {
        p.save();
        // Multiplies rather than replaces, so a disabled tile's swatch is dimmed too: 0.4 * 0.7 =
        // 0.28.
        p.setOpacity(p.opacity() * 0.7);
        p.fillPath(block, *m_swatch);
        p.restore();
    }
    const QColor iconColour = lit ? ZODColor::primary()
        : m_swatch                ? ZODColor::textPrimary()
                                  : ZODColor::textSecondary();
    OrynSymbols::paint(p, preview, m_icon, 18, iconColour);
    p.setPen(ZODColor::textPrimary());
    p.setFont(ORYNType::systemFont(10, ORYNFontWeight::medium));
    const QFontMetrics metrics(p.font());
    const QRectF room(4, preview.bottom() + 4, width() - 8, 2 * metrics.lineSpacing());
    // At most two lines, the second cut with an ellipsis.
    QString name = m_name;
    // Eliding works on one long line, so the limit is two line widths less 8 as slack for word
    // wrapping. A 90-wide tile has 82 of room and elides at 156.
    if (metrics.boundingRect(room.toRect(), Qt::AlignHCenter | Qt::TextWordWrap, name).height() > room.height())
        name = metrics.elidedText(name, Qt::ElideRight, int(room.width() * 2 - 8));
    // Measured again because the name may have been cut. A one-line name uses less height, which
    // moves the category up under it.
    const int used = std::min(int(room.height()),
                              metrics.boundingRect(room.toRect(), Qt::AlignHCenter | Qt::TextWordWrap, name).height());
    const QRectF nameBox(room.left(), room.top(), room.width(), used);
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
    p.setPen(ZODColor::textSecondary());
    p.setFont(ORYNType::systemFont(9));
    p.drawText(QRectF(4, nameBox.bottom() + 2, width() - 8, 12), Qt::AlignHCenter | Qt::AlignVCenter, m_category);
}

} // namespace oryn
