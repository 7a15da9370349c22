/*
 * Paints the bit-rate history as a filled curve scaled to its own highest value, with the average
 * and the key frames on top of a plain background. `setHistory()` replaces the data and schedules
 * a repaint; all geometry is worked out afresh while painting, so a resize needs no extra care.
 */
#include "Views/Panels/Video/CompressionAnalyzer/BitrateGraph.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oryn {

BitrateGraph::BitrateGraph(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(80);
}

void BitrateGraph::setHistory(const QList<BitratePoint>& points, double averageKbps)
{
    m_points = points;
    m_average = averageKbps;
    update();
}

void BitrateGraph::paintEvent(QPaintEvent*)
{
    if (m_points.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height() - 4.0;
    double top = 0;
    for (const BitratePoint& point : m_points)
        top = std::max(top, point.kbps);
    // The average takes part in the maximum so its line stays inside the graph, and the tiny floor
    // prevents a division by zero.
    top = std::max({top, m_average, 1e-9}); // a silent history lies on the floor
    // With 76 usable pixels and a top of 4000, a rate of 2000 lands at y = 38.
    const auto yOf = [&](double kbps) { return h - h * kbps / top; };
    // One point spans the whole width.
    const qsizetype n = m_points.size();
    // Five points across 400 pixels sit 100 apart; a single point is centred, which places its key
    // frame mark.
    const auto xOf = [&](qsizetype i) { return n > 1 ? w * double(i) / double(n - 1) : w * 0.5; };
    p.fillRect(rect(), ZODColor::bgLift());
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::yellow(), 0.4), 0.5));
    p.drawLine(QPointF(0, yOf(m_average)), QPointF(w, yOf(m_average)));
    QPainterPath area;
    area.moveTo(0, h);
    if (n == 1) {
        area.lineTo(0, yOf(m_points[0].kbps));
        area.lineTo(w, yOf(m_points[0].kbps));
    } else {
        for (qsizetype i = 0; i < n; ++i)
            area.lineTo(xOf(i), yOf(m_points[i].kbps));
    }
    area.lineTo(w, h);
    area.closeSubpath();
    p.fillPath(area, ZODColor::withOpacity(ZODColor::accent(), 0.25));
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::green(), 0.3), 1.0));
    for (qsizetype i = 0; i < n; ++i)
        if (m_points[i].isKeyframe)
            p.drawLine(QPointF(xOf(i), 0), QPointF(xOf(i), h));
}

} // namespace oryn
