/*
 * Draws a compact timecode box and turns clicks into jumps. Values arrive through setValues,
 * m_state decides which timecode and badge to show and whether a jump is being typed, and the line
 * edit covers the painted time while it is. The size hint, the hit areas and the painting all
 * measure the same texts with the same fonts and gaps, so a change to one of these has to be made
 * in the others too. After a change to m_state, refresh has to run to bring the editor, the layout
 * and the picture into line.
 */
#include "Views/Editor/Viewer/ViewerTimecodeDisplay.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Viewer/ViewerPaint.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace oryn {
namespace {

QFont timeFont()
{
    return viewerpaint::font(13, 500, true);
}
QFont badgeFont()
{
    return viewerpaint::font(8, 700, true);
}
QFont speedFont()
{
    return viewerpaint::font(10, 700, true);
}

} // namespace

ViewerTimecodeDisplay::ViewerTimecodeDisplay(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    setToolTip(QStringLiteral("Click to jump to timecode; right-click to toggle Source/Record"));
    m_edit->hide();
    m_edit->setFont(timeFont());
    m_edit->setFixedWidth(100);
    m_edit->setFrame(false);
    PanelKit::styleLook(m_edit,
                        {.normal = {.text = PanelKit::SheetColour::hexArgb(ZODColor::accent()),
                                    .fill = PanelKit::SheetColour::transparent()}});
    m_edit->installEventFilter(this);
    // textEdited fires for typing only, so the setText call in mousePressEvent does not write the
    // draft back into the state.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& t) { m_state.setDraft(t); });
    // Return hands the draft to the state. The handler is called only if commit gives a value and
    // a handler is set, while refresh runs in both cases because commit may have ended the
    // editing.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        const auto jump = m_state.commit();
        if (jump && m_onJump)
            m_onJump(*jump);
        refresh();
    });
}

void ViewerTimecodeDisplay::setValues(const QString& timecode, const std::optional<QString>& sourceTimecode,
                                      std::optional<QString> speedBadge, std::function<void(const QString&)> onJump)
{
    m_timecode = timecode;
    // The comparison needs the old m_source, so it comes before the assignment below. The state
    // hears only of real changes, including a source that appears or goes away.
    if (sourceTimecode != m_source)
        m_state.sourceTimecodeChanged(sourceTimecode);
    m_source = sourceTimecode;
    m_speed = std::move(speedBadge);
    m_onJump = std::move(onJump);
    refresh();
}

// Adds the parts up from left to right: 8 of margin, the badge and a gap of 4, the time, a gap of
// 4 and the speed badge, then 8 again. With a badge of 20, a time of 80 and a speed badge of 24
// that is 8 + 24 + 80 + 28 + 8 = 148. Rounding up keeps a fraction of a pixel from cutting the
// last part.
QSize ViewerTimecodeDisplay::sizeHint() const
{
    double w = 8;
    if (const auto b = m_state.badge(m_source))
        w += viewerpaint::labelBoxSize(*b, badgeFont(), 4, 1).width() + 4;
    w += m_state.editing() ? 100 : QFontMetricsF(timeFont()).horizontalAdvance(m_state.displayed(m_timecode, m_source));
    if (m_speed)
        w += 4 + viewerpaint::labelBoxSize(*m_speed, speedFont(), 4, 1).width();
    return QSize(static_cast<int>(std::ceil(w + 8)), 26);
}

// Empty when the state gives no badge. No click can then hit it, and timeRect starts at the left
// margin.
QRectF ViewerTimecodeDisplay::badgeRect() const
{
    const auto b = m_state.badge(m_source);
    if (!b)
        return {};
    const QSizeF s = viewerpaint::labelBoxSize(*b, badgeFont(), 4, 1);
    return QRectF(QPointF(8, (height() - s.height()) / 2), s);
}

// Starts 4 after the badge, so a badge of 20 at x = 8 puts the time at 32. While editing, the
// width is the line edit's fixed 100, which also moves the speed badge along.
QRectF ViewerTimecodeDisplay::timeRect() const
{
    const QRectF badge = badgeRect();
    const double x = badge.isEmpty() ? 8 : badge.right() + 4;
    const double w =
        m_state.editing() ? 100 : QFontMetricsF(timeFont()).horizontalAdvance(m_state.displayed(m_timecode, m_source));
    return QRectF(x, 4, w, height() - 8);
}

void ViewerTimecodeDisplay::refresh()
{
    m_edit->setVisible(m_state.editing());
    if (m_state.editing())
        m_edit->setGeometry(timeRect().toRect());
    // The width depends on the texts and on editing, so the layout has to ask for the size hint
    // again.
    updateGeometry();
    update();
}

void ViewerTimecodeDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the 1 px outline whole inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_state.showingSourceTC() && m_source ? QPen(ZODColor::withOpacity(ZODColor::accent(), 0.6), 1)
                                                   : Qt::NoPen);
    p.setBrush(ZODColor::bgDeep());
    p.drawRoundedRect(box, 4, 4);
    const bool source = m_state.showingSourceTC() && m_source.has_value();
    if (const auto b = m_state.badge(m_source)) {
        const QColor c = source ? ZODColor::aiGold() : ZODColor::textDisabled();
        viewerpaint::labelBoxAt(p, *b, badgeFont(), badgeRect().topLeft(), c, ZODColor::withOpacity(c, 0.15), 4, 1, 4);
    }
    const QRectF time = timeRect();
    // The line edit stands here while a jump is typed, and its fill is transparent, so painted
    // text would show through.
    if (!m_state.editing()) {
        p.setFont(timeFont());
        p.setPen(source ? ZODColor::withOpacity(ZODColor::aiGold(), 0.9) : ZODColor::textPrimary());
        p.drawText(time, Qt::AlignVCenter | Qt::AlignLeft, m_state.displayed(m_timecode, m_source));
    }
    if (m_speed) {
        const QSizeF s = viewerpaint::labelBoxSize(*m_speed, speedFont(), 4, 1);
        viewerpaint::labelBoxAt(p, *m_speed, speedFont(), QPointF(time.right() + 4, (height() - s.height()) / 2),
                                ZODColor::aiGold(), ZODColor::withOpacity(ZODColor::aiGold(), 0.15), 4, 1, 4);
    }
}

void ViewerTimecodeDisplay::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The badge is tested first and works during editing as well.
    if (badgeRect().contains(e->position())) {
        m_state.toggleSourceRecord();
        refresh();
        return;
    }
    if (!m_state.editing() && timeRect().contains(e->position())) {
        // beginEditing has to come first: it sets up the draft copied into the field, and refresh
        // shows the field only while the state is editing. Selecting everything lets the first key
        // replace the old time.
        m_state.beginEditing(m_timecode);
        m_edit->setText(m_state.draft());
        refresh();
        m_edit->setFocus();
        m_edit->selectAll();
    }
}

void ViewerTimecodeDisplay::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Record Timecode"), this, [this] {
        m_state.showSource(false, m_source);
        refresh();
    });
    QAction* src = menu.addAction(QStringLiteral("Source Timecode"), this, [this] {
        m_state.showSource(true, m_source);
        refresh();
    });
    src->setEnabled(m_source.has_value());
    // exec blocks until the menu closes, so the menu can live on the stack.
    menu.exec(e->globalPos());
}

bool ViewerTimecodeDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape drops the draft without calling the jump handler. Returning true ends the event
        // here, so neither the field nor a parent widget gets to act on the key.
        m_state.cancel();
        refresh();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oryn
