#include "Views/Editor/Viewer/TransportFadeVeil.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace oryn {

TransportFadeVeil::TransportFadeVeil(QWidget* target, std::function<QColor()> behind)
    : QWidget(target->parentWidget())
    , m_target(target)
    , m_behind(std::move(behind))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
}

void TransportFadeVeil::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    follow();
    update();
}

bool TransportFadeVeil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: follow(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TransportFadeVeil::follow()
{
    setGeometry(m_target->geometry());
    const bool shown = !m_target->isHidden() && m_opacity < 1.0;
    // Over the widget from the moment it shows; a fade's steps need not raise it again.
    if (shown && isHidden())
        raise();
    setVisible(shown);
}

void TransportFadeVeil::paintEvent(QPaintEvent*)
{
    // The widget at opacity a over colour c is a * widget + (1 - a) * c: the colour
    // drawn over the widget at 1 - a.
    QColor veil = m_behind();
    veil.setAlphaF(float(veil.alphaF() * (1.0 - m_opacity)));
    QPainter(this).fillRect(rect(), veil);
}

} // namespace oryn
