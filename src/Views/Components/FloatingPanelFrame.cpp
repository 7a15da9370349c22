#include "Views/Components/FloatingPanelFrame.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/FittingScrollArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PinnedPanelFoot.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

// The corner button, as the panel kit leaves room for it.
constexpr int kCloseSize = PanelKit::kCloseButtonSize;
constexpr int kCloseInset = PanelKit::kCloseButtonInset;
constexpr int kCloseGap = PanelKit::kCloseButtonGap;
// The corners of the surface under a panel.
constexpr double kSurfaceRadius = 12;

bool isEscape(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A panel that has a close button of its own keeps it, and the frame adds none over it.
bool bringsItsOwnClose(const QWidget* content)
{
    const QList<QAbstractButton*> buttons = content->findChildren<QAbstractButton*>();
    return std::any_of(buttons.cbegin(), buttons.cend(), [](const QAbstractButton* b) {
        const QString name = b->objectName();
        return name.compare(QStringLiteral("close"), Qt::CaseInsensitive) == 0 || name.endsWith(QStringLiteral("Close"))
            || name.compare(QStringLiteral("closeButton")) == 0 || b->toolTip() == QStringLiteral("Close")
            || b->accessibleName() == QStringLiteral("Close");
    });
}

// The innermost layout under `layout` that holds `widget` itself.
QLayout* layoutHolding(QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (QLayout* inner = item->layout())
            if (QLayout* found = layoutHolding(inner, widget))
                return found;
    }
    return nullptr;
}

// The rows a control of the panel's top stands in, innermost first: each
// left-to-right layout holding it or one of its containers, up to `top`.
QList<QBoxLayout*> rowsHolding(QWidget* control, const QWidget* top)
{
    QList<QBoxLayout*> rows;
    for (QWidget* item = control; item && item != top; item = item->parentWidget()) {
        QWidget* parent = item->parentWidget();
        if (!parent || !parent->layout())
            continue;
        if (auto* row = qobject_cast<QBoxLayout*>(layoutHolding(parent->layout(), item));
            row && row->direction() == QBoxLayout::LeftToRight)
            rows.append(row);
    }
    return rows;
}

} // namespace

/// Draws the frame (content included) with the transition's look while it runs, and
/// its shadow with it. An effect can paint beyond its widget's rectangle, which is what
/// lets a sliding panel leave the layout untouched. At rest it is off: it would render
/// the whole panel again on every update of any control in it.
class FloatingPanelEffect final : public QGraphicsEffect {
public:
    explicit FloatingPanelEffect(FloatingPanelFrame* frame)
        : QGraphicsEffect(frame)
        , m_frame(frame)
    {
    }

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        const FloatingPanelLook& look = m_frame->look();
        QRectF room = rect;
        if (look.shadow)
            room = room.marginsAdded(QMarginsF(panelShadowRoom(*look.shadow)));
        if (look.transition.kind == PanelTransition::Kind::moveAndFade) {
            const QPointF away = look.transition.lookAt(0).shift;
            room |= room.translated(away.x() * rect.width(), away.y() * rect.height());
        }
        // A spring overshoots the full size by a fraction of a point.
        return room.adjusted(-2, -2, 2, 2);
    }

protected:
    void draw(QPainter* painter) override
    {
        const PanelTransition::Look look = m_frame->currentLook();
        if (look.opacity <= 0)
            return;
        QPoint origin;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
        if (pixmap.isNull())
            return;
        const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
        painter->save();
        painter->setOpacity(painter->opacity() * look.opacity);
        painter->translate(look.shift.x() * box.width(), look.shift.y() * box.height());
        const QPointF pivot(box.left() + look.anchor.x() * box.width(), box.top() + look.anchor.y() * box.height());
        painter->translate(pivot);
        painter->scale(look.scale, look.scale);
        painter->translate(-pivot);
        if (const auto& shadow = m_frame->look().shadow)
            paintPanelShadow(*painter, box, kSurfaceRadius, *shadow);
        painter->drawPixmap(origin, pixmap);
        painter->restore();
    }

private:
    FloatingPanelFrame* m_frame;
};

/// The shadow of a frame at rest: a sibling stacked just under it that paints the
/// shadow in the margin around it, so the panel's own controls paint straight to the
/// window and an update of one of them costs the shadow nothing. It lets the mouse
/// through and follows the frame's place, size, visibility and drawing order.
class FloatingPanelShadow final : public QWidget {
public:
    FloatingPanelShadow(FloatingPanelFrame* frame, ShadowSpec shadow)
        : QWidget(frame->parentWidget())
        , m_frame(frame)
        , m_shadow(std::move(shadow))
    {
        setObjectName(QStringLiteral("floatingPanelShadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setVisible(false);
    }

    /// Takes the frame's place (with the room around it) and shows when `shown`.
    void follow(bool shown)
    {
        if (parentWidget() != m_frame->parentWidget())
            setParent(m_frame->parentWidget());
        if (!parentWidget())
            return; // a panel in a window of its own draws no shadow outside it
        setGeometry(m_frame->geometry().marginsAdded(panelShadowRoom(m_shadow)));
        stackUnder(m_frame);
        setVisible(shown);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Where the frame's opaque surface lies over the shadow there is nothing to paint.
        const QRect frame = m_frame->geometry().translated(-pos());
        const int r = static_cast<int>(std::ceil(kSurfaceRadius));
        const QRegion hidden = QRegion(frame.adjusted(r, 0, -r, 0)) | QRegion(frame.adjusted(0, r, 0, -r));
        const QRegion seen = event->region() - hidden;
        if (seen.isEmpty())
            return;
        QPainter p(this);
        p.setClipRegion(seen);
        paintPanelShadow(p, QRectF(frame), kSurfaceRadius, m_shadow);
    }

private:
    FloatingPanelFrame* m_frame;
    ShadowSpec m_shadow;
};

FloatingPanelFrame::FloatingPanelFrame(QWidget* content, FloatingPanelLook look, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_look(std::move(look))
    , m_scheduler(scheduler)
    , m_scroll(new FittingScrollArea(this))
    , m_foot(std::make_unique<PinnedPanelFoot>(content, this))
    , m_effect(new FloatingPanelEffect(this))
    , m_cover(new QWidget(this))
{
    m_cover->setObjectName(QStringLiteral("floatingPanelCover"));
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cover->setAttribute(Qt::WA_NoSystemBackground);
    m_cover->setFocusPolicy(Qt::NoFocus);
    // A bar held by the frame goes with the panel it belongs to.
    if (QWidget* foot = m_foot->foot())
        connect(content, &QObject::destroyed, foot, &QObject::deleteLater);
    // The scroll area would fill the panel's own background; it keeps its own say.
    const bool fills = content->autoFillBackground();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(fills);
    content->installEventFilter(this);
    QSizePolicy policy = content->sizePolicy();
    // The look's size is asked for through the size hints, not fixed: on a screen
    // too small for it the frame takes less and its content scrolls.
    if (m_look.width)
        policy.setHorizontalPolicy(QSizePolicy::Fixed);
    if (m_look.height)
        policy.setVerticalPolicy(QSizePolicy::Fixed);
    if (m_look.maxWidth && !m_look.width) {
        setMaximumWidth(std::max(0, *m_look.maxWidth));
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
    }
    if (m_look.fillsArea) {
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        policy.setVerticalPolicy(QSizePolicy::Expanding);
    }
    setSizePolicy(policy);
    // It starts at the look's size; whoever places it may give it less.
    resize(m_look.width ? std::max(0, *m_look.width) : width(), m_look.height ? std::max(0, *m_look.height) : height());
    setProperty("orynZIndex", m_look.zIndex);
    // Clicks on the panel's bare surface give it focus, so Escape reaches it.
    setFocusPolicy(Qt::ClickFocus);
    if (!m_look.fillsArea && !bringsItsOwnClose(content)) {
        auto* close = PanelKit::symbolButton(QStringLiteral("xmark"), 10, ZODColor::textSecondary(), this);
        close->setObjectName(QStringLiteral("floatingPanelClose"));
        close->setToolTip(QStringLiteral("Close"));
        close->setAccessibleName(QStringLiteral("Close panel"));
        close->setFocusPolicy(Qt::NoFocus);
        close->setFixedSize(kCloseSize, kCloseSize);
        connect(close, &QAbstractButton::clicked, this, &FloatingPanelFrame::closeRequested);
        m_close = close;
        // A control of the panel shown, hidden or resized (a status text that came up)
        // may now reach the button's spot.
        for (QWidget* child : content->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    setGraphicsEffect(m_effect);
    m_effect->setEnabled(false);
    setVisible(false);
    placeContent();
}

void FloatingPanelFrame::followShadow()
{
    if (!m_look.shadow)
        return;
    const bool shown = !isHidden() && !m_animating && m_motion.to() > 0;
    if (!m_shadow) {
        if (!shown || !parentWidget())
            return;
        m_shadow = new FloatingPanelShadow(this, *m_look.shadow);
    }
    m_shadow->follow(shown);
}

QSize FloatingPanelFrame::sizeHint() const
{
    // While its bar is held outside it, the panel asks for the size it had whole.
    if (m_foot->isPinned() && m_wholeWhilePinned)
        return *m_wholeWhilePinned;
    QSize hint = m_content ? m_content->sizeHint().expandedTo(m_content->minimumSizeHint()) : QSize(0, 0);
    if (m_look.maxWidth && !m_look.width)
        hint.setWidth(*m_look.maxWidth); // as wide as offered, so ask for all of it
    if (m_look.width)
        hint.setWidth(*m_look.width);
    if (m_look.height)
        hint.setHeight(*m_look.height);
    else if (m_look.width && m_content && m_content->hasHeightForWidth())
        hint.setHeight(m_content->heightForWidth(*m_look.width));
    return hint.expandedTo(QSize(0, 0));
}

QWidget* FloatingPanelFrame::pinnedFoot() const
{
    return m_foot->isPinned() ? m_foot->foot() : nullptr;
}

int FloatingPanelFrame::ownMinimumHeight() const
{
    if (!m_content)
        return 0;
    return m_givenHeights && m_content->minimumHeight() == m_givenHeights->first ? m_ownMinHeight
                                                                                 : m_content->minimumHeight();
}

void FloatingPanelFrame::constrainContent(int foot, int height)
{
    if (!m_content)
        return;
    const int least = m_content->minimumHeight();
    const int most = m_content->maximumHeight();
    // Limits the panel set since are its own.
    if (!m_givenHeights || least != m_givenHeights->first || most != m_givenHeights->second) {
        m_ownMinHeight = least;
        m_ownMaxHeight = most;
    }
    const bool fixed = m_ownMinHeight == m_ownMaxHeight;
    const int maxHeight = m_ownMaxHeight >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::max(0, m_ownMaxHeight - foot);
    int minHeight = std::max(0, m_ownMinHeight - foot);
    if (fixed)
        minHeight = std::min(minHeight, std::max(0, height));
    if (minHeight != least)
        m_content->setMinimumHeight(minHeight);
    if (maxHeight != most)
        m_content->setMaximumHeight(maxHeight);
    m_givenHeights = std::pair(m_content->minimumHeight(), m_content->maximumHeight());
}

QSize FloatingPanelFrame::minimumSizeHint() const
{
    QSize least = m_content ? m_content->minimumSizeHint() + QSize(0, m_foot->height()) : QSize(0, 0);
    if (m_content)
        least = least.expandedTo(QSize(m_content->minimumWidth(), ownMinimumHeight()));
    if (m_look.width)
        least.setWidth(*m_look.width);
    else if (m_look.maxWidth)
        least.setWidth(std::min(least.width(), *m_look.maxWidth));
    if (m_look.height)
        least.setHeight(*m_look.height);
    return least.expandedTo(QSize(0, 0));
}

int FloatingPanelFrame::leastContentHeight(int whole) const
{
    if (!m_content)
        return 0;
    // A panel whose layout can give up height (a list that scrolls itself) shrinks
    // to its least; one of a fixed height gives up its empty space and keeps the
    // rest. One that paints itself without a layout says nothing of its least: it
    // keeps its height. A pinned bar keeps its own.
    const int foot = m_foot->height();
    const QSize leastHint = m_content->minimumSizeHint();
    const bool fixed = ownMinimumHeight() >= m_content->maximumHeight() + foot;
    const bool shrinks = (m_content->sizePolicy().verticalPolicy() & QSizePolicy::ShrinkFlag) && leastHint.isValid()
        && m_content->layout() && !fixed;
    int least = whole - foot;
    if (shrinks)
        least = std::max(leastHint.height(), ownMinimumHeight() - foot);
    else if (m_content->layout())
        least = PinnedPanelFoot::leastHeight(m_content);
    return std::min(least + foot, whole);
}

QSize FloatingPanelFrame::sizeWithin(QSize room) const
{
    const QSize whole = sizeHint().expandedTo(minimumSizeHint()).boundedTo(maximumSize());
    if (whole.height() <= room.height() && whole.width() <= room.width())
        return whole;
    // The bar is only needed where the content cannot shrink to the room.
    const bool scrolls = leastContentHeight(whole.height()) > room.height();
    return FittingScrollArea::fitted(whole, room, scrolls ? m_scroll->barExtent() : 0);
}

void FloatingPanelFrame::placeContent()
{
    // The content fills the frame up to its own limits and is centred inside it. In
    // a frame shorter than the look (a short screen) it shrinks as far as its layout
    // allows and scrolls for the rest, across the room left beside the bar, with
    // the panel's action bar held in sight under it; in one narrower it keeps the
    // look's width and scrolls across.
    const QSize whole = sizeHint().expandedTo(minimumSizeHint());
    const bool pin = m_content && height() < whole.height() && leastContentHeight(whole.height()) > height();
    const bool wasPinned = m_foot->isPinned();
    if (pin && !wasPinned)
        m_wholeWhilePinned = sizeHint();
    m_foot->setPinned(pin);
    if (!m_foot->isPinned())
        m_wholeWhilePinned.reset();
    // The panel's own size may have changed meanwhile: whoever places the frame asks again.
    if (m_foot->isPinned() != wasPinned)
        updateGeometry();
    const int foot = m_foot->height();
    const QRect area(0, 0, width(), std::max(0, height() - foot));
    m_scroll->setGeometry(area);
    if (QWidget* bar = pinnedFoot()) {
        const int own = bar->sizeHint().expandedTo(bar->minimumSize()).height();
        bar->setGeometry(0, height() - own, width(), own);
    }
    if (!m_content)
        return;
    const QSize inner(whole.width(), whole.height() - foot);
    QSize size = area.size();
    if (size.height() < inner.height()) {
        size.setHeight(std::max(size.height(), leastContentHeight(whole.height()) - foot));
        if (size.height() > area.height())
            size.setWidth(width() - m_scroll->barExtent());
    } else if (size.width() < inner.width()) {
        size.setWidth(inner.width());
    }
    constrainContent(foot, size.height());
    size = size.boundedTo(m_content->maximumSize()).expandedTo(m_content->minimumSize());
    m_content->resize(size);
    placeCloseButton();
}

QList<std::pair<QWidget*, QRect>> FloatingPanelFrame::drawnControls() const
{
    QList<std::pair<QWidget*, QRect>> drawn;
    if (!m_content)
        return drawn;
    for (QWidget* child : m_content->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(this) || child->isWindow())
            continue;
        // A control draws all of its rectangle, also one that draws its arrow or
        // icon as a child of its own.
        const bool control = qobject_cast<const QAbstractButton*>(child) || qobject_cast<const QComboBox*>(child)
            || qobject_cast<const QLineEdit*>(child) || qobject_cast<const QAbstractSpinBox*>(child);
        const QList<QWidget*> inner = child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (!control
            && std::any_of(inner.cbegin(), inner.cend(), [this](const QWidget* w) { return w->isVisibleTo(this); }))
            continue;
        QRect box = child->rect();
        // A label stretched across a row draws only its text.
        if (const auto* label = qobject_cast<const QLabel*>(child))
            box = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                      label->sizeHint().boundedTo(box.size()), label->contentsRect());
        drawn.append({child, QRect(child->mapTo(this, box.topLeft()), box.size())});
    }
    return drawn;
}

void FloatingPanelFrame::layOutContentNow()
{
    if (!m_content)
        return;
    // Outside in, even while hidden: where its controls will be is what counts.
    if (QLayout* layout = m_content->layout())
        layout->setGeometry(m_content->rect());
    for (QWidget* child : m_content->findChildren<QWidget*>()) {
        if (QLayout* layout = child->layout(); layout && !child->isWindow())
            layout->setGeometry(child->rect());
    }
}

bool FloatingPanelFrame::makeRoomInTopRow(const QList<std::pair<QWidget*, QRect>>& controls, const QRect& corner)
{
    QList<QBoxLayout*> changed;
    for (const auto& [control, at] : controls) {
        if (!at.intersects(corner))
            continue;
        // The innermost row that can give the room up: one too tight to would squeeze
        // its controls over each other, and the next row out is tried.
        for (QBoxLayout* row : rowsHolding(control, m_content)) {
            const QWidget* host = row->parentWidget();
            const QRect geometry = row->geometry();
            if (changed.contains(row) || !host || !geometry.isValid())
                break;
            // What the row's last control may reach, in the row's own coordinates.
            const int reach = host->mapFrom(this, QPoint(corner.left() - 1, 0)).x();
            const QMargins was = row->contentsMargins();
            const int right = geometry.right() - reach;
            if (right <= was.right())
                continue;
            row->setContentsMargins(was.left(), was.top(), right, was.bottom());
            if (row->minimumSize().width() <= geometry.width()) {
                changed.append(row);
                break;
            }
            row->setContentsMargins(was);
        }
    }
    layOutContentNow();
    return !changed.isEmpty();
}

void FloatingPanelFrame::placeCloseButton()
{
    if (!m_close)
        return;
    layOutContentNow();
    QList<std::pair<QWidget*, QRect>> controls = drawnControls();
    const auto taken = [this, &controls] {
        QList<QRect> rects;
        for (const auto& [control, at] : controls)
            rects.append(at);
        // The bar of a panel that scrolls runs down the right edge.
        if (const QScrollBar* bar = m_scroll->verticalScrollBar(); bar->isVisibleTo(this))
            rects.append(QRect(bar->mapTo(this, QPoint(0, 0)), bar->size()));
        return rects;
    };
    // A spot is free when no control is nearer to it than the gap: a button pressed
    // against a field would read as the field's own.
    const auto clearOf = [](const QRect& at) {
        return at.marginsAdded(QMargins(kCloseGap, kCloseGap, kCloseGap, kCloseGap));
    };
    QList<QRect> rects = taken();
    const auto isFree = [&rects, &clearOf](const QRect& at) {
        const QRect clear = clearOf(at);
        return std::none_of(rects.cbegin(), rects.cend(), [&clear](const QRect& t) { return t.intersects(clear); });
    };
    const QRect corner(width() - kCloseInset - kCloseSize, kCloseInset, kCloseSize, kCloseSize);
    // The button belongs in the corner, right of everything the top row holds, where
    // every window keeps it: a row that runs into the corner ends short of it, as the
    // kit's own panels do with leaveRoomForClose, while it can give the room up.
    if (!isFree(corner) && makeRoomInTopRow(controls, clearOf(corner))) {
        controls = drawnControls();
        rects = taken();
    }
    // Else the nearest spot along the top edge that nothing of the panel uses. A
    // panel whose top is full (a one-row strip, a search field across its head)
    // shows no button rather than one over its controls; Escape still closes it.
    std::optional<QRect> spot;
    for (QRect at = corner; !spot && at.left() >= kCloseInset; at.translate(-2, 0))
        if (isFree(at))
            spot = at;
    m_close->setVisible(spot.has_value());
    if (spot) {
        m_close->move(spot->topLeft());
        m_close->raise();
    }
}

bool FloatingPanelFrame::event(QEvent* event)
{
    // Escape belongs to the panel that has focus, ahead of the window's shortcuts; a
    // control that uses Escape itself (an open list, a key recorder) accepts it first.
    if (event->type() == QEvent::ShortcutOverride && isEscape(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && isEscape(event)) {
        event->accept();
        Q_EMIT closeRequested();
        return true;
    }
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange: followShadow(); break;
    default: break;
    }
    return handled;
}

void FloatingPanelFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cover->setGeometry(rect());
    placeContent();
}

bool FloatingPanelFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    } else if (m_close && !m_closePlacementPending && watched != m_close
               && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ShowToParent
                   || event->type() == QEvent::HideToParent || event->type() == QEvent::Resize)) {
        // After the row's own layout has handled the request.
        m_closePlacementPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_closePlacementPending = false;
                placeCloseButton();
            },
            Qt::QueuedConnection);
    }

    return QWidget::eventFilter(watched, event);
}

FloatingPanelFrame::~FloatingPanelFrame()
{
    // The bar goes back into its panel, which it may be deleted with.
    if (m_content)
        m_foot->setPinned(false);
    if (m_tick)
        m_scheduler.cancel(m_tick);
    delete m_shadow.data();
    // The effect asks this frame for its look while the children go, which is
    // after this frame's own members are gone: it goes first.
    setGraphicsEffect(nullptr);
}

double FloatingPanelFrame::secondsSinceStart() const
{
    return static_cast<double>(m_scheduler.now() - m_startedAt) / 1000.0;
}

double FloatingPanelFrame::progress() const
{
    return m_animating ? m_motion.valueAt(secondsSinceStart()) : m_motion.to();
}

void FloatingPanelFrame::present(bool shown, std::optional<KitAnimation> animation)
{
    const double target = shown ? 1 : 0;
    const bool atTarget = !m_animating && m_motion.to() == target;
    if (atTarget && (shown ? !isHidden() : isHidden()))
        return;
    const double elapsed = secondsSinceStart();
    const double from = m_animating ? m_motion.valueAt(elapsed) : m_motion.to();
    const double speed = m_animating ? m_motion.velocityAt(elapsed) : 0.0;
    if (shown)
        setVisible(true);
    if (!animation || atTarget) {
        m_motion = KitMotion::atRest(target);
        settle();
        return;
    }
    m_motion = KitMotion(from, target, speed, *animation);
    m_startedAt = m_scheduler.now();
    m_animating = true;
    m_effect->setEnabled(true);
    redrawWhole();
    followShadow(); // the effect draws it while the panel moves
    scheduleTick();
}

void FloatingPanelFrame::scheduleTick()
{
    if (m_tick)
        m_scheduler.cancel(m_tick);
    m_tick = scheduleFor(m_scheduler, kFrameIntervalMs, this, [this] {
        m_tick = 0;
        tick();
    });
}

void FloatingPanelFrame::tick()
{
    if (!m_animating)
        return;
    if (secondsSinceStart() >= m_motion.settleTime()) {
        settle();
        return;
    }
    redrawWhole();
    scheduleTick();
}

void FloatingPanelFrame::redrawWhole()
{
    // Qt repaints a widget it was asked to update only where none of its opaque
    // descendants lie (they are taken to hold their pixels still), also one drawn
    // through an effect. A panel whose own background is opaque would then keep on
    // the screen the first frame its transition drew, nearly transparent or not there
    // at all, and the frame at rest too, while every picture of it is whole. An update
    // of a see-through widget with nothing in it or above it is recomposed from the
    // window down, through the effect while it runs, everything under it included.
    const QObjectList& children = this->children();
    const auto last =
        std::find_if(children.crbegin(), children.crend(), [](const QObject* child) { return child->isWidgetType(); });
    if (last != children.crend() && *last != m_cover)
        m_cover->raise();
    m_cover->update();
    // What the effect draws beyond the frame's rectangle: its shadow, the way it slides.
    m_effect->update();
}

void FloatingPanelFrame::settle()
{
    if (m_tick) {
        m_scheduler.cancel(m_tick);
        m_tick = 0;
    }
    m_animating = false;
    m_motion = KitMotion::atRest(m_motion.to());
    m_effect->setEnabled(false);
    followShadow();
    redrawWhole();
    if (m_motion.to() <= 0 && !isHidden()) {
        setVisible(false);
        // Last: the owner may delete the frame from here.
        Q_EMIT removed();
    }
}

void FloatingPanelFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_look.fillsArea) {
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgDeep(), 0.35));
        return;
    }
    // Opaque under the content, whatever the content paints (or leaves unpainted):
    // the surface PanelKit::panelColumn gives a panel, its corners rounded so that a
    // panel with rounded corners of its own (a HUD) shows no square ones behind them.
    // A panel that fills its own square background keeps square corners where it
    // leaves room too (beside its scroll bar, under its pinned bar), so its four
    // corners match.
    QColor surface = ZODColor::bgDeep();
    surface.setAlpha(255);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(surface);
    if (m_content && m_content->autoFillBackground())
        p.drawRect(rect());
    else
        p.drawRoundedRect(QRectF(rect()), kSurfaceRadius, kSurfaceRadius);
}

} // namespace oryn
