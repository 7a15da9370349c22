#include "Views/Panels/AI/Inspector/AITabButton.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace oryn {

namespace {

/// The colour without its hue, as a disabled control shows it.
QColor grey(const QColor& c, double opacity = 0.5)
{
    if (!c.isValid() || c.alpha() == 0)
        return c;
    const int g = qGray(c.rgb());
    QColor out(g, g, g);
    out.setAlphaF(c.alphaF() * opacity);
    return out;
}

} // namespace

AITabButton::AITabButton(const QString& title, AITabButtonLook look, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(std::move(look))
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, hasHeightForWidth() ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHeightForWidth(hasHeightForWidth());
    setSizePolicy(policy);
}

double AITabButton::titleWidth(double width) const
{
    double w = width - 2 * m_look.hPad;
    if (m_look.dot.isValid())
        w -= 10;
    if (!m_look.symbol.isEmpty())
        w -= m_look.symbolSize + 2 + 6;
    if (!m_look.trailing.isEmpty())
        w -= QFontMetricsF(ORYNType::systemFont(m_look.trailingSize, ORYNFontWeight::semibold))
                 .horizontalAdvance(m_look.trailing)
            + 4;
    return std::max(1.0, w);
}

int AITabButton::heightForWidth(int width) const
{
    const QFontMetricsF fm(ORYNType::systemFont(m_look.textSize, m_look.weight));
    const QRectF text = fm.boundingRect(QRectF(0, 0, titleWidth(width), 1e6), Qt::TextWordWrap, this->text());
    return int(std::ceil(std::max(text.height(), m_look.symbol.isEmpty() ? 0.0 : m_look.symbolSize + 2)))
        + 2 * m_look.vPad;
}

void AITabButton::setLook(AITabButtonLook look)
{
    m_look = std::move(look);
    updateGeometry();
    update();
}

QSize AITabButton::minimumSizeHint() const
{
    return {std::min(sizeHint().width(), 24), sizeHint().height()};
}

QSize AITabButton::sizeHint() const
{
    const QFontMetricsF fm(ORYNType::systemFont(m_look.textSize, m_look.weight));
    const double textW = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    const double symbol = m_look.symbol.isEmpty() ? 0 : m_look.symbolSize + 2;
    double w = 0;
    double h = 0;
    if (m_look.stacked) {
        w = std::max(textW, symbol);
        h = symbol + (text().isEmpty() ? 0 : fm.height() + (symbol > 0 ? 3 : 0));
    } else {
        const QFontMetricsF tm(ORYNType::systemFont(m_look.trailingSize, ORYNFontWeight::semibold));
        w = (m_look.dot.isValid() ? 10 : 0) + (symbol > 0 ? symbol + 6 : 0) + textW
            + (m_look.trailing.isEmpty() ? 0 : tm.horizontalAdvance(m_look.trailing) + 8);
        h = std::max(symbol, fm.height());
    }
    int height = m_look.height > 0 ? m_look.height : int(std::ceil(h)) + 2 * m_look.vPad;
    // A wrapping title asks for the lines it needs at the width it has now.
    if (hasHeightForWidth() && m_look.height == 0)
        height = heightForWidth(width() > 0 ? width() : 256);
    return {int(std::ceil(w)) + 2 * m_look.hPad, height};
}

void AITabButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool on = isEnabled();
    const auto colour = [on](const QColor& c) { return on ? c : grey(c); };
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(face, m_look.radius, m_look.radius);
    QColor fill = colour(m_look.fill);
    if (on && m_hovered && fill.isValid())
        fill = fill.alpha() == 0 ? ZODColor::withOpacity(ZODColor::bgHover(), 0.6) : fill.lighter(118);
    if (on && isDown() && fill.isValid())
        fill = fill.darker(115);
    if (fill.isValid() && fill.alpha() > 0)
        p.fillPath(shape, fill);
    if (m_look.borderWidth > 0 && m_look.border.alpha() > 0) {
        p.setPen(QPen(colour(m_look.border), m_look.borderWidth));
        p.drawPath(shape);
    }

    if (m_look.busy) {
        const QRectF mark(width() - 4 - 8, 4, 8, 8);
        p.setPen(QPen(colour(m_look.symbolColor.isValid() ? m_look.symbolColor : m_look.textColor), 1.2, Qt::SolidLine,
                      Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(mark, 90 * 16, 270 * 16);
    }
    const QRectF inner = QRectF(rect()).adjusted(m_look.hPad, m_look.vPad, -m_look.hPad, -m_look.vPad);
    const QFont font = ORYNType::systemFont(m_look.textSize, m_look.weight);
    const QFontMetricsF fm(font);
    const QColor textColor = colour(m_look.textColor);
    const QColor symbolColor = colour(m_look.symbolColor.isValid() ? m_look.symbolColor : m_look.textColor);
    if (m_look.stacked) {
        double y = inner.top() + (inner.height() - sizeHint().height() + 2 * m_look.vPad) / 2;
        if (!m_look.symbol.isEmpty()) {
            OrynSymbols::paint(p, QRectF(inner.left(), y, inner.width(), m_look.symbolSize + 2), m_look.symbol,
                               m_look.symbolSize, symbolColor);
            y += m_look.symbolSize + 2 + 3;
        }
        p.setFont(font);
        p.setPen(textColor);
        const QString shown = fm.elidedText(text(), Qt::ElideRight, inner.width());
        p.drawText(QRectF(inner.left(), y, inner.width(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, shown);
        return;
    }
    double x = inner.left();
    double right = inner.right();
    if (!m_look.trailing.isEmpty()) {
        const QFont tf = ORYNType::systemFont(m_look.trailingSize, ORYNFontWeight::semibold);
        const double tw = QFontMetricsF(tf).horizontalAdvance(m_look.trailing);
        p.setFont(tf);
        p.setPen(colour(m_look.trailingColor.isValid() ? m_look.trailingColor : m_look.textColor));
        p.drawText(QRectF(right - tw, inner.top(), tw, inner.height()), Qt::AlignRight | Qt::AlignVCenter,
                   m_look.trailing);
        right -= tw + 4;
    }
    const double symbolW = m_look.symbol.isEmpty() ? 0 : m_look.symbolSize + 2;
    const double textW =
        std::min(fm.horizontalAdvance(text()),
                 std::max(0.0, right - x - (symbolW ? symbolW + 6 : 0) - (m_look.dot.isValid() ? 10 : 0)));
    if (m_look.centred) {
        const double content = (m_look.dot.isValid() ? 10 : 0) + (symbolW ? symbolW + 6 : 0) + textW;
        x += std::max(0.0, (right - x - content) / 2);
    }
    if (m_look.dot.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour(m_look.dot));
        p.drawEllipse(QRectF(x, inner.center().y() - 3, 6, 6));
        x += 10;
    }
    if (symbolW > 0) {
        OrynSymbols::paint(p, QRectF(x, inner.top(), symbolW, inner.height()), m_look.symbol, m_look.symbolSize,
                           symbolColor);
        x += symbolW + 6;
    }
    p.setFont(font);
    p.setPen(textColor);
    const QRectF titleRect(x, inner.top(), std::max(0.0, right - x), inner.height());
    if (m_look.wrap)
        p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
    else
        p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(text(), Qt::ElideRight, std::max(0.0, right - x)));
}

void AITabButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    if (hasHeightForWidth() && event->oldSize().width() != event->size().width())
        updateGeometry();
}

void AITabButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void AITabButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace oryn
