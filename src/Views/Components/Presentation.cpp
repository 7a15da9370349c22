#include "Views/Components/Presentation.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Checked.h"
#include "Views/Components/FittingScrollArea.h"
#include "Views/Components/PinnedPanelFoot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace {
/// The dimmed layer a `SheetHost` puts over its host while its sheet is shown.
const QString kSheetLayerName = QStringLiteral("sheetLayer");

/// The dimmed layer under a sheet. Tab and Shift+Tab go round the sheet's own
/// controls: the sheet is modal, so focus never moves to the window behind it.
class SheetLayer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    bool focusNextPrevChild(bool next) override
    {
        QWidget* start = QApplication::focusWidget();
        if (!start || !isAncestorOf(start))
            start = this;
        for (QWidget* w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w && w != start;
             w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (w != this && isAncestorOf(w) && takesTabFocus(w)) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        // Nothing else inside takes the focus: it stays where it is.
        return true;
    }

private:
    bool takesTabFocus(const QWidget* w) const
    {
        return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisibleTo(this);
    }
};

/// The strip at the bottom of a scrolling sheet that its bar of buttons is held on:
/// it draws what the sheet draws of itself there (its surface and border, none of its
/// controls), so the bar stands on the sheet as it does in its own place.
class SheetFootStrip : public QWidget {
public:
    SheetFootStrip(QWidget* sheet, QWidget* parent)
        : QWidget(parent)
        , m_sheet(sheet)
    {
        setObjectName(QStringLiteral("sheetFootStrip"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_sheet || size().isEmpty())
            return;
        // The strip and the sheet share the scroll area as an ancestor.
        const QRect under(m_sheet->mapFrom(parentWidget(), pos()), size());
        const qreal ratio = devicePixelRatioF();
        QPixmap surface(size() * ratio);
        surface.setDevicePixelRatio(ratio);
        surface.fill(Qt::transparent);
        // Its own fill, style and painting; not the window colour it takes from the
        // dimmed layer, which would dim its rounded corners twice.
        m_sheet->render(&surface, QPoint(), QRegion(under), QWidget::RenderFlags());
        QPainter(this).drawPixmap(0, 0, surface);
    }

private:
    QPointer<QWidget> m_sheet;
};
} // namespace

OverlayAnchor::OverlayAnchor(QWidget* overlay, QWidget* host, Qt::Alignment alignment, QMargins insets)
    : QObject(overlay)
    , m_overlay(overlay)
    , m_host(host)
    , m_alignment(alignment)
    , m_insets(insets)
{
    if (overlay->parentWidget() != host)
        overlay->setParent(host);
    host->installEventFilter(this);
    overlay->installEventFilter(this);
    place();
}

void OverlayAnchor::place()
{
    if (!m_overlay || !m_host)
        return;
    const QRect area = m_host->rect().marginsRemoved(m_insets);
    // Placed at the size it will have: a hint beyond its maximum (a long message
    // before it wraps) would leave it short of its edge.
    QSize s = m_overlay->sizeHint()
                  .boundedTo(area.size())
                  .boundedTo(m_overlay->maximumSize())
                  .expandedTo(m_overlay->minimumSize());
    // Text that wraps at that width needs the height it takes there.
    if (m_overlay->hasHeightForWidth()) {
        const int height = m_overlay->heightForWidth(s.width());
        if (height > 0)
            s.setHeight(std::min(std::max(height, m_overlay->minimumHeight()), std::max(area.height(), 0)));
    }
    int x = area.left();
    if (m_alignment & Qt::AlignRight)
        x = area.right() + 1 - s.width();
    else if (m_alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - s.width()) / 2;
    int y = area.top();
    if (m_alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - s.height();
    else if (m_alignment & Qt::AlignVCenter)
        y = area.top() + (area.height() - s.height()) / 2;
    m_overlay->setGeometry(QRect(QPoint(x, y), s));
    m_overlay->raise();
    // A sheet shown over the host is modal: it stays above the overlay and takes its
    // clicks until it closes.
    for (QWidget* layer : m_host->findChildren<QWidget*>(kSheetLayerName, Qt::FindDirectChildrenOnly))
        if (!layer->isHidden())
            layer->raise();
}

bool OverlayAnchor::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_host && event->type() == QEvent::Resize)
        || (watched == m_overlay && event->type() == QEvent::LayoutRequest))
        place();
    return false;
}

SheetHost::SheetHost(QWidget* host, Binding<bool> isPresented, std::function<QWidget*(QWidget*)> make)
    : QObject(host)
    , m_host(host)
    , m_isPresented(std::move(isPresented))
    , m_make(std::move(make))
{
    host->installEventFilter(this);
    sync();
}

SheetHost::~SheetHost() = default;

QWidget* SheetHost::pinnedFoot() const
{
    return m_foot && m_foot->isPinned() ? m_foot->foot() : nullptr;
}

void SheetHost::build()
{
    m_polished = false;
    m_laidOut = false;
    m_foot.reset();
    m_givenHeights.reset();
    auto* layer = new SheetLayer(m_host);
    layer->setObjectName(kSheetLayerName);
    layer->setAttribute(Qt::WA_StyledBackground);
    layer->setAutoFillBackground(true);
    QPalette pal = layer->palette();
    pal.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, 0.35f));
    layer->setPalette(pal);
    layer->setGeometry(m_host->rect());
    auto* box = new QVBoxLayout(layer);
    m_sheet = m_make(layer);
    auto* scroll = new FittingScrollArea(layer);
    scroll->setWidgetResizable(true);
    // The scroll area would fill the sheet's own background; it keeps its own say.
    const bool fills = m_sheet->autoFillBackground();
    scroll->setWidget(m_sheet);
    m_sheet->setAutoFillBackground(fills);
    m_scroll = scroll;
    box->addWidget(scroll, 0, Qt::AlignCenter);
    auto* strip = new SheetFootStrip(m_sheet, scroll);
    m_footStrip = strip;
    m_foot = std::make_unique<PinnedPanelFoot>(m_sheet, strip, PinnedPanelFoot::Room::kept);
    for (QScrollBar* bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, strip, [this] { placeFoot(); });
    if (QWidget* bar = m_foot->foot())
        bar->installEventFilter(this);
    // The view's own size, which its area sets after seeing its own resize.
    scroll->viewport()->installEventFilter(this);
    layer->installEventFilter(this);
    m_sheet->installEventFilter(this);
    m_layer = layer;
    fit();
}

void SheetHost::fit()
{
    if (!m_layer || !m_sheet || !m_scroll)
        return;
    // Height limits the sheet set since the last fit are its own.
    const int least = m_sheet->minimumHeight();
    const int most = m_sheet->maximumHeight();
    if (!m_givenHeights || least != m_givenHeights->first || most != m_givenHeights->second) {
        m_ownMinHeight = least;
        m_ownMaxHeight = most;
    }
    const QRect room = m_layer->contentsRect().marginsRemoved(m_layer->layout()->contentsMargins());
    QSize whole = m_sheet->sizeHint()
                      .expandedTo(m_sheet->minimumSizeHint())
                      .expandedTo(QSize(m_sheet->minimumWidth(), m_ownMinHeight));
    // A sheet that grows takes the room, as the layer's layout gives it.
    const Qt::Orientations grows = m_sheet->sizePolicy().expandingDirections();
    if (grows & Qt::Horizontal)
        whole.setWidth(std::max(whole.width(), std::min(room.width(), m_sheet->maximumWidth())));
    if (m_sheet->hasHeightForWidth())
        whole.setHeight(std::max(m_sheet->heightForWidth(std::min(whole.width(), room.width())), m_ownMinHeight));
    if (grows & Qt::Vertical)
        whole.setHeight(std::max(whole.height(), std::min(room.height(), m_ownMaxHeight)));
    // Taller than the room, it first gives up its empty space and lets its own lists
    // scroll (a sheet of a fixed height too); only what still does not fit scrolls.
    int height = whole.height();
    if (height > room.height() && m_sheet->layout())
        height = std::clamp(room.height(), std::min(PinnedPanelFoot::leastHeight(m_sheet), height), height);
    const bool fixed = m_ownMinHeight == m_ownMaxHeight;
    const int minHeight = std::min(m_ownMinHeight, height);
    const int maxHeight = fixed ? minHeight : m_ownMaxHeight;
    if (minHeight != least)
        m_sheet->setMinimumHeight(minHeight);
    if (maxHeight != most)
        m_sheet->setMaximumHeight(maxHeight);
    m_givenHeights = std::pair(m_sheet->minimumHeight(), m_sheet->maximumHeight());
    whole.setHeight(height);
    // Held or not, the bar's room stays in the sheet, so the sheet's size is the same.
    if (m_foot) {
        const bool pin = m_foot->canPin() && whole.height() > room.height();
        if (pin != m_foot->isPinned()) {
            m_foot->setPinned(pin);
            if (QLayout* column = m_sheet->layout())
                column->activate();
        }
        if (QWidget* standIn = m_foot->standIn(); standIn && m_foot->foot())
            standIn->setFixedHeight(m_foot->foot()->sizeHint().expandedTo(m_foot->foot()->minimumSize()).height());
    }
    m_scroll->setFixedSize(FittingScrollArea::fitted(whole, room.size(), m_scroll->barExtent()));
    placeFoot();
}

void SheetHost::placeFoot()
{
    if (!m_footStrip || !m_scroll || !m_sheet)
        return;
    QWidget* bar = pinnedFoot();
    QWidget* standIn = m_foot ? m_foot->standIn() : nullptr;
    m_footStrip->setVisible(bar && standIn);
    if (!bar || !standIn)
        return;
    // Where the bar would be with the sheet scrolled to its end: the strip runs from
    // the spacing above the bar's room to the sheet's foot, at the bottom of the view.
    const QRect view = m_scroll->viewport()->geometry();
    const int below = m_sheet->height() - standIn->y();
    const int height = std::clamp(below + m_foot->spacingBefore(), 0, view.height());
    m_footStrip->setGeometry(view.left(), view.bottom() + 1 - height, view.width(), height);
    // Across, it stays over its room (a sheet narrower than the view is centred in it).
    const int x = m_sheet->mapTo(m_scroll, standIn->pos()).x() - view.left();
    bar->setGeometry(x, height - below, standIn->width(), standIn->height());
    m_footStrip->raise();
    m_footStrip->update();
}

void SheetHost::prepare()
{
    if (!m_host || !m_isPresented.get() || isShowing())
        return;
    if (!m_layer) {
        build();
        // Hidden until sync() shows it, even if the host is shown again meanwhile.
        m_layer->hide();
        return;
    }
    if (!m_polished) {
        m_layer->ensurePolished();
        // Each widget keeps the sizes it works out (a wrapped label's take laying its
        // text out several times), so laying the sheet out later only places them.
        const QList<QWidget*> widgets = m_sheet->findChildren<QWidget*>();
        for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
            (*it)->ensurePolished();
            (*it)->minimumSizeHint();
            (*it)->sizeHint();
        }
        m_polished = true;
        return;
    }
    if (m_laidOut)
        return;
    m_layer->layout()->activate();
    m_laidOut = true;
    // Drawn once where nobody sees it: the glyphs its fonts need and its labels' lines
    // at their widths are then ready for its first paint on screen, which shares its
    // turn with the whole window repainted under the dimmed layer.
    if (!m_sheet->size().isEmpty()) {
        const qreal ratio = m_host->devicePixelRatioF();
        QPixmap picture(m_sheet->size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        m_sheet->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

void SheetHost::sync()
{
    const bool want = m_isPresented.get();
    if (want && m_host && !isShowing()) {
        if (!m_layer)
            build();
        m_layer->show();
        m_layer->raise();
        m_sheet->setFocus();
    } else if (!want && m_layer) {
        // A sheet often closes from inside one of its own controls (Return in its
        // name field, its Save button): deleting it there would free the control
        // while its event is still being handled. It leaves the window now and is
        // deleted once control is back in the event loop.
        QWidget* layer = m_layer.data();
        m_foot.reset();
        m_layer.clear();
        m_sheet.clear();
        m_scroll.clear();
        m_footStrip.clear();
        layer->hide();
        layer->setParent(nullptr);
        layer->deleteLater();
    }
}

void SheetHost::dismiss()
{
    m_isPresented.set(false);
    sync();
}

bool SheetHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_layer) {
        m_layer->setGeometry(m_host->rect());
        fit();
    }
    if (watched == m_sheet && event->type() == QEvent::LayoutRequest)
        fit();
    if (m_foot && watched == m_foot->foot() && event->type() == QEvent::LayoutRequest)
        fit();
    if (m_scroll && (watched == m_scroll->viewport() || watched == m_sheet)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeFoot();
    if (watched == m_layer && event->type() == QEvent::ShortcutOverride) {
        // While a sheet is up its controls own the plain keys (Space presses the
        // focused button), not the window's single-key shortcuts behind it.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            key->accept();
            return true;
        }
    }
    if (isShowing() && (watched == m_layer || watched == m_host)) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            dismiss();
            return true;
        }
        if (watched == m_layer && event->type() == QEvent::MouseButtonPress) {
            // A press that a control of the sheet left unhandled reaches the layer
            // too; only one on the dimmed area around the sheet dismisses it.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (m_scroll && m_scroll->geometry().contains(at))
                return true;
            dismiss();
            return true;
        }
    }
    return false;
}

Popover::Popover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(10, 10, 10, 10);
    box->addWidget(content);
}

void Popover::showFor(QWidget* anchor)
{
    adjustSize();
    QPoint pos = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect avail = screen->availableGeometry();
        if (pos.y() + height() > avail.bottom())
            pos = anchor->mapToGlobal(QPoint(0, -height() - 4));
    }
    move(pos);
    show();
}

void Popover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (!m_dismissed) {
        m_dismissed = true;
        if (onDismiss)
            onDismiss();
    }
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SurfaceStyle s;
    s.fill = ZODColor::bgPanel();
    s.cornerRadius = 8;
    s.borderColor = ZODColor::borderSubtle();
    s.borderWidth = 1;
    paintSurface(p, QRectF(rect()).adjusted(2, 2, -2, -2), s);
}

int zIndexOf(const QWidget* widget)
{
    const QVariant v = widget->property("orynZIndex");
    return v.isValid() ? v.toInt() : 0;
}

void restackByZIndex(const QList<QWidget*>& siblings)
{
    QList<QWidget*> order = siblings;
    std::stable_sort(order.begin(), order.end(),
                     [](const QWidget* a, const QWidget* b) { return zIndexOf(a) < zIndexOf(b); });
    for (QWidget* w : order)
        w->raise();
}

SelfDismissingBanner::SelfDismissingBanner(double delaySeconds, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_delayMs(roundedInt64Clamped(delaySeconds * 1000.0))
    , m_scheduler(scheduler)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    hide();
}

SelfDismissingBanner::~SelfDismissingBanner()
{
    if (m_token)
        m_scheduler.cancel(m_token);
}

void SelfDismissingBanner::showMessage(const QString& text, const QColor& tint)
{
    m_text = text;
    m_tint = tint;
    if (m_token)
        m_scheduler.cancel(m_token);
    m_token = scheduleFor(m_scheduler, m_delayMs, this, [this] {
        m_token = 0;
        dismiss();
    });
    updateGeometry();
    show();
    raise();
    update();
}

void SelfDismissingBanner::dismiss()
{
    if (m_token) {
        m_scheduler.cancel(m_token);
        m_token = 0;
    }
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible && onDismissed)
        onDismissed();
}

QSize SelfDismissingBanner::sizeHint() const
{
    const QFontMetrics fm(ORYNType::systemFont(11, ORYNFontWeight::medium));
    return {std::min(420, fm.horizontalAdvance(m_text) + 32), fm.height() + 16};
}

void SelfDismissingBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SurfaceStyle s;
    s.fill = ZODColor::bgPanel();
    s.cornerRadius = 8;
    s.borderColor = ZODColor::withOpacity(m_tint, 0.45);
    s.borderWidth = 1;
    paintSurface(p, QRectF(rect()), s);
    p.setFont(ORYNType::systemFont(11, ORYNFontWeight::medium));
    p.setPen(ZODColor::textPrimary());
    p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(m_text, Qt::ElideRight, width() - 32));
}

} // namespace oryn
