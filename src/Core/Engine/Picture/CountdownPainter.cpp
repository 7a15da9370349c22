#include "Core/Engine/Picture/CountdownPainter.h"

#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Timecode.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::CountdownPainter {

namespace {

// Segments a…g of each digit: top, top right, bottom right, bottom, bottom left,
// top left, middle.
constexpr std::array<quint8, 10> kSegments{0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

void drawDigit(QPainter& p, const QRectF& cell, int digit)
{
    const double w = cell.width(), h = cell.height();
    const double t = std::max(1.0, w * 0.16); // stroke thickness
    const double x0 = cell.left(), y0 = cell.top();
    const QRectF seg[7] = {
        {x0 + t * 0.5, y0, w - t, t}, // a
        {x0 + w - t, y0 + t * 0.5, t, h / 2 - t * 0.5}, // b
        {x0 + w - t, y0 + h / 2, t, h / 2 - t * 0.5}, // c
        {x0 + t * 0.5, y0 + h - t, w - t, t}, // d
        {x0, y0 + h / 2, t, h / 2 - t * 0.5}, // e
        {x0, y0 + t * 0.5, t, h / 2 - t * 0.5}, // f
        {x0 + t * 0.5, y0 + h / 2 - t / 2, w - t, t}, // g
    };
    const quint8 bits = kSegments[size_t(std::clamp(digit, 0, 9))];
    for (int i = 0; i < 7; ++i)
        if (bits & (1 << i))
            p.fillRect(seg[i], p.brush());
}

} // namespace

void drawDigits(QPainter& painter, const QRectF& box, const QString& text)
{
    if (text.isEmpty() || box.isEmpty())
        return;
    // Digits are 1 wide and 2 high, with 0.3 between; a colon takes 0.4.
    double units = 0;
    for (const QChar c : text)
        units += c == u':' ? 0.7 : 1.3;
    units -= 0.3;
    const double digitH = std::min(box.height(), box.width() / units * 2.0);
    const double unit = digitH / 2.0;
    double x = box.center().x() - units * unit / 2.0;
    const double y = box.center().y() - digitH / 2.0;
    painter.setPen(Qt::NoPen);
    for (const QChar c : text) {
        if (c == u':') {
            const double d = unit * 0.25;
            painter.fillRect(QRectF(x + unit * 0.1, y + digitH * 0.3, d, d), painter.brush());
            painter.fillRect(QRectF(x + unit * 0.1, y + digitH * 0.65, d, d), painter.brush());
            x += unit * 0.7;
            continue;
        }
        if (c.isDigit())
            drawDigit(painter, QRectF(x, y, unit, digitH), c.digitValue());
        x += unit * 1.3;
    }
}

QImage leader(QSize size, CountdownLeaderSettings::LeaderStyle style, double seconds, qint64 frame, double frameRate)
{
    using Style = CountdownLeaderSettings::LeaderStyle;
    const double fps = std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 30.0;
    const double total = std::isfinite(seconds) ? std::clamp(seconds, 1.0, 3600.0) : 10.0;
    const double at = std::clamp(double(std::max<qint64>(0, frame)) / fps, 0.0, total);
    const int left = std::max(1, int(std::ceil(total - at - 1e-9)));
    const double sweep = at - std::floor(at); // 0 … 1 through each second
    QImage image(size, WorkingFrame::kFormat);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    const double r = std::min(size.width(), size.height()) * 0.42;
    const QPointF c = whole.center();
    const QString number = QString::number(left);
    switch (style) {
    case Style::classic: {
        p.fillRect(whole, QColor(120, 120, 120));
        // The sweep: the part of the circle this second has passed, darker.
        QPainterPath wedge;
        wedge.moveTo(c);
        wedge.arcTo(QRectF(c.x() - r * 1.6, c.y() - r * 1.6, r * 3.2, r * 3.2), 90.0, -360.0 * sweep);
        wedge.closeSubpath();
        p.fillPath(wedge, QColor(70, 70, 70));
        p.setPen(QPen(QColor(235, 235, 235), std::max(1.0, r * 0.03)));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(0, c.y()), QPointF(whole.right(), c.y()));
        p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), whole.bottom()));
        p.drawEllipse(c, r, r);
        p.drawEllipse(c, r * 0.82, r * 0.82);
        p.setBrush(QColor(250, 250, 250));
        drawDigits(p, QRectF(c.x() - r * 0.5, c.y() - r * 0.55, r, r * 1.1), number);
        break;
    }
    case Style::minimal: {
        p.fillRect(whole, QColor(12, 12, 14));
        p.setPen(QPen(QColor(90, 90, 96), std::max(1.0, r * 0.02)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.9, r * 0.9);
        p.setPen(QPen(QColor(240, 240, 240), std::max(1.0, r * 0.04), Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(c.x() - r * 0.9, c.y() - r * 0.9, r * 1.8, r * 1.8), 90 * 16, int(-360.0 * 16 * sweep));
        p.setBrush(QColor(240, 240, 240));
        drawDigits(p, QRectF(c.x() - r * 0.35, c.y() - r * 0.4, r * 0.7, r * 0.8), number);
        break;
    }
    case Style::digital: {
        p.fillRect(whole, QColor(4, 10, 6));
        p.setBrush(QColor(60, 230, 120));
        const qint64 framesLeft = std::max<qint64>(0, qint64(std::llround((total - at) * fps)));
        drawDigits(p, QRectF(whole.width() * 0.1, c.y() - r * 0.3, whole.width() * 0.8, r * 0.6),
                   Timecode::readout(framesLeft, fps));
        // A bar that empties as the leader runs out.
        const double barW = whole.width() * 0.8 * (1.0 - at / total);
        p.fillRect(QRectF(whole.width() * 0.1, c.y() + r * 0.5, barW, std::max(2.0, r * 0.05)), p.brush());
        break;
    }
    }
    return image;
}

QImage slate(QSize size, const QString& project, const QString& clip, const QString& date, qint64 frame,
             double frameRate)
{
    QImage image(size, WorkingFrame::kFormat);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    p.fillRect(whole, QColor(16, 16, 18));
    const double h = whole.height(), w = whole.width();
    const double margin = h * 0.06;
    // Clapper stripes along the top.
    const double stripeH = h * 0.1;
    for (int i = 0; i * stripeH * 0.8 < w; ++i) {
        QPainterPath s;
        const double x = i * stripeH * 1.6;
        s.moveTo(x, 0);
        s.lineTo(x + stripeH * 0.8, 0);
        s.lineTo(x + stripeH * 1.6, stripeH);
        s.lineTo(x + stripeH * 0.8, stripeH);
        s.closeSubpath();
        p.fillPath(s, QColor(235, 235, 235));
    }
    p.setPen(QPen(QColor(200, 200, 200), std::max(1.0, h * 0.004)));
    const QRectF board(margin, stripeH + margin, w - 2 * margin, h - stripeH - 2 * margin);
    p.drawRect(board);
    const double rowH = board.height() / 4.0;
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(board.left(), board.top() + rowH * i), QPointF(board.right(), board.top() + rowH * i));
    // Fonts need a GUI application (the editor has one; a console run does not).
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont font;
        font.setPixelSize(std::max(6, int(rowH * 0.38)));
        p.setFont(font);
        p.setPen(QColor(235, 235, 235));
        const std::pair<const char*, QString> rows[] = {{"PROJECT", project}, {"CLIP", clip}, {"DATE", date}};
        for (int i = 0; i < 3; ++i) {
            const QRectF row(board.left() + margin * 0.5, board.top() + rowH * i, board.width() - margin, rowH);
            const QString value =
                p.fontMetrics().elidedText(rows[i].second.left(500), Qt::ElideRight, int(row.width() * 0.7));
            p.drawText(row, Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(rows[i].first));
            p.drawText(row, Qt::AlignVCenter | Qt::AlignRight, value);
        }
    }
    p.setBrush(QColor(250, 250, 250));
    const QRectF tcRow(board.left(), board.top() + rowH * 3, board.width(), rowH);
    drawDigits(p, tcRow.adjusted(rowH * 0.4, rowH * 0.2, -rowH * 0.4, -rowH * 0.2),
               Timecode::readout(frame, frameRate));
    return image;
}

} // namespace oryn::CountdownPainter
