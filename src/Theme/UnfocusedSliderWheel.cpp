#include "Theme/UnfocusedSliderWheel.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace oryn {

bool UnfocusedSliderWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto* slider = qobject_cast<QAbstractSlider*>(watched);
    if (!slider || qobject_cast<QScrollBar*>(watched) || slider->hasFocus())
        return false;
    // The turn goes to the widgets under the slider, innermost first, until one
    // takes it (the scroll area that owns the page), as the application hands on a
    // turn nobody took. Done here so a turn sent by code is passed on the same way.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    bool taken = false;
    for (QWidget* w = slider; !taken && !w->isWindow() && !w->testAttribute(Qt::WA_NoMousePropagation);) {
        QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        const QPointF at = parent->mapFromGlobal(wheel->globalPosition());
        QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        passed.setTimestamp(wheel->timestamp());
        passed.setAccepted(false);
        QCoreApplication::sendEvent(parent, &passed);
        taken = passed.isAccepted();
        w = parent;
    }
    // Accepted either way: the slider never moves, and the application does not
    // hand the same turn on a second time.
    event->accept();
    return true;
}

} // namespace oryn
