#include "Core/Engine/Audio/AutomationCurve.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AutomationCurve::AutomationCurve(const QList<AutomationKeyframe>& keyframes)
{
    for (const AutomationKeyframe& k : keyframes) {
        if (std::isfinite(k.value))
            m_points.push_back({double(k.frame), k.value, k.interpolation});
    }
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const Point& a, const Point& b) { return a.frame < b.frame; });
}

std::optional<AutomationCurve> AutomationCurve::of(const QList<AutomationLane>& lanes, AutomationParameter parameter)
{
    for (const AutomationLane& lane : lanes) {
        if (lane.parameter != parameter)
            continue;
        AutomationCurve curve(lane.keyframes);
        if (!curve.isEmpty())
            return curve;
    }
    return std::nullopt;
}

double AutomationCurve::at(double frame) const
{
    if (m_points.empty())
        return 0.0;
    if (frame <= m_points.front().frame)
        return m_points.front().value;
    if (frame >= m_points.back().frame)
        return m_points.back().value;
    const auto next =
        std::upper_bound(m_points.begin(), m_points.end(), frame, [](double f, const Point& p) { return f < p.frame; });
    const Point& b = *next;
    const Point& a = *(next - 1);
    if (a.interpolation == KeyframeInterpolation::hold || b.frame <= a.frame)
        return a.value;
    double x = (frame - a.frame) / (b.frame - a.frame);
    if (a.interpolation == KeyframeInterpolation::ease)
        x = x * x * (3 - 2 * x);
    return a.value + (b.value - a.value) * x;
}

} // namespace oryn
