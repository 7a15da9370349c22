#include "Views/Panels/AI/NovelFeatures/NovelFeatureCard.h"

#include "Core/Style/ZODColor.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

NovelFeatureCard::NovelFeatureCard(QWidget* parent)
    : QWidget(parent)
    , m_outline(ZODColor::borderSoft())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void NovelFeatureCard::click()
{
    Q_EMIT clicked();
}

void NovelFeatureCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

void NovelFeatureCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NovelFeatureCard::setOutline(const QColor& outline)
{
    if (m_outline == outline)
        return;
    m_outline = outline;
    update();
}

QSize NovelFeatureCard::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QWidget::sizeHint();
}

void NovelFeatureCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void NovelFeatureCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void NovelFeatureCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, m_hovered ? ZODColor::bgLift() : ZODColor::bgPanel());
    painter.setPen(QPen(hasFocus() ? ZODColor::accent() : m_outline, 1.0));
    painter.drawPath(shape);
}

} // namespace oryn
