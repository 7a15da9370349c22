/*
 * Steps an arc round by a timer that runs just while the widget is shown, so a hidden indicator
 * asks for no repaints.
 */
#include "Views/Components/TurningArc.h"

#include <QPainter>

namespace oryn {

TurningArc::TurningArc(int diameter, double penWidth, int spanDegrees, QColor colour, QColor track, QWidget* parent)
    : QWidget(parent)
    , m_penWidth(penWidth)
    , m_span(spanDegrees)
    , m_colour(std::move(colour))
    , m_track(std::move(track))
{
    setFixedSize(diameter, diameter);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make a full turn in about 960 ms; the modulo keeps the angle
        // within 0 to 330.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void TurningArc::showEvent(QShowEvent*)
{
    m_timer.start();
}

void TurningArc::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

void TurningArc::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = m_penWidth / 2 + 1;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_track.alpha() > 0) {
        p.setPen(QPen(m_track, m_penWidth));
        p.drawEllipse(ring);
    }
    QPen pen(m_colour, m_penWidth);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so the
    // minus turns the arc clockwise: 90 starts at -1440, six o'clock.
    p.drawArc(ring, -m_angle * 16, m_span * 16);
}

} // namespace oryn
