/*
 * Draws a faint full ring with a brighter arc over it, and a timer that runs only between show and
 * hide turns the arc.
 */
#include "App/Editor/UI/EditorBusySpinner.h"

#include <QPainter>
#include <QTimerEvent>

namespace oryn {

EditorBusySpinner::EditorBusySpinner(int diameter, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(color)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EditorBusySpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the ring but stays at least 1.5: diameter 18 gives 2, diameter 9 would
    // give 1 and is raised. Strokes are centred on their outline, so the inset below keeps them
    // inside the widget.
    const double pen = std::max(1.5, m_diameter / 9.0);
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = m_color;
    track.setAlphaF(0.2);
    p.setPen(QPen(track, pen));
    p.drawEllipse(r);
    p.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. At angle 0
    // the arc starts at the top, and the negative span runs 100 degrees clockwise; angle 12 starts
    // it at 78.
    p.drawArc(r, (90 - m_angle) * 16, -100 * 16);
}

void EditorBusySpinner::showEvent(QShowEvent*)
{
    // Without this test a second show event would start another timer and lose the first one's ID.
    if (m_timer == 0)
        m_timer = startTimer(33);
}

void EditorBusySpinner::hideEvent(QHideEvent*)
{
    if (m_timer != 0)
        killTimer(m_timer);
    m_timer = 0;
}

void EditorBusySpinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    // Thirty steps of 12 degrees at 33 ms make one turn in about a second.
    m_angle = (m_angle + 12) % 360;
    update();
}

} // namespace oryn
