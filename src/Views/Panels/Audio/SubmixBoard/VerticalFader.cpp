/*
 * Turns pointer height and arrow keys into a value within a range and paints the thumb at that
 * value. User input goes through moveTo, which reports a real change, while the owner uses
 * setValue, which stays silent, so showing a model value can't loop back as a gesture.
 */
#include "Views/Panels/Audio/SubmixBoard/VerticalFader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {
constexpr double kThumbHeight = 24;
}

VerticalFader::VerticalFader(double lower, double upper, QWidget* parent)
    : QWidget(parent)
    , m_lower(lower)
    , m_upper(upper)
    , m_value(lower)
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(24, 40);
}

void VerticalFader::setValue(double value)
{
    // NaN and infinities fall to the lower end, since clamp can't bring NaN into range.
    const double v = std::isfinite(value) ? std::clamp(value, m_lower, m_upper) : m_lower;
    if (v == m_value)
        return;
    m_value = v;
    update();
}

double VerticalFader::valueAt(double y) const
{
    // The thumb's centre travels the height minus one thumb, so it never leaves the widget.
    const double travel = std::max(1.0, height() - kThumbHeight);
    // At height 80 the travel is 56: y = 12 gives the upper end, 40 the middle and 68 the lower
    // end.
    const double n = std::clamp(1.0 - (y - kThumbHeight / 2) / travel, 0.0, 1.0);
    return m_lower + (m_upper - m_lower) * n;
}

void VerticalFader::moveTo(double value)
{
    // Compared after clamping, so dragging on past an end reports nothing more.
    const double before = m_value;
    setValue(value);
    if (m_value != before)
        Q_EMIT moved(m_value);
}

void VerticalFader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.14f, 0.14f, 0.14f));
    p.drawRoundedRect(QRectF(cx - 3, 0, 6, height()), 3, 3);
    const double n = m_upper > m_lower ? (m_value - m_lower) / (m_upper - m_lower) : 0;
    const double travel = std::max(1.0, height() - kThumbHeight);
    // The inverse of valueAt, so the thumb's centre lies under the pointer that set it.
    const double cy = kThumbHeight / 2 + travel * (1 - n);
    p.setBrush(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    p.drawRoundedRect(QRectF(cx - 9, cy - kThumbHeight / 2, 18, kThumbHeight), 9, 9);
    // The grip line marks the exact value on the thumb.
    p.setPen(QPen(QColor::fromRgbF(0.35f, 0.35f, 0.35f), 1));
    p.drawLine(QPointF(cx - 6, cy), QPointF(cx + 6, cy));
}

void VerticalFader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    moveTo(valueAt(event->position().y()));
}

void VerticalFader::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        moveTo(valueAt(event->position().y()));
}

void VerticalFader::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left press that began here ends in released.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    Q_EMIT released();
}

void VerticalFader::keyPressEvent(QKeyEvent* event)
{
    // For a range of 0 to 2 a key press moves 0.02.
    const double step = (m_upper - m_lower) / 100;
    if (event->key() == Qt::Key_Up)
        moveTo(m_value + step);
    else if (event->key() == Qt::Key_Down)
        moveTo(m_value - step);
    else
        QWidget::keyPressEvent(event);
}

} // namespace oryn
