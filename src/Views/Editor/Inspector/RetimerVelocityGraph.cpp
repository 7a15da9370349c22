/*
 * Draws a clip's speed keyframes as a small graph: a line through the points, a tinted area below
 * it and a dot per point, coloured by pace. setKeyframes() stores the data and schedules a
 * repaint; paintEvent() works out the geometry afresh from that data and the current widget size,
 * so a resize needs no extra handling. Everything runs in the widget's own coordinates.
 */
#include "Views/Editor/Inspector/RetimerVelocityGraph.h"

#include "Core/Store/Inspector/RetimerGraphGeometry.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oryn {

RetimerVelocityGraph::RetimerVelocityGraph(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("retimerVelocityGraph"));
    setFixedHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RetimerVelocityGraph::setKeyframes(const QList<SpeedKeyframe>& keyframes, qint64 clipDuration)
{
    // Equal input returns early, so repeated calls with unchanged data cost no repaint.
    if (keyframes == m_keyframes && clipDuration == m_clipDuration)
        return;
    m_keyframes = keyframes;
    m_clipDuration = clipDuration;
    update();
}

void RetimerVelocityGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = this->size();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size), 4, 4);
    // The clip also trims the dots: one centred at x = 0 with radius 3 shows just its right half.
    p.setClipPath(clip);
    p.fillRect(rect(), ZODColor::bgDeep());
    const QList<QPointF> points = RetimerGraphGeometry::points(m_keyframes, double(m_clipDuration), size);
    // With no points, just the background and captions are drawn. With a single point, line and
    // area have no extent, so just its dot appears over the reference line.
    if (!points.isEmpty()) {
        const double y1 = RetimerGraphGeometry::referenceY(size.height());
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.12), 1));
        p.drawLine(QPointF(0, y1), QPointF(size.width(), y1));
        QPainterPath line(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            line.lineTo(points[i]);
        p.setPen(QPen(ZODColor::accent(), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        // Closing a copy along the bottom edge leaves the stroked line open.
        QPainterPath area = line;
        area.lineTo(points.last().x(), size.height());
        area.lineTo(points.first().x(), size.height());
        area.closeSubpath();
        p.fillPath(area, ZODColor::withOpacity(ZODColor::accent(), 0.12));
        // Dot i takes its colour from sorted[i], so this order must match that of the points. The
        // stable sort keeps keyframes with equal offsets in list order.
        QList<SpeedKeyframe> sorted = m_keyframes;
        std::stable_sort(sorted.begin(), sorted.end(), [](const SpeedKeyframe& a, const SpeedKeyframe& b) {
            return a.timelineOffset < b.timelineOffset;
        });
        p.setPen(Qt::NoPen);
        for (qsizetype i = 0; i < points.size() && i < sorted.size(); ++i) {
            switch (RetimerGraphGeometry::pace(sorted[i].velocity)) {
            case RetimerGraphGeometry::Pace::slower: p.setBrush(ZODColor::teal()); break;
            case RetimerGraphGeometry::Pace::faster: p.setBrush(ZODColor::aiGold()); break;
            case RetimerGraphGeometry::Pace::normal: p.setBrush(ZODColor::textPrimary()); break;
            }
            p.drawEllipse(points[i], 3, 3);
        }
    }
    p.setClipping(false);
    p.setFont(ORYNType::systemFont(7));
    // Text needs a pen again, since the dots were drawn with Qt::NoPen.
    p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
    const QRectF caption = QRectF(rect()).adjusted(4, 2, -4, -2);
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("32×"));
    p.drawText(caption, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
}

} // namespace oryn
