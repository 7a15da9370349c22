/*
 * Draws a bell button whose colour and badge follow the number of pending approvals. refresh()
 * copies that count from the register into m_pending, at construction and on each changed signal,
 * and asks for a repaint. Painting and badgeText() read only this copy.
 */
#include "App/HubFeatures/UI/ORYNApprovalBell.h"

#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

ORYNApprovalBell::ORYNApprovalBell(ApprovalCenter& center, std::function<void()> onTap, double scale, QWidget* parent)
    : QAbstractButton(parent)
    , m_center(center)
    , m_scale(scale)
{
    setObjectName(QStringLiteral("ORYNApprovalBell"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Without a callback the bell is disabled, and paintEvent draws it darker. The test has to
    // precede the connect below, which moves onTap away.
    setEnabled(static_cast<bool>(onTap));
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    connect(&m_center, &ApprovalCenter::changed, this, &ORYNApprovalBell::refresh);
    refresh();
}

QSize ORYNApprovalBell::sizeHint() const
{
    // Room for the badge, which reaches 6 right and 2 up of the bell's frame.
    return QSize(qRound(36 * m_scale), qRound(32 * m_scale));
}

QString ORYNApprovalBell::badgeText() const
{
    // A count of 150 shows as 99 with no plus sign; the tooltip still gives the full 150.
    return m_pending > 0 ? QString::number(std::min<qsizetype>(m_pending, 99)) : QString();
}

void ORYNApprovalBell::refresh()
{
    m_pending = m_center.pendingCount();
    setToolTip(QStringLiteral("Pending approvals (%1)").arg(m_pending));
    update();
}

void ORYNApprovalBell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out in scale 1 units, which the painter enlarges, so the numbers
    // match those in sizeHint() before its scaling.
    painter.scale(m_scale, m_scale);
    const QRectF bell(0, 3, 28, 28);
    const QColor color = m_pending > 0 ? ZODColor::warning() : ZODColor::textSecondary();
    OrynSymbols::paint(painter, bell, QStringLiteral("bell.fill"), 14, isEnabled() ? color : color.darker(160));
    const QString badge = badgeText();
    if (badge.isEmpty())
        return;
    const QFont font = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    const QFontMetricsF metrics(font);
    const double height = metrics.height() + 8;
    // The width never falls below the height, so a single digit gets a circle and wider text a
    // pill. The right edge stays at 28 + 6 = 34, within the 36 of sizeHint(), and extra width
    // grows to the left.
    const double width = std::max(height, metrics.horizontalAdvance(badge) + 8);
    // In the frame's top right corner, moved 6 right and 2 up.
    const QRectF capsule(bell.right() + 6 - width, bell.top() - 2, width, height);
    QPainterPath path;
    path.addRoundedRect(capsule, height / 2, height / 2);
    painter.fillPath(path, ZODColor::warning());
    painter.setFont(font);
    painter.setPen(ZODColor::textPrimary());
    painter.drawText(capsule, Qt::AlignCenter, badge);
}

} // namespace oryn
