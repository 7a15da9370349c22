#include "Theme/KeyboardFocusRing.h"

#include "Core/Style/ZODColor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>

namespace oryn {

namespace {

/// The ring: a transparent child of the control's window that takes no input.
class FocusRingOverlay : public QWidget {
public:
    explicit FocusRingOverlay(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("keyboardFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(ZODColor::accent(), 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

QPointer<QWidget> g_ringed;
QPointer<FocusRingOverlay> g_ring;

bool fromKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

QRect KeyboardFocusRing::shownPart(const QWidget* target)
{
    const QWidget* window = target->window();
    QRect shown(target->mapTo(window, QPoint(0, 0)), target->size());
    // Clipped by every widget that holds it (a scroll area's viewport, a panel).
    for (const QWidget* w = target->parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return shown & window->rect();
}

QWidget* KeyboardFocusRing::ringedWidget()
{
    return g_ring && g_ring->isVisible() ? g_ringed.data() : nullptr;
}

QWidget* KeyboardFocusRing::ringWidget()
{
    return g_ring && g_ring->isVisible() ? g_ring.data() : nullptr;
}

bool KeyboardFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A focus proxy's owner and the control itself both see the event: ring the
        // control that holds the focus.
        if (widget && widget == QApplication::focusWidget()) {
            if (fromKeyboard(static_cast<QFocusEvent*>(event)->reason()))
                follow(widget);
            else
                drop();
        }
        break;
    }
    case QEvent::FocusOut:
        if (watched == m_target.data())
            drop();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        // A move of the control or of anything holding it (a scroll, a splitter).
        if (m_target && watched->isWidgetType()
            && (watched == m_target.data() || static_cast<QWidget*>(watched)->isAncestorOf(m_target)))
            place();
        break;
    case QEvent::Hide:
        if (m_target && watched->isWidgetType()
            && (watched == m_target.data() || static_cast<QWidget*>(watched)->isAncestorOf(m_target)))
            drop();
        break;
    case QEvent::Show:
        if (watched == m_target.data())
            place();
        break;
    default: break;
    }
    return false;
}

void KeyboardFocusRing::follow(QWidget* target)
{
    m_target = target;
    g_ringed = target;
    QWidget* window = target->window();
    if (!g_ring || g_ring->parentWidget() != window) {
        delete g_ring.data();
        g_ring = new FocusRingOverlay(window);
    }
    place();
}

void KeyboardFocusRing::place()
{
    if (!m_target || !g_ring)
        return;
    QWidget* window = m_target->window();
    if (g_ring->parentWidget() != window || !m_target->isVisible()) {
        g_ring->hide();
        return;
    }
    // Only the part on screen: a control scrolled half out of view is ringed where
    // it shows, not over its neighbours.
    const QRect inWindow = KeyboardFocusRing::shownPart(m_target);
    if (inWindow.isEmpty()) {
        g_ring->hide();
        return;
    }
    g_ring->setGeometry(inWindow.adjusted(-kOutset, -kOutset, kOutset, kOutset));
    g_ring->raise();
    g_ring->show();
    g_ring->update();
}

void KeyboardFocusRing::drop()
{
    m_target = nullptr;
    g_ringed = nullptr;
    if (g_ring)
        g_ring->hide();
}

} // namespace oryn
