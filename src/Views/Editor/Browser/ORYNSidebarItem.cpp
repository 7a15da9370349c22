#include "Views/Editor/Browser/ORYNSidebarItem.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/SidebarCatalog.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace oryn {

namespace {
const QColor& matchYellow()
{
    static const QColor c = QColor::fromRgbF(0.95f, 0.8f, 0.1f);
    return c;
}
} // namespace

ORYNSidebarItem::ORYNSidebarItem(const QString& name, bool isSelected, const QString& searchQuery,
                                 std::function<void()> onTap, std::function<void()> onInsert, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_selected(isSelected)
    , m_query(searchQuery)
    , m_onTap(std::move(onTap))
    , m_onInsert(std::move(onInsert))
{
    setFixedHeight(kRowHeight);
    setCursor(Qt::PointingHandCursor);
}

bool ORYNSidebarItem::isMatch() const
{
    return SidebarCatalog::isMatch(m_name, m_query);
}

QRectF ORYNSidebarItem::insertRect() const
{
    return QRectF(width() - 4 - 8 - 12, 0, 12, height());
}

void ORYNSidebarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool match = isMatch();
    const QRectF row = QRectF(rect()).adjusted(4, 0, -4, 0);
    QColor bg = Qt::transparent;
    if (m_selected)
        bg = ZODColor::withOpacity(ZODColor::accent(), 0.12);
    else if (match)
        bg = ZODColor::withOpacity(matchYellow(), 0.07);
    else if (m_hovered)
        bg = ZODColor::withOpacity(ZODColor::bgHover(), 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(row, 4, 4);

    const QRectF bar(row.left() + 20, row.center().y() - 5, 3, 10);
    p.setBrush(m_selected      ? ZODColor::accent()
                   : m_hovered ? ZODColor::withOpacity(ZODColor::accent(), 0.5)
                               : QColor::fromRgbF(0.28f, 0.28f, 0.28f));
    p.drawRoundedRect(bar, 1.5, 1.5);

    const QFont f = ORYNType::systemFont(11, m_selected ? ORYNFontWeight::semibold : ORYNFontWeight::regular);
    const QFontMetricsF fm(f);
    const double x = bar.right() + 8;
    const double maxW = row.right() - 8 - 12 - 20 - x;
    // Project names and keywords come from documents: shown as data.
    const QString text = fm.elidedText(ShownText::escaped(m_name), Qt::ElideRight, std::max(10.0, maxW));
    const QRectF textRect(x, 0, fm.horizontalAdvance(text), height());
    if (match) {
        p.setBrush(ZODColor::withOpacity(matchYellow(), 0.25));
        p.drawRoundedRect(textRect.adjusted(-2, 3, 2, -3), 4, 4);
    }
    p.setFont(f);
    p.setPen(m_selected || m_hovered ? ZODColor::textPrimary() : ZODColor::textSecondary());
    p.drawText(textRect.adjusted(0, 0, 1, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    if (match)
        OrynSymbols::paint(p, QRectF(textRect.right() + 6, 0, 8, height()), QStringLiteral("magnifyingglass"), 7,
                           ZODColor::withOpacity(matchYellow(), 0.8));
    if (m_onInsert && m_hovered)
        OrynSymbols::paint(p, insertRect(), QStringLiteral("plus.circle"), 11, ZODColor::accent());
}

void ORYNSidebarItem::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ORYNSidebarItem::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void ORYNSidebarItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_onInsert && m_hovered && insertRect().adjusted(-4, 0, 4, 0).contains(event->position())) {
        m_onInsert();
        return;
    }
    if (m_onTap)
        m_onTap();
}

bool ORYNSidebarItem::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (m_onInsert && m_hovered && insertRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Insert at Playhead (E)"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace oryn
