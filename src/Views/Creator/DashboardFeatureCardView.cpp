/*
 * Draws one feature tile and reports clicks on it. The constructor builds the child labels once
 * from the card; what varies later is the surface and the outline, which paintEvent() takes from
 * fillColor(), outlineColor() and outlineWidth() on each paint. Two flags feed those getters:
 * m_hovered, kept by the enter and leave events, and m_highlighted, changed by setHighlighted(),
 * which also starts m_fade. While the fade runs, both outline getters blend from the look of the
 * opposite highlight state to that of the current one.
 */
#include "Views/Creator/DashboardFeatureCardView.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace oryn {

namespace {

// Blends each channel linearly, alpha included: t = 0 gives a and t = 1 gives b. Alphas of 0.4 and
// 0.75 at t = 0.5 give 0.575.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

/// A small marker in the tile's corner: a count badge, or a "Soon" pill on a card not available yet.
QLabel* marker(const QString& text, ORYNFontWeight weight, const QColor& color, const QColor& fill, int radius,
               QWidget* parent)
{
    QLabel* label = PanelKit::label(text, 8, weight, color, false, parent);
    PanelKit::styleBadge(label, color, fill, radius, 4, 4);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

DashboardFeatureCardView::DashboardFeatureCardView(DashboardFeatureCard card, bool highlighted,
                                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_card(std::move(card))
    , m_highlighted(highlighted)
    , m_onTap(std::move(onTap))
    , m_fade(new QVariantAnimation(this))
{
    // From here on the body reads m_card and isClickable(), because the card and onTap parameters
    // have already been moved from.
    setObjectName(QStringLiteral("featureCard-") + m_card.id);
    setAttribute(Qt::WA_Hover, isClickable());
    m_fade->setDuration(250);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });

    auto* column = PanelKit::column(this, QMargins(12, 12, 12, 12), 8);
    auto* head = new QHBoxLayout();
    head->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        OrynSymbols::pixmap(m_card.icon, 16, m_card.isAvailable ? ZODColor::primary() : ZODColor::ink5(), 2.0));
    icon->setFixedSize(16, 16);
    icon->setScaledContents(true);
    head->addWidget(icon);
    head->addStretch(1);
    // A positive count wins over the pill, so an unavailable card with a count shows the count and
    // no "Soon".
    if (m_card.badgeCount > 0) {
        QLabel* badge = marker(QString::number(m_card.badgeCount), ORYNFontWeight::bold, ZODColor::bgDeep(),
                               ZODColor::warning(), 8, this);
        badge->setObjectName(QStringLiteral("featureCardBadge"));
        head->addWidget(badge);
    } else if (!m_card.isAvailable) {
        QLabel* pill =
            marker(QStringLiteral("Soon"), ORYNFontWeight::medium, ZODColor::ink5(), ZODColor::ink4(), 4, this);
        pill->setObjectName(QStringLiteral("featureCardSoon"));
        head->addWidget(pill);
    }
    column->addLayout(head);
    column->addWidget(PanelKit::label(m_card.title, 11, ORYNFontWeight::semibold,
                                      m_card.isAvailable ? ZODColor::ink6() : ZODColor::ink5(), false, this));
    QLabel* subtitle = PanelKit::label(m_card.subtitle, 9, ORYNFontWeight::regular, ZODColor::ink5(), false, this);
    subtitle->setWordWrap(true);
    // Two lines at most; the rest is cut at the end of the second.
    const QFontMetrics metrics(subtitle->font());
    // Equal minimum and maximum fix the height, so a one-line subtitle takes as much room as a
    // two-line one. With a line spacing of 12 px that is 24 px.
    subtitle->setMaximumHeight(metrics.lineSpacing() * 2);
    subtitle->setMinimumHeight(metrics.lineSpacing() * 2);
    column->addWidget(subtitle);
    column->addStretch(1);

    // The action is tested first: an unavailable card that has one gets the hand cursor and is not
    // dimmed.
    if (isClickable()) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(m_card.title);
    } else if (!m_card.isAvailable) {
        PanelKit::setDrawnOpacity(this, 0.55);
    }
}

void DashboardFeatureCardView::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    // The flag changes before the fade starts because the getters take the fade's origin to be
    // !m_highlighted. The stop() matters too: start() does nothing on an animation that is already
    // running.
    m_highlighted = highlighted;
    m_fade->stop();
    m_fade->start();
}

QColor DashboardFeatureCardView::fillColor() const
{
    if (!m_card.isAvailable)
        return ZODColor::ink2();
    return m_hovered && isClickable() ? ZODColor::ink4() : ZODColor::ink3();
}

// Gives the settled outline for either highlight state, so the getters can ask for both ends of a
// fade. Highlight takes precedence over the count's warning colour.
void DashboardFeatureCardView::outlineFor(bool highlighted, QColor& color, double& width) const
{
    if (highlighted) {
        color = ZODColor::withOpacity(ZODColor::primary(), 0.75);
        width = 2;
    } else if (m_card.badgeCount > 0) {
        color = ZODColor::withOpacity(ZODColor::warning(), 0.4);
        width = 1;
    } else {
        color = ZODColor::ink4();
        width = 1;
    }
}

QColor DashboardFeatureCardView::outlineColor() const
{
    QColor color;
    double width = 1;
    outlineFor(m_highlighted, color, width);
    // With no fade running the outline is the settled one, so a tile constructed as highlighted
    // shows it at once. At the end of a fade the blend has reached the same value, so there is no
    // jump.
    if (m_fade->state() != QAbstractAnimation::Running)
        return color;
    QColor from;
    double fromWidth = 1;
    outlineFor(!m_highlighted, from, fromWidth);
    return mix(from, color, m_fade->currentValue().toDouble());
}

double DashboardFeatureCardView::outlineWidth() const
{
    QColor color;
    double width = 1;
    outlineFor(m_highlighted, color, width);
    if (m_fade->state() != QAbstractAnimation::Running)
        return width;
    double fromWidth = 1;
    outlineFor(!m_highlighted, color, fromWidth);
    // A plain tile being highlighted goes from 1 to 2, passing 1.5 halfway.
    return fromWidth + (width - fromWidth) * m_fade->currentValue().toDouble();
}

void DashboardFeatureCardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double width = outlineWidth();
    // The pen is centred on the path, so the box is inset by half its width to keep the stroke
    // inside the widget: a width of 2 insets by 1 on each side.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(box, 8, 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outlineColor(), width));
    p.drawRoundedRect(box, 8, 8);
}

void DashboardFeatureCardView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!isClickable())
        return;
    m_hovered = true;
    update();
}

void DashboardFeatureCardView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_hovered)
        return;
    m_hovered = false;
    update();
}

void DashboardFeatureCardView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the tile cancels the click. The callback is the last step, so nothing here
    // touches the tile after it.
    if (event->button() == Qt::LeftButton && isClickable() && rect().contains(event->position().toPoint()))
        m_onTap();
}

} // namespace oryn
