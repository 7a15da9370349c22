#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/FloatingPanels/FloatingPanelCommands.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "App/Editor/UI/FloatingPanels/FloatingPanelPlacement.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/Presentation.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace oryn {
namespace {

// Room around a frame for its shadow (the strong shadow: radius 20, 8 down).
constexpr int kShadowRoom = 30;

} // namespace

FloatingPanelHost::FloatingPanelHost(EditorSession& session, const FloatingPanelRegistry& registry, QWidget* parent,
                                     Scheduler& scheduler)
    : QWidget(parent)
    , m_session(session)
    , m_registry(registry)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("FloatingPanelHost"));
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    setVisible(false);
    // Only a flag change or the browser's selection (a row's second condition) moves a
    // panel; the rest of the window state never wakes the host.
    connect(&session.windowNotices(), &EditorWindowNotices::panelToggled, this, &FloatingPanelHost::sync);
    connect(&session.windowNotices(), &EditorWindowNotices::browsingChanged, this, &FloatingPanelHost::sync);
    // Rows guarded by a pending AI draft follow it.
    connect(&session.store().analysis(), &AnalysisResults::pendingAIDraftChanged, this, &FloatingPanelHost::sync);
    connect(&session.store(), &EditorStore::projectChanged, this, &FloatingPanelHost::sync);
    // Rows guarded by a selected clip follow the store's selection.
    connect(&session.store(), &EditorStore::selectedClipIDsChanged, this, &FloatingPanelHost::sync);
    raise();
    sync();
}

FloatingPanelHost::~FloatingPanelHost() = default;

void FloatingPanelHost::setScreenArea(std::function<QRect()> screenArea)
{
    m_screenArea = std::move(screenArea);
    relayout();
}

QRect FloatingPanelHost::placementArea() const
{
    QRect available;
    if (m_screenArea)
        available = m_screenArea();
    else if (const QScreen* s = screen())
        available = s->availableGeometry();
    if (available.isEmpty())
        return rect();
    const QRect onScreen = QRect(mapFromGlobal(available.topLeft()), available.size()) & rect();
    // A window wholly off its screen still shows its panels in it.
    return onScreen.isEmpty() ? rect() : onScreen;
}

FloatingPanelLook FloatingPanelHost::lookFor(const FloatingPanelRow& row)
{
    using P = FloatingPanelRow::Presentation;
    const auto fixed = [](int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; };
    switch (row.presentation) {
    case P::standard: return FloatingPanelLook::standard(row.width, row.height, row.zIndex);
    case P::strongShadow: return FloatingPanelLook::standard(row.width, row.height, row.zIndex).withStrongShadow();
    case P::unshadowedFrame: return FloatingPanelLook::unshadowed(row.width, fixed(row.height), row.zIndex);
    case P::bare: return FloatingPanelLook::bare(row.zIndex);
    case P::fullArea: return FloatingPanelLook::fullArea(row.zIndex);
    case P::slideIn: return FloatingPanelLook::slideIn(fixed(row.maxWidth));
    case P::popFromTop: return FloatingPanelLook::popFromTop(row.zIndex);
    case P::composite: {
        FloatingPanelLook look = FloatingPanelLook::unshadowed(row.width, std::nullopt, row.zIndex);
        look.shadow = ShadowSpec::panel();
        return look;
    }
    }
    return FloatingPanelLook::standard(row.width, row.height, row.zIndex);
}

FloatingPanelFrame* FloatingPanelHost::entry(const QString& flag) const
{
    return m_frames.value(flag).data();
}

QList<FloatingPanelFrame*> FloatingPanelHost::entries() const
{
    QList<FloatingPanelFrame*> present;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        if (FloatingPanelFrame* frame = entry(FloatingPanelTable::flagName(row)))
            present.append(frame);
    }
    return present;
}

void FloatingPanelHost::sync()
{
    bool changed = false;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        const QString flag = FloatingPanelTable::flagName(row);
        const bool open = FloatingPanelFlags::isOpen(m_session, flag);
        const bool wanted =
            open && m_registry.isRegistered(flag) && FloatingPanelCommands::conditionHolds(m_session, row);
        FloatingPanelFrame* frame = entry(flag);
        const bool shown = frame && frame->isPresented();
        if (wanted == shown)
            continue;
        // The note of the change that caused this; one left by a closed flag whose
        // entry never existed is dropped with it.
        const std::optional<KitAnimation> animation = FloatingPanelFlags::takeAnimation(m_session, flag);
        if (wanted && frame) {
            frame->present(true, animation); // turns a leaving entry round
            m_opened.removeAll(frame);
            m_opened.append(frame);
        } else if (wanted)
            insert(row, animation);
        else
            frame->present(false, animation);
        changed = true;
    }
    if (changed)
        relayout();
}

void FloatingPanelHost::followParent()
{
    // A hidden parent (the window's layer hides while it shows nothing) gets no resize
    // events, so its size is read afresh before panels are placed in it.
    if (QWidget* parent = parentWidget(); parent && geometry() != parent->rect())
        setGeometry(parent->rect());
}

void FloatingPanelHost::insert(const FloatingPanelRow& row, std::optional<KitAnimation> animation)
{
    followParent();
    const QString flag = FloatingPanelTable::flagName(row);
    EditorSession* session = &m_session;
    QWidget* content = m_registry.build(
        FloatingPanelBuild{m_session, flag, [session, flag] { FloatingPanelFlags::close(*session, flag); }});
    if (!content)
        return;
    auto* frame = new FloatingPanelFrame(content, lookFor(row), m_scheduler, this);
    frame->setObjectName(flag);
    m_frames.insert(flag, frame);
    connect(frame, &FloatingPanelFrame::removed, this, [this, flag, frame] {
        if (m_frames.value(flag) == frame)
            m_frames.remove(flag);
        m_boxes.remove(frame);
        m_opened.removeAll(frame);
        frame->deleteLater();
        relayout();
    });
    connect(frame, &FloatingPanelFrame::closeRequested, this,
            [session, flag] { FloatingPanelFlags::setOpen(*session, flag, false, KitAnimation::panelToggle()); });
    const PanelTransition::Kind kind = frame->look().transition.kind;
    if (!frame->look().fillsArea && kind == PanelTransition::Kind::scaleAndFade
        && frame->look().transition.anchor == QPointF(0.5, 0.5)) {
        // Cascaded from the last one opened; it keeps that place from now on.
        const QRect area = placementArea();
        const QRect box = FloatingPanelPlacement::openAt(frame->sizeWithin(area.size()), area, lastOpenedBox());
        m_boxes.insert(frame, box);
    }
    m_opened.append(frame);
    frame->present(true, animation);
    // The panel takes focus (unless a control of it already has), so Escape closes it.
    QWidget* focus = QApplication::focusWidget();
    if (!(focus && frame->isAncestorOf(focus)))
        frame->setFocus(Qt::OtherFocusReason);
}

std::optional<QRect> FloatingPanelHost::lastOpenedBox() const
{
    for (auto it = m_opened.crbegin(); it != m_opened.crend(); ++it) {
        FloatingPanelFrame* frame = it->data();
        if (frame && frame->isPresented() && m_boxes.contains(frame))
            return m_boxes.value(frame);
    }
    return std::nullopt;
}

QRect FloatingPanelHost::boxFor(FloatingPanelFrame* frame, const QRect& area)
{
    const FloatingPanelLook& look = frame->look();
    if (look.fillsArea)
        return rect();
    // No larger than the part of the screen it is on: a taller panel scrolls inside.
    const QSize size = frame->sizeWithin(area.size());
    const QRect room = FloatingPanelPlacement::usableArea(area, size);
    if (const auto placed = m_boxes.find(frame); placed != m_boxes.end()) {
        // Where it opened, at its size of the moment, moved back inside if the window shrank.
        *placed = FloatingPanelPlacement::clampInto(QRect(placed->topLeft(), size), room);
        return *placed;
    }
    const int x = room.x() + (room.width() - size.width()) / 2;
    // A sliding panel comes up from the bottom edge; one that pops from the top hangs there.
    const int y =
        look.transition.kind == PanelTransition::Kind::moveAndFade ? room.bottom() + 1 - size.height() : room.y();
    return FloatingPanelPlacement::clampInto(QRect(QPoint(x, y), size), room);
}

void FloatingPanelHost::relayout()
{
    followParent();
    const QList<FloatingPanelFrame*> present = entries();
    const QRect area = placementArea();
    QRegion reach;
    for (FloatingPanelFrame* frame : present) {
        if (frame->isHidden())
            continue;
        const QRect box = boxFor(frame, area);
        frame->setGeometry(box);
        QRect drawn = box.adjusted(-kShadowRoom, -kShadowRoom, kShadowRoom, kShadowRoom);
        if (frame->look().transition.kind == PanelTransition::Kind::moveAndFade)
            drawn |= drawn.translated(0, box.height());
        reach |= drawn & rect();
    }
    // Equal z-indexes draw in the order the panels opened, the last opened on top, so
    // a panel just opened is never hidden behind an earlier one of its layer.
    QList<QWidget*> opening;
    for (const QPointer<FloatingPanelFrame>& frame : std::as_const(m_opened))
        if (frame && present.contains(frame.data()))
            opening.append(frame.data());
    restackByZIndex(opening);
    // An empty region would lift the mask altogether: with nothing to show the host hides.
    const bool changed = reach != clickableRegion();
    if (!reach.isEmpty())
        setMask(reach);
    setVisible(!reach.isEmpty());
    if (changed)
        Q_EMIT clickableRegionChanged();
}

QRegion FloatingPanelHost::clickableRegion() const
{
    return isHidden() ? QRegion() : mask();
}

QWidget* FloatingPanelHost::widgetBeneath(QPoint hostPoint)
{
    QWidget* top = window();
    const QPoint inWindow = mapTo(top, hostPoint);
    // The host and the layers that hold it cover the point; look past each of them
    // in turn until something else is there.
    QList<QWidget*> passed;
    QWidget* target = nullptr;
    for (QWidget* w = this; w && w != top;) {
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
            break;
        w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        passed.append(w);
        target = top->childAt(inWindow);
        if (!target || !(target == this || target->isAncestorOf(this)))
            break;
        w = target;
        target = nullptr;
    }
    for (QWidget* w : std::as_const(passed))
        w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return target ? target : top;
}

bool FloatingPanelHost::forwardPointerEvent(QEvent* event)
{
    // The host keeps room around each panel for its shadow; a click there belongs
    // to whatever lies beneath, as it would if the shadow were not drawn.
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick || !m_forwardTo)
        m_forwardTo = widgetBeneath(mouse->position().toPoint());
    QWidget* target = m_forwardTo.data();
    if (event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
        m_forwardTo.clear();
    if (!target || target == this)
        return false;
    const QPointF local = target->mapFromGlobal(mouse->globalPosition());
    QMouseEvent copy(event->type(), local, local, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                     mouse->modifiers(), mouse->pointingDevice());
    QApplication::sendEvent(target, &copy);
    return true;
}

bool FloatingPanelHost::event(QEvent* event)
{
    // A panel's size hint changed (its content grew): lay the rows out again.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (forwardPointerEvent(event))
            return true;
        break;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* target = widgetBeneath(wheel->position().toPoint());
        if (target && target != this) {
            const QPointF local = target->mapFromGlobal(wheel->globalPosition());
            QWheelEvent copy(local, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                             wheel->modifiers(), wheel->phase(), wheel->inverted());
            QApplication::sendEvent(target, &copy);
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::event(event);
}

bool FloatingPanelHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oryn
