/*
 * Runs a toolbar button that draws its own face and, after a delay, shows a card with its tooltip,
 * shortcut and disabled reason. Enter and leave events both go through setHovered(), which starts
 * or cancels one scheduled task; that task builds the card on first need and places it in the
 * window. The button stays an enabled widget even with a disabled reason, so the refusal is made
 * in the click handler. setState() drops the card, so that its texts never outlive the ones they
 * were built from.
 */
#include "Views/Components/ORYNToolbarButton.h"

#include "Core/Style/KitTextRules.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oryn {

namespace {

QLabel* cardLine(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* l = EditorChrome::label(text, font, color, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// The scheduler is held by reference and used again in the destructor, so it must outlive the
// button. An empty action leaves the click signal unconnected.
ORYNToolbarButton::ORYNToolbarButton(const QString& icon, const QString& tooltip, std::function<void()> action,
                                     std::optional<QString> disabledReason, bool isActive, const QString& shortcut,
                                     Scheduler& scheduler, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_tooltip(tooltip)
    , m_disabledReason(std::move(disabledReason))
    , m_active(isActive)
    , m_shortcut(shortcut)
    , m_scheduler(scheduler)
{
    setFixedSize(28, 30);
    setToolTip(fullTooltip());
    // It shows only its symbol: a screen reader reads the name its tooltip gives.
    setAccessibleName(m_tooltip);
    // Hover stays live while disabled, so the card can tell the reason: the button
    // refuses clicks itself instead of being a disabled widget.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
            // Tested at click time, so a reason set or cleared later through setState() takes
            // effect without reconnecting. What counts is whether a reason is present: an empty
            // string still refuses the click.
            if (!m_disabledReason)
                action();
        });
}

ORYNToolbarButton::~ORYNToolbarButton()
{
    // The scheduled callback uses this button, so it must not run once the button is gone.
    if (m_task)
        m_scheduler.cancel(m_task);
    // The card is a child of the window, not of the button, so Qt would not delete it along with
    // the button.
    delete m_card;
}

QString ORYNToolbarButton::fullTooltip() const
{
    return KitTextRules::toolbarFullTooltip(m_tooltip, m_disabledReason, m_shortcut);
}

void ORYNToolbarButton::setState(const QString& tooltip, std::optional<QString> disabledReason)
{
    // Unchanged texts return early, so repeated calls from a refresh leave a visible card alone.
    if (tooltip == m_tooltip && disabledReason == m_disabledReason)
        return;
    m_tooltip = tooltip;
    // A hover task that is still waiting is left to run: it finds no card and builds one from the
    // new texts.
    m_disabledReason = std::move(disabledReason);
    setToolTip(fullTooltip());
    setAccessibleName(m_tooltip);
    // The card shows the old texts; the next hover makes it anew.
    delete m_card;
    m_card = nullptr;
    update();
}

// A disabled reason wins over the active state, and the active state over hover.
QColor ORYNToolbarButton::iconColor() const
{
    if (m_disabledReason)
        return ZODColor::textDisabled();
    if (m_active)
        return ZODColor::accent();
    return m_hovered ? ZODColor::iconPrimary() : ZODColor::iconSecondary();
}

// The disabled reason plays no part here, so an active button that refuses clicks keeps its muted
// accent face under a disabled icon.
QColor ORYNToolbarButton::faceBackground() const
{
    if (m_active)
        return ZODColor::accentMuted();
    return m_hovered ? ZODColor::surfaceHover() : QColor(Qt::transparent);
}

void ORYNToolbarButton::enterEvent(QEnterEvent*)
{
    setHovered(true);
}
void ORYNToolbarButton::leaveEvent(QEvent*)
{
    setHovered(false);
}

void ORYNToolbarButton::setHovered(bool hovered)
{
    m_hovered = hovered;
    // Any waiting task goes first, so at most one is pending, and leaving and coming back starts
    // the full delay again. Zero means that none is waiting.
    if (m_task) {
        m_scheduler.cancel(m_task);
        m_task = 0;
    }
    if (hovered) {
        m_task = scheduleFor(m_scheduler, 500, this, [this] {
            // The task has now run; clearing the id keeps a later leave or the destructor from
            // cancelling it.
            m_task = 0;
            if (!m_card) {
                // The card floats in the window above neighbouring toolbar items and lets
                // the pointer pass through.
                QWidget* top = window();
                auto* card = new Surface(SurfaceStyle{ZODColor::withOpacity(ZODColor::surfaceElevated(), 0.97), 6,
                                                      ZODColor::borderDefault(), 0.5, std::nullopt, Qt::transparent,
                                                      ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.35f), 4, {0, 2}}},
                                         top);
                card->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto* col = vstack(card, 4, QMargins(8, 4, 8, 4));
                col->addWidget(cardLine(m_tooltip, ORYNType::systemFont(10, ORYNFontWeight::medium),
                                        ZODColor::textPrimary(), card));
                if (!m_shortcut.isEmpty())
                    col->addWidget(cardLine(m_shortcut, ORYNType::systemFont(9, ORYNFontWeight::semibold, true),
                                            ZODColor::textSecondary(), card));
                if (m_disabledReason)
                    col->addWidget(
                        cardLine(*m_disabledReason, ORYNType::systemFont(9), ZODColor::textDisabled(), card));
                m_card = card;
            }
            // The position below is worked out from the card's width and height, so the size has
            // to be settled first.
            m_card->adjustSize();
            // The anchor is the button's right edge, 68 below its top. A card 90 wide starts 62 to
            // the left of the button's left edge (28 - 90), so it grows leftwards. Adding the
            // bottom contents margin puts the bottom of the card's contents, not of the whole
            // widget, on the anchor line.
            const QPoint anchor = mapTo(window(), QPoint(width(), 38 + 30));
            m_card->move(anchor.x() - m_card->width(),
                         anchor.y() - m_card->height() + m_card->contentsMargins().bottom());
            m_card->show();
            m_card->raise();
        });
    } else if (m_card) {
        m_card->hide();
    }
    update();
}

void ORYNToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(0, 0, 28, 30), 6, 6);
    p.fillPath(face, faceBackground());
    // Symbol 28 × 24, 1 pt gap, 3 pt dot row; centred in the 30 pt face.
    OrynSymbols::paint(p, QRectF(0, 1, 28, 24), m_icon, 18, iconColor());
    if (m_active) {
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::accent());
        // 12.5 + 3 + 12.5 makes 28, so the dot is centred across the face.
        p.drawEllipse(QRectF(12.5, 26, 3, 3));
    }
}

} // namespace oryn
