/*
 * Draws the small widgets the launch screens share: coloured plain-text labels, a compact action
 * button and a large filled button with a busy spinner. The buttons leave clicks and pressed state
 * to QAbstractButton and paint themselves from that state plus their own fields. Setters that
 * change the look call `update`, and the painting reads the new values on the next pass. The size
 * hints use the same symbol and text measures as the painting.
 */
#include "App/Launch/UI/LaunchWidgets.h"

#include "App/Launch/ProjectBrowserTheme.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <cmath>

namespace oryn {

QString cssColor(const QColor& c)
{
    // Red, green and blue run from 0 to 255 and alpha from 0 to 1: opaque QColor(255, 149, 0)
    // gives "rgba(255, 149, 0, 1.000)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

void setLabelColor(QLabel* label, const QColor& color)
{
    PanelKit::styleLook(label, {.normal = {.text = color, .fill = PanelKit::SheetColour::transparent()}});
}

QLabel* launchLabel(const QString& text, double size, ORYNFontWeight weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without this QLabel guesses the format, and text that looks like markup would be rendered
    // instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(ORYNType::systemFont(size, weight));
    setLabelColor(label, color);
    return label;
}

BrowserActionButton::BrowserActionButton(const QString& text, const QString& symbol, bool primary, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_primary(primary)
{
    setText(text);
    setFont(ORYNType::systemFont(9.5, ORYNFontWeight::semibold));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click does not take the focus from where it was.
    setFocusPolicy(Qt::TabFocus);
}

QSize BrowserActionButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // 12 for the symbol and 4 for the gap; `paintEvent` uses the same sum, so change both
    // together.
    const int symbol = m_symbol.isEmpty() ? 0 : 12 + 4;
    // 16 is the side padding, 8 each. A 40-wide text with a symbol asks for 40 + 16 + 16 = 72. The
    // last 2 in the height are the room `paintEvent` trims off its rectangle.
    return {std::max(19, fm.horizontalAdvance(text()) + symbol + 16), std::max(17, fm.height() + 8) + 2};
}

void BrowserActionButton::paintEvent(QPaintEvent*)
{
    const bool pressed = isDown();
    const ProjectBrowserActionButtonStyle style{m_primary, isEnabled()};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(style.opacity(pressed));
    // The half pixels centre the 1-wide border on whole pixels, and the extra one at the bottom
    // leaves room for the shadow.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    // Filled before the scaling below, so the shadow keeps its size while the button shrinks over
    // it.
    if (style.shadowOpacity(pressed) > 0) {
        QPainterPath shadow;
        shadow.addRoundedRect(r.translated(0, 1), 8, 8);
        p.fillPath(shadow, ZODColor::withOpacity(ZODColor::bgDeep(), style.shadowOpacity(pressed)));
    }
    const double s = style.scale(pressed);
    // Moving the centre to the origin, scaling and moving back keeps the button centred; a bare
    // scale would pull it to the top left.
    p.translate(r.center());
    p.scale(s, s);
    p.translate(-r.center());
    QPainterPath shape;
    shape.addRoundedRect(r, 8, 8);
    p.fillPath(shape, style.backgroundColor(pressed));
    p.setPen(QPen(style.borderColor(pressed), 1));
    p.drawPath(shape);
    const QColor ink = style.labelColor(pressed);
    const QFontMetrics fm(font());
    const int symbolWidth = m_symbol.isEmpty() ? 0 : 12 + 4;
    const double contentWidth = symbolWidth + fm.horizontalAdvance(text());
    // Symbol and text are centred together as one block.
    double x = r.center().x() - contentWidth / 2;
    if (!m_symbol.isEmpty()) {
        OrynSymbols::paint(p, QRectF(x, r.top(), 12, r.height()), m_symbol, 9.5, ink);
        x += symbolWidth;
    }
    p.setFont(font());
    p.setPen(ink);
    p.drawText(QRectF(x, r.top(), contentWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(ZODColor::withOpacity(ProjectBrowserTheme::accent(), 0.9), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), 8, 8);
    }
}

FilledButton::FilledButton(const QString& text, const QColor& fill, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(fill)
{
    setText(text);
    setFont(ORYNType::systemFont(13, ORYNFontWeight::semibold));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(38);
}

void FilledButton::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

void FilledButton::setBusy(bool busy)
{
    // Repeated calls with the same value leave the running spinner undisturbed.
    if (m_busy == busy)
        return;
    m_busy = busy;
    // The timer runs only while busy, so an idle button causes no repaints. Twelve steps of 80 ms
    // make a turn in just under a second.
    if (busy && !m_spinTimer)
        m_spinTimer = startTimer(80);
    if (!busy && m_spinTimer) {
        killTimer(m_spinTimer);
        // 0 stands for no timer, which lets the next busy spell start one.
        m_spinTimer = 0;
    }
    update();
}

void FilledButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_spinTimer) {
        m_spinStep = (m_spinStep + 1) % 12;
        update();
        return;
    }
    // The button's own timers: an animated click (the accessibility bus's Press,
    // a shortcut) is released through them.
    QAbstractButton::timerEvent(event);
}

QSize FilledButton::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 48, std::max(38, fm.height() + 24)};
}

void FilledButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    // A factor of 115 divides the brightness by 1.15 while the button is held down.
    p.fillPath(shape, isDown() ? m_fill.darker(115) : m_fill);
    p.setFont(font());
    const QFontMetrics fm(font());
    // 12 for the spinner and 8 for the gap, so the text moves right while busy and the pair stays
    // centred.
    const int spinner = m_busy ? 12 + 8 : 0;
    const double width = spinner + fm.horizontalAdvance(text());
    double x = rect().center().x() - width / 2;
    if (m_busy) {
        // A small spinner: twelve spokes, the newest brightest.
        const QPointF c(x + 6, rect().center().y() + 0.5);
        for (int i = 0; i < 12; ++i) {
            const double angle = (i * 30.0) * M_PI / 180.0;
            // At step 0 spoke 0 has alpha 0.25 and spoke 11 has 1.0; at step 1 the full one is
            // spoke 0, so the bright end moves round by one spoke a tick. Adding 12 keeps the
            // remainder from going negative.
            const double alpha = 0.25 + 0.75 * (((i - m_spinStep + 12) % 12) / 11.0);
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::ink6(), alpha), 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(std::cos(angle) * 3, std::sin(angle) * 3),
                       c + QPointF(std::cos(angle) * 6, std::sin(angle) * 6));
        }
        x += spinner;
    }
    p.setPen(ZODColor::ink6());
    p.drawText(QRectF(x, 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.6), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
}

} // namespace oryn
