#include "Theme/OrynMarkView.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

OrynMarkView::OrynMarkView(QWidget* parent)
    : QWidget(parent)
{
}

void OrynMarkView::paintMark(QPainter& p, QSizeF size)
{
    const double u = std::min(size.width(), size.height()) / 176.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QPainterPath triangle;
    triangle.moveTo(24 * u, 20 * u);
    triangle.lineTo(24 * u, 148 * u);
    triangle.lineTo(116 * u, 84 * u);
    triangle.closeSubpath();
    triangle.setFillRule(Qt::WindingFill);
    p.fillPath(triangle, ZODColor::withOpacity(ZODColor::textPrimary(), 0.92));

    auto gradientTo = [&](QPointF end) {
        QLinearGradient g(QPointF(0, 0), end);
        g.setColorAt(0, QColor(0xB0, 0x7A, 0xD8));
        g.setColorAt(1, QColor(0xDF, 0x85, 0xA7));
        return g;
    };
    p.setBrush(gradientTo(QPointF(83 * u, 156 * u)));
    p.drawRoundedRect(QRectF(76 * u, 12 * u, 7 * u, 144 * u), 4.5 * u, 4.5 * u);
    p.setBrush(gradientTo(QPointF(90 * u, 19 * u)));
    p.drawRoundedRect(QRectF(66 * u, 12 * u, 24 * u, 7 * u), 4 * u, 4 * u);
    p.restore();
}

void OrynMarkView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintMark(p, QSizeF(size()));
}

} // namespace oryn
