#include "Core/Store/Inspector/ColorCurvesEditorState.h"

#include <QLineF>

#include <algorithm>

namespace oryn {

namespace {

double unit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

QList<CurvePoint> endPoints()
{
    return {CurvePoint{QUuid::createUuid(), 0, 0}, CurvePoint{QUuid::createUuid(), 1, 1}};
}

} // namespace

ColorCurvesEditorState::ColorCurvesEditorState()
    : m_placeholder(endPoints())
{
}

QList<CurvePoint> ColorCurvesEditorState::currentPoints(const CurveAdjustment& adjustment) const
{
    const auto it = adjustment.curves.find(activeChannel);
    return it == adjustment.curves.end() || it->isEmpty() ? m_placeholder : *it;
}

QPointF ColorCurvesEditorState::position(const CurvePoint& point, double side)
{
    return {side * point.x, side - side * point.y};
}

std::optional<QUuid> ColorCurvesEditorState::nearestPoint(const CurveAdjustment& adjustment, QPointF at, double side,
                                                          double radius) const
{
    std::optional<QUuid> best;
    double bestDistance = 0;
    for (const CurvePoint& p : currentPoints(adjustment)) {
        const double d = QLineF(at, position(p, side)).length();
        if (!best || d < bestDistance) {
            best = p.id;
            bestDistance = d;
        }
    }
    if (!best || bestDistance > radius)
        return std::nullopt;
    return best;
}

void ColorCurvesEditorState::drag(CurveAdjustment& adjustment, QPointF at, double side)
{
    if (!(side > 0))
        return;
    auto it = adjustment.curves.find(activeChannel);
    if (it == adjustment.curves.end() || it->isEmpty())
        it = adjustment.curves.insert(activeChannel, m_placeholder);
    const std::optional<QUuid> target = draggingID ? draggingID : nearestPoint(adjustment, at, side);
    if (!target) {
        const CurvePoint added{QUuid::createUuid(), unit(at.x() / side), unit((side - at.y()) / side)};
        it->insert(std::max<qsizetype>(it->size() - 1, 0), added);
        draggingID = added.id;
        return;
    }
    draggingID = target;
    movePoint(adjustment, *target, at, side);
}

void ColorCurvesEditorState::movePoint(CurveAdjustment& adjustment, const QUuid& id, QPointF at, double side) const
{
    const auto it = adjustment.curves.find(activeChannel);
    if (it == adjustment.curves.end())
        return;
    QList<CurvePoint>& points = *it;
    const auto found = std::find_if(points.begin(), points.end(), [&](const CurvePoint& p) { return p.id == id; });
    if (found == points.end())
        return;
    const qsizetype index = found - points.begin();
    const double x = index == 0 ? 0.0 : index == points.size() - 1 ? 1.0 : unit(at.x() / side);
    points[index] = CurvePoint{id, x, unit((side - at.y()) / side)};
}

void ColorCurvesEditorState::hover(const CurveAdjustment& adjustment, std::optional<QPointF> at, double side)
{
    hoveredID = at ? nearestPoint(adjustment, *at, side) : std::nullopt;
}

void ColorCurvesEditorState::resetChannel(CurveAdjustment& adjustment) const
{
    adjustment.curves.insert(activeChannel, endPoints());
}

} // namespace oryn
