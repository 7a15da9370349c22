/*
 * Builds small charts as fixed-height widgets, each made by giving painted() a lambda that draws
 * it. The lambdas capture their data by value, so a chart keeps showing what it was built with,
 * and new data needs a new widget. Model classes such as StyleMatchTrend supply points and segment
 * widths, while colours, pens and drawing order are settled here.
 */
#include "Views/Panels/AI/Controls/AnalyticsCharts.h"

#include "AI/Controls/AudienceRetention.h"
#include "AI/Controls/CreatorEvolutionModel.h"
#include "AI/Controls/EngagementCurve.h"
#include "AI/Controls/NarrativeArc.h"
#include "AI/Controls/StyleMatchTrend.h"
#include "AI/Controls/WeeklyStyleTrendModel.h"
#include "Core/Learning/StyleMatchSnapshot.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PaintedView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

// Only the height is fixed; the width may be anything from 40 up, so the painters work out their
// positions from the rectangle they receive on each paint.
QWidget* painted(int height, QWidget* parent, PaintedView::Painter paint)
{
    auto* view = new PaintedView(std::move(paint), parent);
    view->setFixedHeight(height);
    view->setMinimumWidth(40);
    return view;
}

// The clip stays set on the painter after this returns. Charts call it first, so that everything
// they draw later is cut to the same rounded corners.
void clipRounded(QPainter& p, const QRectF& r, double radius, const QColor& fill)
{
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    p.setClipPath(shape);
    p.fillRect(r, fill);
}

// The empty case returns early because first() needs an element. A single point gives a path with
// no segment, which draws nothing.
QPainterPath polyline(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

} // namespace

QWidget* AnalyticsCharts::sparkline(const QList<StyleMatchSnapshot>& snapshots, QWidget* parent)
{
    return painted(44, parent, [snapshots](QPainter& p, const QRectF& r) {
        clipRounded(p, r, 8, ZODColor::withOpacity(ZODColor::bgDeep(), 0.6));
        // Positions below count from 0 and not from r.x(), so the chart relies on r starting at
        // the origin.
        const double w = r.width();
        const double h = r.height();
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 0.05), 1));
        // At a height of 44 these lie at 33, 22 and 11. The set is symmetric, so measuring from
        // the top does no harm.
        for (double level : {0.75, 0.5, 0.25})
            p.drawLine(QPointF(0, h * level), QPointF(w, h * level));
        const QList<QPointF> points = StyleMatchTrend::sparkline(snapshots, w, h);
        // Fewer than two points make no line, so only the guides and labels appear.
        if (points.size() >= 2) {
            QPainterPath area = polyline(points);
            // The area drops to the bottom edge right below the last and first points, so the fill
            // never reaches beyond the line.
            area.lineTo(points.last().x(), h);
            area.lineTo(points.first().x(), h);
            area.closeSubpath();
            p.fillPath(area, ZODColor::withOpacity(ZODColor::accent(), 0.12));
            QPen line(ZODColor::withOpacity(ZODColor::accent(), 0.75), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
            p.setPen(line);
            p.drawPath(polyline(points));
            // Without this the line's pen would outline the dots. The brush is also set only after
            // the line is drawn, as drawPath would fill the open curve with it.
            p.setPen(Qt::NoPen);
            for (qsizetype i = 0; i < points.size(); ++i) {
                // The last point counts as the newest; it is larger and, being drawn last, lies on
                // top.
                const bool newest = i + 1 == points.size();
                p.setBrush(newest ? ZODColor::accent() : ZODColor::withOpacity(ZODColor::white(), 0.25));
                const double radius = newest ? 3.5 : 2;
                p.drawEllipse(points.at(i), radius, radius);
            }
        }
        p.setFont(ORYNType::uiFont(7));
        p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.2));
        p.drawText(QRectF(4, 2, 40, 10), Qt::AlignLeft | Qt::AlignTop, u"100%"_s);
        p.drawText(QRectF(4, h - 12, 40, 10), Qt::AlignLeft | Qt::AlignBottom, u"0%"_s);
    });
}

QWidget* AnalyticsCharts::narrativeBars(const QList<NarrativeArcPhase>& phases, QWidget* parent)
{
    return painted(28, parent, [phases](QPainter& p, const QRectF& r) {
        const double gap = 4;
        // At least 1, so that an empty list does not divide by zero below; the loop then draws
        // nothing.
        const double n = static_cast<double>(std::max<qsizetype>(phases.size(), 1));
        // Four phases in a width of 212 get (212 - 12) / 4 = 50 each and start at 0, 54, 108 and
        // 162.
        const double w = (r.width() - gap * (n - 1)) / n;
        for (qsizetype i = 0; i < phases.size(); ++i) {
            const NarrativeArcPhase& phase = phases.at(i);
            const QRectF cell(static_cast<double>(i) * (w + gap), 0, w, r.height());
            QPainterPath shape;
            // The inset is half the pen's width of 0.5, which keeps the outline inside its own
            // cell.
            shape.addRoundedRect(cell.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
            p.fillPath(shape, ZODColor::withOpacity(phase.color, 0.25));
            p.setPen(QPen(ZODColor::withOpacity(phase.color, 0.5), 0.5));
            p.drawPath(shape);
            p.setFont(ORYNType::uiFont(9, ORYNFontWeight::bold));
            p.setPen(phase.color);
            p.drawText(QRectF(cell.x(), 2, w, 12), Qt::AlignCenter, phase.label);
            p.setFont(ORYNType::monoFont(8));
            p.setPen(ZODColor::withOpacity(phase.color, 0.8));
            // The score is a fraction: 0.734 is shown as 73%.
            p.drawText(QRectF(cell.x(), 14, w, 12), Qt::AlignCenter, QString::asprintf("%.0f%%", phase.score * 100));
        }
    });
}

QWidget* AnalyticsCharts::retentionStrip(const QList<RetentionZone>& zones, QWidget* parent)
{
    return painted(18, parent, [zones](QPainter& p, const QRectF& r) {
        double x = 0;
        for (const RetentionZone& zone : zones) {
            // The 3 held back covers the gaps of 1 between four segments.
            const double w = AudienceRetention::segmentWidth(zone, r.width() - 3);
            const QRectF cell(x, 0, w, r.height());
            QPainterPath shape;
            shape.addRoundedRect(cell, 4, 4);
            p.fillPath(shape, ZODColor::withOpacity(AudienceRetention::riskColor(zone.risk), 0.7));
            p.setFont(ORYNType::uiFont(8, ORYNFontWeight::bold));
            p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.85));
            // The clip cuts a long label at its segment's edge. Without the restore, the next
            // segment's fill would be clipped to this cell and disappear.
            p.save();
            p.setClipRect(cell);
            p.drawText(cell.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, zone.label);
            p.restore();
            x += w + 1;
        }
    });
}

QWidget* AnalyticsCharts::engagementCurve(const EngagementCurveModel& model, QWidget* parent)
{
    return painted(44, parent, [model](QPainter& p, const QRectF& r) {
        clipRounded(p, r, 4, ZODColor::withOpacity(ZODColor::bgDeep(), 0.5));
        const double w = r.width();
        const double h = r.height();
        p.setPen(QPen(ZODColor::borderSubtle(), 0.5));
        p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
        // Without a target level the dashed line is left out.
        if (model.targetLevel) {
            QPen dashed(ZODColor::withOpacity(ZODColor::green(), 0.5), 1);
            dashed.setDashPattern({3, 3});
            p.setPen(dashed);
            // y grows downwards, so the level is flipped. At a height of 44, a level of 0.75
            // starts at 11 and the line ends 6.6 lower, at 17.6.
            const double y0 = h * (1 - *model.targetLevel);
            p.drawLine(QPointF(0, y0), QPointF(w, y0 + 0.15 * h));
        }
        QList<QPointF> points;
        for (qsizetype i = 0; i < model.samples.size(); ++i)
            points.append(model.point(i, w, h));
        if (!points.isEmpty()) {
            // Unlike the sparkline, this area starts and ends in the bottom corners, so it spans
            // the full width wherever the samples begin and end.
            QPainterPath area;
            area.moveTo(0, h);
            for (const QPointF& point : points)
                area.lineTo(point);
            area.lineTo(w, h);
            area.closeSubpath();
            p.fillPath(area, ZODColor::withOpacity(ZODColor::aiPurple(), 0.12));
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.8), 1.5));
            p.drawPath(polyline(points));
        }
        QPen marker(ZODColor::withOpacity(ZODColor::warning(), 0.4), 0.5);
        // Qt counts dash lengths in pen widths, so with a pen of 0.5 these dashes and gaps are 1
        // long.
        marker.setDashPattern({2, 2});
        p.setPen(marker);
        // The marker is drawn last, over the curve, and also when there are no samples.
        const double x = model.markerX(w);
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    });
}

QWidget* AnalyticsCharts::weeklyTrend(const QList<double>& scores, const QList<double>& cutRates, QWidget* parent)
{
    return painted(36, parent, [scores, cutRates](QPainter& p, const QRectF& r) {
        clipRounded(p, r, 4, ZODColor::withOpacity(ZODColor::borderSubtle(), 0.3));
        const double w = r.width();
        const double h = r.height();
        p.setPen(QPen(ZODColor::accent(), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        const QList<QPointF> match = WeeklyStyleTrendModel::line(scores, w, h);
        p.drawPath(polyline(match));
        QPen dashed(ZODColor::aiPurple(), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        dashed.setDashPattern({3, 2});
        p.setPen(dashed);
        // Both series go through the same line() mapping and box; only the pen tells them apart.
        p.drawPath(polyline(WeeklyStyleTrendModel::line(cutRates, w, h)));
        // last() needs a non-empty list. Only the match line gets an end dot.
        if (!match.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::accent());
            p.drawEllipse(match.last(), 2, 2);
        }
    });
}

QWidget* AnalyticsCharts::evolution(const QList<double>& scores, QWidget* parent)
{
    return painted(36, parent, [scores](QPainter& p, const QRectF& r) {
        clipRounded(p, r, 4, ZODColor::withOpacity(ZODColor::borderSubtle(), 0.3));
        const double w = r.width();
        const double h = r.height();
        const QList<QPointF> line = CreatorEvolutionModel::line(scores, w, h);
        p.setPen(QPen(ZODColor::aiPurple(), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(polyline(line));
        QPen target(ZODColor::withOpacity(ZODColor::green(), 0.55), 1);
        target.setDashPattern({3, 3});
        p.setPen(target);
        // The model places the target level, so this line follows the model's scale if that
        // changes.
        const double y = CreatorEvolutionModel::levelY(CreatorEvolutionModel::kTarget, h);
        p.drawLine(QPointF(0, y), QPointF(w, y));
        // Drawn after the target line, so the dashes do not cross the dot.
        if (!line.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::aiPurple());
            p.drawEllipse(line.last(), 2, 2);
        }
    });
}

QWidget* AnalyticsCharts::bar(double fraction, const QColor& fill, int height, QWidget* parent, bool gradient)
{
    return painted(height, parent, [fraction, fill, gradient](QPainter& p, const QRectF& r) {
        const double radius = r.height() / 2;
        QPainterPath track;
        track.addRoundedRect(r, radius, radius);
        p.fillPath(track, ZODColor::borderSubtle());
        // NaN is tested first because std::clamp would return it unchanged and it would slip past
        // the check below. Otherwise 1.4 becomes 1 and -0.2 becomes 0.
        const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
        // An empty bar shows just its track.
        if (f <= 0)
            return;
        QPainterPath filled;
        filled.addRoundedRect(QRectF(r.x(), r.y(), r.width() * f, r.height()), radius, radius);
        if (gradient) {
            // The gradient spans the whole track and not the filled part, so the colour at the end
            // tells the value: a bar at 0.5 ends in the warning colour. The fill argument is
            // ignored in this case.
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, ZODColor::destructive());
            g.setColorAt(0.5, ZODColor::warning());
            g.setColorAt(1, ZODColor::accent());
            p.fillPath(filled, g);
        } else {
            p.fillPath(filled, fill);
        }
    });
}

} // namespace oryn
