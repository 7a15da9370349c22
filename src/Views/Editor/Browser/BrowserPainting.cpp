/*
 * Paints placeholder waveforms and text pills for the browser. The waveforms take their bar
 * heights from a hash of the name, so a name gives the same picture at each paint without any
 * audio being read. Both pill() forms end in KeptText, which holds a laid-out line and its
 * measured size; set() has to run before size() or the draw calls mean anything. The helpers
 * change the painter's pen, brush or font and do not restore them.
 */
#include "Views/Editor/Browser/BrowserPainting.h"

#include "Core/Style/ZODColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn::BrowserPainting {

qint64 nameHash(const QString& name)
{
    // FNV-1a over the UTF-16 units: stable for the run, as the placeholders need.
    quint64 h = 1469598103934665603ull;
    for (QChar c : name) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    // Dropping the lowest bit makes the value fit a qint64 without going negative, so the callers'
    // `% 997` gives 0 to 996.
    return qint64(h >> 1);
}

void tileWaveform(QPainter& p, const QRectF& area, const QString& name)
{
    const double W = area.width(), H = area.height();
    const qint64 k = nameHash(name) % 997;
    // 40 bars and the 39 gaps between them make 79 equal slots. In an area 158 wide a slot is 2,
    // the pen 1.7, and the bars stand at 0, 4, 8 and so on up to 156.
    QPen pen(ZODColor::withOpacity(ZODColor::roleMusic(), 0.65 * ZODColor::roleMusic().alphaF()), (W / 79) * 0.85);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    for (int i = 0; i < 40; ++i) {
        const double v = double((i * k) % 31) + 1.4;
        // The sine's size is scaled to between 10% and 85% of the half height, so no bar vanishes
        // or touches the edge.
        const double a = (H / 2) * (std::abs(std::sin(v)) * 0.75 + 0.1);
        const double x = area.left() + 2 * i * (W / 79);
        p.drawLine(QPointF(x, area.top() + H / 2 - a), QPointF(x, area.top() + H / 2 + a));
    }
}

void rowWaveform(QPainter& p, const QRectF& area, const QString& name)
{
    const double W = area.width(), H = area.height();
    const qint64 s = (nameHash(name) % 997) % 31;
    // The same slot scheme as the tile's: 14 bars and 13 gaps make 27.
    QPen pen(ZODColor::withOpacity(ZODColor::roleMusic(), 0.7 * ZODColor::roleMusic().alphaF()), (W / 27) * 0.85);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    for (int i = 0; i < 14; ++i) {
        const double v = double(s * i + 1);
        const double a = (H / 2) * (std::abs(std::sin(v)) * 0.65 + 0.15);
        const double x = area.left() + 2 * i * (W / 27);
        p.drawLine(QPointF(x, area.top() + H / 2 - a), QPointF(x, area.top() + H / 2 + a));
    }
}

double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

QRectF pill(QPainter& p, QPointF origin, const QString& text, const QFont& font, const QColor& fg, const QColor& bg,
            double hMargin, double vMargin, double radius)
{
    // The temporary lives until the full expression ends, so the reference set() returns stays
    // valid during the call. The text is laid out anew each time; a caller that paints often
    // should keep a KeptText.
    return pill(p, origin, KeptText().set(text, font), fg, bg, hMargin, vMargin, radius);
}

KeptText& KeptText::set(const QString& text, const QFont& font)
{
    // m_set tells a fresh object from one that holds an empty text in the default font, which
    // would otherwise compare equal and skip the layout.
    if (m_set && text == m_text && font == m_font)
        return *this;
    m_set = true;
    m_text = text;
    m_font = font;
    m_laid = QStaticText(text);
    // Names come from files: never read as markup.
    m_laid.setTextFormat(Qt::PlainText);
    // Prepared for an unscaled painter and this font; draw() sets the same font so that the layout
    // can be reused.
    m_laid.prepare(QTransform(), font);
    const QFontMetricsF fm(font);
    m_size = QSizeF(fm.horizontalAdvance(text), fm.height());
    return *this;
}

void KeptText::draw(QPainter& p, QPointF topLeft) const
{
    if (m_text.isEmpty())
        return;
    p.setFont(m_font);
    p.drawStaticText(topLeft, m_laid);
}

void KeptText::drawCentred(QPainter& p, const QRectF& rect) const
{
    // Text larger than the rectangle gives a negative offset and spills out evenly: 120 wide in
    // 100 starts 10 before the left edge.
    draw(
        p,
        QPointF(rect.left() + (rect.width() - m_size.width()) / 2, rect.top() + (rect.height() - m_size.height()) / 2));
}

QRectF pill(QPainter& p, QPointF origin, const KeptText& text, const QColor& fg, const QColor& bg, double hMargin,
            double vMargin, double radius)
{
    const QRectF r(origin, QSizeF(text.size().width() + 2 * hMargin, text.size().height() + 2 * vMargin));
    // Half the height gives round ends: text 12 high with a vMargin of 2 makes a pill 16 high with
    // radius 8.
    const double rad = radius < 0 ? r.height() / 2 : radius;
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, rad, rad);
    p.setPen(fg);
    text.drawCentred(p, r);
    return r;
}

} // namespace oryn::BrowserPainting
