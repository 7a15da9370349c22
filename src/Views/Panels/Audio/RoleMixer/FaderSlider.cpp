/*
 * Draws a vertical fader and turns left-button drags into level changes. A press only notes where
 * the pointer is, the first real movement opens the drag, and release closes it. During a drag the
 * pointer owns the value, so values pushed in through setValue are dropped until the button is up.
 */
#include "Views/Panels/Audio/RoleMixer/FaderSlider.h"

#include "Core/Store/Audio/AudioRoleMixerRules.h"
#include "Core/Style/ZODColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn {

namespace R = AudioRoleMixerRules;

FaderSlider::FaderSlider(double value, const QColor& color, std::function<void(double)> onChange,
                         std::function<void()> onEnd, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_color(color)
    , m_onChange(std::move(onChange))
    , m_onEnd(std::move(onEnd))
{
    setFixedSize(38, 60);
    setCursor(Qt::SizeVerCursor);
}

void FaderSlider::setValue(double value)
{
    // Each reported move can come back here as a store update, which must not pull the thumb from
    // under the pointer.
    if (m_dragging || value == m_value)
        return;
    m_value = value;
    update();
}

void FaderSlider::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void FaderSlider::setDrawnOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void FaderSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    const double w = width();
    const double h = height();
    const double cx = w / 2;
    QPainterPath track;
    track.addRoundedRect(QRectF(cx - 2, 0, 4, h), 2, 2);
    p.fillPath(track, ZODColor::withOpacity(ZODColor::textPrimary(), 0.08));
    const double thumb = R::thumbCentre(m_value, h);
    const double unity = R::thumbCentre(1.0, h);
    // Only a boost is coloured: the bar spans from the thumb down to unity, and at or below unity
    // nothing is filled.
    if (thumb < unity)
        p.fillRect(QRectF(cx - 2, thumb, 4, unity - thumb), ZODColor::withOpacity(m_color, 0.45));
    p.fillRect(QRectF(2, unity - 0.5, w - 4, 1), ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
    QPainterPath shadow;
    shadow.addRoundedRect(QRectF(3, thumb - 6 + 1, w - 6, 12), 2, 2);
    p.fillPath(shadow, ZODColor::withOpacity(ZODColor::bgDeep(), 0.45));
    QPainterPath body;
    body.addRoundedRect(QRectF(3, thumb - 6, w - 6, 12), 2, 2);
    p.fillPath(body, m_dragging ? m_color : ZODColor::withOpacity(ZODColor::textPrimary(), 0.85));
}

void FaderSlider::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressY = e->position().y();
}

void FaderSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    const double dy = e->position().y() - m_pressY;
    if (!m_dragging) {
        // Movement under one pixel is still a click, so it neither changes the value nor opens an
        // edit gesture.
        if (std::abs(dy) < 1)
            return;
        m_dragging = true;
        m_dragStart = m_value;
        m_gesture.begin();
    }
    m_value = R::dragValue(m_dragStart, dy, height());
    update();
    if (m_onChange)
        m_onChange(m_value);
}

void FaderSlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_pressed || e->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (!m_dragging)
        return;
    m_value = R::dragValue(m_dragStart, e->position().y() - m_pressY, height());
    // Cleared before the callbacks so that a value the store sends back in reply is accepted
    // again.
    m_dragging = false;
    update();
    if (m_onChange)
        m_onChange(m_value);
    // The gesture is still held while onEnd runs and is let go last, which keeps the final change
    // inside the same undo step.
    if (m_onEnd)
        m_onEnd();
    m_gesture.end();
}

} // namespace oryn
