/*
 * Draws a rounded button with a text, a symbol or both. The kind picks the font weight and the
 * colours: white on the accent for the primary one, the primary text colour on the control surface
 * otherwise. The size hint and the painting measure with the same font, padding and gap, so both
 * must change together.
 */
#include "Theme/ORYNButtonStyles.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

namespace {
constexpr int kPadX = 16;
constexpr int kPadY = 8;
constexpr double kRadius = 8;
} // namespace

ORYNStyledButton::ORYNStyledButton(Kind kind, const QString& text, QWidget* parent)
    : ORYNStyledButton(kind, text, QString(), parent)
{
}

ORYNStyledButton::ORYNStyledButton(Kind kind, const QString& text, const QString& symbolName, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_symbol(symbolName)
{
    setText(text);
    setFont(ORYNType::uiFont(14, kind == Kind::primary ? ORYNFontWeight::semibold : ORYNFontWeight::medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ORYNStyledButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    // The symbol takes a square as high as the font, plus a 6-pixel gap when text follows.
    if (!m_symbol.isEmpty())
        w += fm.height() + (text().isEmpty() ? 0 : 6);
    // With a font height of 20 and a text 50 wide, a button with a symbol is 50 + 26 + 32 = 108
    // wide and 20 + 16 = 36 high.
    return {w + 2 * kPadX, fm.height() + 2 * kPadY};
}

void ORYNStyledButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(paintOpacity());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(clip, m_kind == Kind::primary ? ZODColor::accent() : ZODColor::surfaceControl());
    const QColor fg = m_kind == Kind::primary ? QColor(Qt::white) : ZODColor::textPrimary();
    const QRect inner = rect().adjusted(kPadX, kPadY, -kPadX, -kPadY);
    p.setFont(font());
    p.setPen(fg);
    if (m_symbol.isEmpty()) {
        p.drawText(inner, Qt::AlignCenter, text());
        return;
    }
    const int glyph = QFontMetrics(font()).height();
    // Includes the gap, so symbol and text are centred as one block: 20 + 56 = 76 in that example.
    const int textWidth = text().isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(text()) + 6;
    const int x = inner.center().x() - (glyph + textWidth) / 2;
    OrynSymbols::paint(p, QRectF(x, inner.center().y() - glyph / 2.0, glyph, glyph), m_symbol, 14, fg);
    if (!text().isEmpty())
        p.drawText(QRect(x + glyph + 6, inner.top(), textWidth, inner.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   text());
}

} // namespace oryn
