/*
 * Paints a fixed-height strip with three key caps and their labels, kept to the right edge. It
 * holds no state: fonts, widths and positions are worked out afresh at each paint, first by
 * measuring all entries and then by drawing them from left to right.
 */
#include "Views/Editor/Browser/BrowserTransportLegend.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QPainter>

namespace oryn {

BrowserTransportLegend::BrowserTransportLegend(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(22);
}

void BrowserTransportLegend::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ZODColor::bgDeep());
    const QFont keyFont = ORYNType::systemFont(8, ORYNFontWeight::semibold, true);
    const QFont labelFont = ORYNType::systemFont(8);
    const QFontMetricsF lm(labelFont);
    const std::pair<const char*, const char*> entries[] = {{"J", "Rev"}, {"K", "Stop"}, {"L", "Play"}};
    double width = 0;
    // Each entry takes a 14-point cap, a 4-point gap and its label; this sum must match the steps
    // of x below, or the right margin shifts.
    for (const auto& [key, label] : entries)
        width += 14 + 4 + lm.horizontalAdvance(QString::fromUtf8(label));
    width += 12 * 2;
    // In a row narrower than the entries plus the margin x is negative, and the left end is cut
    // off.
    double x = this->width() - 8 - width;
    const double midY = height() / 2.0;
    for (const auto& [key, label] : entries) {
        const QRectF cap(x, midY - 7, 14, 14);
        p.setPen(QPen(QColor::fromRgbF(0.28f, 0.28f, 0.28f), 0.5));
        p.setBrush(QColor::fromRgbF(0.18f, 0.18f, 0.18f));
        p.drawRoundedRect(cap.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
        p.setFont(keyFont);
        p.setPen(QColor::fromRgbF(0.6f, 0.6f, 0.6f));
        p.drawText(cap, Qt::AlignCenter, QString::fromUtf8(key));
        x += 14 + 4;
        const QString text = QString::fromUtf8(label);
        p.setFont(labelFont);
        p.setPen(QColor::fromRgbF(0.35f, 0.35f, 0.35f));
        p.drawText(QRectF(x, 0, lm.horizontalAdvance(text) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += lm.horizontalAdvance(text) + 12;
    }
}

} // namespace oryn
