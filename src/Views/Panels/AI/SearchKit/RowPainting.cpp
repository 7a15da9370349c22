/*
 * Draws the pieces that painted rows are made of, straight onto the caller's painter. The text,
 * badge and ring helpers leave their font and pen set on it, so callers set their own before
 * drawing more.
 */
#include "Views/Panels/AI/SearchKit/RowPainting.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace oryn::RowPainting {

void fillRounded(QPainter& painter, const QRectF& rect, const QColor& color, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

// QTextLayout finds the line breaks first, then each line is drawn at the font's height. Newlines
// become spaces so the text flows as one paragraph. If text remains at the last permitted line,
// that line is replaced by everything from its start onwards, elided to the width. Zero lines draw
// nothing and return 0.
double textLines(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                 int lines, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(font);
    QString shown = text;
    shown.replace(u'\n', u' ');
    QTextLayout layout(shown, font);
    layout.beginLayout();
    QList<QString> texts;
    while (texts.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        texts.append(shown.mid(line.textStart(), line.textLength()));
        if (texts.size() == lines && line.textStart() + line.textLength() < shown.size())
            texts.last() = metrics.elidedText(shown.mid(line.textStart()), Qt::ElideRight, rect.width());
    }
    layout.endLayout();
    painter.setFont(font);
    painter.setPen(color);
    double y = rect.top();
    for (const QString& t : std::as_const(texts)) {
        painter.drawText(QRectF(rect.left(), y, rect.width(), metrics.height()), int(alignment | Qt::AlignVCenter),
                         t.trimmed());
        y += metrics.height();
    }
    return y - rect.top();
}

double width(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

QRectF badge(QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font, const QColor& color)
{
    const QFontMetricsF metrics(font);
    // Adds 4 px on each side and 1 px above and below; paintRow() counts on the same 8 px when it
    // reserves room.
    const QRectF rect(topLeft, QSizeF(metrics.horizontalAdvance(text) + 8, metrics.height() + 2));
    fillRounded(painter, rect, ZODColor::withOpacity(color, 0.12), 4);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
    return rect;
}

void ring(QPainter& painter, const QRectF& rect, double score, const QColor& color)
{
    // Half of the 3 px pen, so the stroke stays inside the rectangle.
    const QRectF circle = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ZODColor::bgLift(), 3));
    painter.drawEllipse(circle);
    // NaN and infinity count as 0, and the rest is held to 0 to 1, so 1.7 draws a full ring
    // reading 100.
    const double fraction = std::clamp(std::isfinite(score) ? score : 0.0, 0.0, 1.0);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, with negative spans running clockwise: 0.25
    // gives -1440, a quarter turn from the top.
    painter.drawArc(circle, 90 * 16, -int(std::lround(fraction * 360 * 16)));
    painter.setFont(ORYNType::systemFont(8, ORYNFontWeight::bold));
    painter.drawText(rect, Qt::AlignCenter, QString::asprintf("%.0f", fraction * 100));
}

} // namespace oryn::RowPainting
