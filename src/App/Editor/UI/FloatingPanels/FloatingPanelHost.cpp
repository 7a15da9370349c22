#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/FloatingPanels/FloatingPanelCommands.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/Presentation.h"

#include <QEvent>
#include <QRegion>

#include <algorithm>

namespace oryn {
namespace {

// Room around a frame for its shadow (the strong shadow: radius 20, 8 down).
constexpr int kShadowRoom = 30;

} // namespace

/// The room the panel rows take in the window's vertical stack: exactly their height,
/// like any fixed-size child of the stack, so the main area gets what remains.
class FloatingPanelReservation final : public QWidget {
public:
    FloatingPanelReservation()
    {
        setObjectName(QStringLiteral("FloatingPanelReservation"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setHeight(int height)
    {
        m_height = height;
        updateGeometry();
    }
    QSize sizeHint() const override { return QSize(0, m_height); }
    QSize minimumSizeHint() const override { return QSize(0, m_height); }

private:
    int m_height = 0;
};

FloatingPanelHost::FloatingPanelHost(EditorSession& session, const FloatingPanelRegistry& registry, QWidget* parent,
                                     Scheduler& scheduler)
    : QWidget(parent)
    , m_session(session)
    , m_registry(registry)
    , m_scheduler(scheduler)
    , m_reservation(new FloatingPanelReservation)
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

FloatingPanelHost::~FloatingPanelHost()
{
    // The reservation lives in the window's layout once placed; it goes with the host.
    delete m_reservation.data();
}

QWidget* FloatingPanelHost::layoutReservation() const
{
    return m_reservation;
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
        if (wanted && frame)
            frame->present(true, animation); // turns a leaving entry round
        else if (wanted)
            insert(row, animation);
        else
            frame->present(false, animation);
        changed = true;
    }
    if (changed)
        relayout();
}

void FloatingPanelHost::insert(const FloatingPanelRow& row, std::optional<KitAnimation> animation)
{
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
        frame->deleteLater();
        relayout();
    });
    frame->present(true, animation);
}

void FloatingPanelHost::relayout()
{
    const QList<FloatingPanelFrame*> present = entries();
    // Rows first, to know where the stack starts.
    int total = 0;
    for (FloatingPanelFrame* frame : present) {
        if (!frame->isHidden() && !frame->look().fillsArea)
            total += std::max(frame->sizeHint().height(), frame->minimumSizeHint().height());
    }
    QRegion reach;
    int y = height() - total;
    for (FloatingPanelFrame* frame : present) {
        if (frame->isHidden())
            continue;
        QRect box;
        if (frame->look().fillsArea) {
            box = rect();
        } else {
            const QSize hint = frame->sizeHint().expandedTo(frame->minimumSizeHint());
            const int w = std::min(hint.width(), width());
            box = QRect((width() - w) / 2, y, w, hint.height());
            y += hint.height();
        }
        frame->setGeometry(box);
        QRect drawn = box.adjusted(-kShadowRoom, -kShadowRoom, kShadowRoom, kShadowRoom);
        if (frame->look().transition.kind == PanelTransition::Kind::moveAndFade)
            drawn |= drawn.translated(0, box.height());
        reach |= drawn & rect();
    }
    restackByZIndex(QList<QWidget*>(present.cbegin(), present.cend()));
    // An empty region would lift the mask altogether: with nothing to show the host hides.
    if (!reach.isEmpty())
        setMask(reach);
    setVisible(!reach.isEmpty());
    if (total != m_reserved) {
        m_reserved = total;
        if (m_reservation)
            m_reservation->setHeight(total);
        Q_EMIT reservedHeightChanged(total);
    }
}

bool FloatingPanelHost::event(QEvent* event)
{
    // A panel's size hint changed (its content grew): lay the rows out again.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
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
