/*
 * Turns pointer positions on a square canvas into edits of one hue/sat curve. Each call works on
 * the curve named by activeCurve; a press or move goes through drag(), which picks or adds a point
 * and remembers its id until endDrag(). Points are found by id rather than index. Until a curve
 * has points of its own, the placeholder pair is what is drawn and hit-tested, and the first drag
 * copies it into the adjustment.
 */
#include "Core/Store/Inspector/HueSatCurvesEditorState.h"

#include "Core/Models/Color/CurveSpline.h"

#include <QLineF>

#include <algorithm>

namespace oryn {

namespace {

double unit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Keeps a point off x 0 and 1, where the flat pair's ends sit: a press at the left edge gives
// 0.01.
double inner(double v)
{
    return std::clamp(v, 0.01, 0.99);
}

QList<HSLCurvePoint> flatPair()
{
    return {HSLCurvePoint{QUuid::createUuid(), 0, 0.5}, HSLCurvePoint{QUuid::createUuid(), 1, 0.5}};
}

// Indexed by the value of HSLCurveType, so the rows must stay in the enum's order and a new curve
// type needs its row at the matching place.
constexpr HueSatCurvesEditorState::Vocabulary kVocabulary[] = {
    {"Hue vs Hue", "Input Hue", "Output Hue Shift", true, 0.58, 0.75, 0.88},
    {"Hue vs Saturation", "Input Hue", "Output Saturation", true, 0.12, 0.82, 0.92},
    {"Hue vs Luma", "Input Hue", "Output Luma", false, 0.8, 0.8, 0.8},
    {"Luma vs Saturation", "Input Luma", "Output Saturation", false, 0.6, 0.82, 0.6},
    {"Saturation vs Saturation", "Input Saturation", "Output Saturation", true, 0.7, 0.65, 0.85},
    {"Orange vs Saturation", "Orange Range", "Output Saturation", true, 0.08, 0.9, 0.95},
};

} // namespace

// Made once and kept, because fresh ids on each read would leave a hovered or dragged id matching
// no point.
HueSatCurvesEditorState::HueSatCurvesEditorState()
    : m_placeholder(flatPair())
{
}

const HueSatCurvesEditorState::Vocabulary& HueSatCurvesEditorState::vocabulary(HSLCurveType type)
{
    return kVocabulary[static_cast<size_t>(type)];
}

QList<HSLCurvePoint> HueSatCurvesEditorState::currentPoints(const HSLCurveAdjustment& adjustment) const
{
    const auto it = adjustment.curves.find(activeCurve);
    return it == adjustment.curves.end() || it->isEmpty() ? m_placeholder : *it;
}

QPointF HueSatCurvesEditorState::position(const HSLCurvePoint& point, double side)
{
    // Curve y grows upwards and canvas y downwards. With side 240, the point (0.5, 0.75) lands at
    // (120, 60), and drag() turns that position back into the same values.
    return {side * point.x, side - side * point.y};
}

std::optional<QUuid> HueSatCurvesEditorState::nearestPoint(const HSLCurveAdjustment& adjustment, QPointF at,
                                                           double side, double radius) const
{
    std::optional<QUuid> best;
    double bestDistance = 0;
    for (const HSLCurvePoint& p : currentPoints(adjustment)) {
        const double d = QLineF(at, position(p, side)).length();
        if (!best || d < bestDistance) {
            best = p.id;
            bestDistance = d;
        }
    }
    // Written as a negated "less than" so that a NaN distance is refused too.
    if (!best || !(bestDistance < radius))
        return std::nullopt;
    return best;
}

void HueSatCurvesEditorState::drag(HSLCurveAdjustment& adjustment, QPointF at, double side)
{
    // The side is a divisor below; zero, negative and NaN sizes all stop here.
    if (!(side > 0))
        return;
    auto it = adjustment.curves.find(activeCurve);
    // The placeholder goes in with its ids unchanged, so a point found by an earlier hover is
    // still found. Curves that start this way share those end ids, which is why lookups stay
    // within the active curve.
    if (it == adjustment.curves.end() || it->isEmpty())
        it = adjustment.curves.insert(activeCurve, m_placeholder);
    // Once a point is held it stays the target, even when the pointer passes closer to another
    // one.
    const std::optional<QUuid> target = draggingID ? draggingID : nearestPoint(adjustment, at, side);
    if (!target) {
        const HSLCurvePoint added{QUuid::createUuid(), inner(at.x() / side), unit((side - at.y()) / side)};
        it->append(added);
        draggingID = added.id;
        return;
    }
    draggingID = target;
    movePoint(adjustment, *target, at, side);
}

void HueSatCurvesEditorState::movePoint(HSLCurveAdjustment& adjustment, const QUuid& id, QPointF at, double side) const
{
    const auto it = adjustment.curves.find(activeCurve);
    if (it == adjustment.curves.end())
        return;
    QList<HSLCurvePoint>& points = *it;
    const auto found = std::find_if(points.begin(), points.end(), [&](const HSLCurvePoint& p) { return p.id == id; });
    if (found == points.end())
        return;
    // New points are appended, so the stored order is not the x order and the ends have to be
    // found in a sorted copy.
    const QList<HSLCurvePoint> sorted = CurveSpline::sortedByX(points);
    const bool end = sorted.first().id == id || sorted.last().id == id;
    found->x = end ? found->x : inner(at.x() / side);
    found->y = unit((side - at.y()) / side);
}

void HueSatCurvesEditorState::hover(const HSLCurveAdjustment& adjustment, std::optional<QPointF> at, double side)
{
    hoveredID = at ? nearestPoint(adjustment, *at, side) : std::nullopt;
}

void HueSatCurvesEditorState::resetCurve(HSLCurveAdjustment& adjustment) const
{
    adjustment.curves.insert(activeCurve, flatPair());
}

} // namespace oryn
