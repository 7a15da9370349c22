/*
 * Paints one measured frame as a waveform, vectorscope, histogram or parade. setScope() stores the
 * measurement with the view settings and asks for a repaint; paintEvent() then draws from that
 * stored state alone. The overlay means level lines in three of the scopes and colour targets in
 * the vectorscope. Gain scales the heights or widths of histogram and parade, but only the opacity
 * of waveform and vectorscope.
 */
#include "Views/Panels/Video/VideoScopes/VideoScopeCanvas.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

void ireLines(QPainter& p, const QRectF& area)
{
    QFont font = p.font();
    font.setPixelSize(8);
    p.setFont(font);
    for (const int level : {0, 25, 50, 75, 100}) {
        // Level 100 lies on the top edge and 0 on the bottom: in an area 200 high, level 75 is 50
        // below the top.
        const double y = area.top() + area.height() * (1.0 - level / 100.0);
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 31 / 255.0), 0.5));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
        // The top label goes under its line, where the canvas still shows it.
        const double labelTop = level == 100 ? y + 2 : y - 12;
        p.drawText(QRectF(area.left() + 2, labelTop, 24, 10), Qt::AlignLeft | Qt::AlignVCenter, QString::number(level));
    }
}

// Fills the area under the bins' curve. The path starts and ends on the bottom edge, and the first
// and last bins lie on the left and right edges. Gain is applied before the clamp: at gain 2, a
// bin of 0.3 reaches 0.6 of the height and one of 0.7 stops at the full height.
void levels(QPainter& p, const QRectF& area, const QList<double>& bins, const QColor& colour, double gain)
{
    if (bins.isEmpty())
        return;
    QPainterPath path;
    path.moveTo(area.left(), area.bottom());
    for (qsizetype i = 0; i < bins.size(); ++i) {
        const double x = area.left() + area.width() * double(i) / double(bins.size() - 1);
        path.lineTo(x, area.bottom() - area.height() * std::clamp(bins[i] * gain, 0.0, 1.0));
    }
    path.lineTo(area.right(), area.bottom());
    path.closeSubpath();
    p.fillPath(path, ZODColor::withOpacity(colour, 0.55));
}

// A parade column: the channel's levels up the height, their counts across.
void column(QPainter& p, const QRectF& area, const QList<double>& bins, const QColor& colour, double gain)
{
    const qsizetype n = bins.size();
    for (qsizetype i = 0; i < n; ++i) {
        const double v = std::clamp(bins[i] * gain, 0.0, 1.0);
        if (v <= 0)
            continue;
        // Bin 0 lies on the bottom edge and the last bin on the top. The floor of 1 avoids
        // dividing by zero for a single bin, which then lies at the bottom.
        const double y = area.bottom() - area.height() * double(i) / double(std::max<qsizetype>(1, n - 1));
        // The bar grows both ways from the centre: v = 0.5 in a column 100 wide gives half = 25, a
        // bar 50 wide.
        const double half = area.width() * 0.5 * v;
        p.fillRect(QRectF(area.center().x() - half, y - 0.5, 2 * half, 1.0), ZODColor::withOpacity(colour, 0.7));
    }
}

} // namespace

VideoScopeCanvas::VideoScopeCanvas(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(160);
}

void VideoScopeCanvas::setScope(const std::optional<ScopePixelData>& measured, ColorScopeType type, double gain,
                                bool overlay)
{
    m_data = measured;
    m_type = type;
    m_gain = gain;
    m_overlay = overlay;
    update();
}

void VideoScopeCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::black());
    // Without a measurement the canvas stays plain black.
    if (!m_data)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 6, -4, -6);
    const ScopePixelData& d = *m_data;
    switch (m_type) {
    case ColorScopeType::waveform: {
        if (m_overlay)
            ireLines(p, area);
        const qsizetype columns = d.waveformRows.size();
        // Gain brightens the trace and leaves its position alone, so heights still read as
        // measured luma. Gain 1 gives opacity 0.35, and from about 2.9 it stays at 1.
        const QColor trace = ZODColor::withOpacity(ZODColor::green(), std::min(1.0, 0.35 * m_gain));
        for (qsizetype c = 0; c < columns; ++c) {
            // The half step centres each column in its share of the width: 4 columns over 200 lie
            // at 25, 75, 125 and 175. With no columns the loop never runs, so nothing is divided
            // by zero.
            const double x = area.left() + area.width() * (double(c) + 0.5) / double(columns);
            for (const double luma : d.waveformRows[c])
                p.fillRect(QRectF(x - 0.75, area.bottom() - area.height() * std::clamp(luma, 0.0, 1.0) - 0.5, 1.5, 1.0),
                           trace);
        }
        break;
    }
    case ColorScopeType::vectorscope: {
        // A chroma of 0.5 along either axis lands on the circle. An area of 300 by 200 gives a
        // radius of 90.
        const double radius = std::min(area.width(), area.height()) / 2.0 * 0.9;
        const QPointF centre = area.center();
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 20 / 255.0), 0.5));
        p.drawEllipse(centre, radius, radius);
        p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
        p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
        if (m_overlay) {
            // The 75 % colour bars' chroma (BT.709), where a well-set picture's colours point.
            const struct {
                const char* label;
                double r, g, b;
                QColor colour;
            } targets[] = {{"R", 0.75, 0, 0, Qt::red},   {"Yl", 0.75, 0.75, 0, Qt::yellow},
                           {"G", 0, 0.75, 0, Qt::green}, {"Cy", 0, 0.75, 0.75, Qt::cyan},
                           {"B", 0, 0, 0.75, Qt::blue},  {"Mg", 0.75, 0, 0.75, QColor(191, 90, 242)}};
            QFont font = p.font();
            font.setPixelSize(8);
            p.setFont(font);
            for (const auto& t : targets) {
                const double y = 0.2126 * t.r + 0.7152 * t.g + 0.0722 * t.b;
                // The divisors are 2 × (1 − 0.0722) and 2 × (1 − 0.2126), which bring both
                // differences into −0.5 to 0.5. Red has y = 0.159, cb = −0.086 and cr = 0.375, so
                // at radius 90 it lies about 15 left of the centre and 67.5 above it; cr is
                // subtracted because Qt's y grows downwards.
                const double cb = (t.b - y) / 1.8556;
                const double cr = (t.r - y) / 1.5748;
                const QPointF at(centre.x() + cb / 0.5 * radius, centre.y() - cr / 0.5 * radius);
                p.setPen(Qt::NoPen);
                p.setBrush(ZODColor::withOpacity(t.colour, 0.4));
                p.drawEllipse(at, 3, 3);
                p.setPen(ZODColor::withOpacity(t.colour, 0.6));
                p.drawText(QRectF(at.x() - 10, at.y() - 16, 20, 10), Qt::AlignCenter, QString::fromLatin1(t.label));
            }
        }
        // The pen still holds the colour of the cross or of the last label, so it is cleared to
        // draw the dots without an outline. They use the same scale as the targets and can be
        // compared with them directly.
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::green(), std::min(1.0, 0.45 * m_gain)));
        for (const QPointF& point : d.vectorscopePoints)
            p.drawEllipse(QPointF(centre.x() + point.x() / 0.5 * radius, centre.y() - point.y() / 0.5 * radius), 1.0,
                          1.0);
        break;
    }
    case ColorScopeType::histogram:
        if (m_overlay)
            ireLines(p, area);
        levels(p, area, d.histogram, ZODColor::textPrimary(), m_gain);
        break;
    case ColorScopeType::rgbParade: {
        const double third = area.width() / 3.0;
        const std::pair<const QList<double>*, QColor> channels[] = {
            {&d.paradeR, QColor(255, 69, 58)}, {&d.paradeG, QColor(48, 209, 88)}, {&d.paradeB, QColor(10, 132, 255)}};
        for (int i = 0; i < 3; ++i) {
            // Each channel gets a third of the width less 2 on both sides, leaving a gap of 4
            // between neighbours: a width of 300 gives three parts of 96. The level lines are
            // drawn per part, so they break at the gaps.
            const QRectF part(area.left() + third * i + 2, area.top(), third - 4, area.height());
            if (m_overlay)
                ireLines(p, part);
            column(p, part, *channels[i].first, channels[i].second, m_gain);
        }
        break;
    }
    }
}

} // namespace oryn
