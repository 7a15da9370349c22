/*
 * Draws a square icon button whose on state belongs to its owner. A click runs the action and
 * leaves m_active as it is; the owner reports the new state through setActive(), which renews the
 * tooltip and repaints.
 */
#include "Views/Components/ORYNToolbarToggle.h"

#include "Core/Style/KitTextRules.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oryn {

ORYNToolbarToggle::ORYNToolbarToggle(const QString& icon, bool active, const QString& tooltip,
                                     std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_active(active)
    , m_tooltip(tooltip)
{
    setFixedSize(28, 28);
    setToolTip(KitTextRules::toolbarToggleHelp(m_tooltip, m_active));
    // An empty std::function would throw when called, so it is never connected.
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
}

void ORYNToolbarToggle::setActive(bool active)
{
    m_active = active;
    // The help text depends on the state, so it has to be made again whenever the state changes.
    setToolTip(KitTextRules::toolbarToggleHelp(m_tooltip, m_active));
    update();
}

void ORYNToolbarToggle::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ORYNToolbarToggle::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void ORYNToolbarToggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), 6, 6);
    // The active look wins over hover, for the face here and for the icon colour below.
    const QColor bg =
        m_active ? ZODColor::accentMuted() : (m_hovered ? ZODColor::surfaceHover() : QColor(Qt::transparent));
    p.fillPath(face, bg);
    const QColor fg = m_active ? ZODColor::accent() : (m_hovered ? ZODColor::iconPrimary() : ZODColor::iconSecondary());
    OrynSymbols::paint(p, QRectF(rect()), m_icon, 18, fg);
}

} // namespace oryn
