/*
 * Names the hue and saturation curves, provides the neutral adjustment and samples a curve. Names
 * are matched through one table in both directions, and sampling sorts a copy of the points before
 * handing them to the shared spline.
 */
#include "Core/Models/Color/HSLCurveAdjustment.h"

#include "Core/Models/Color/CurveSpline.h"

#include <cmath>

namespace oryn {

namespace {

constexpr std::array<std::pair<HSLCurveType, const char16_t*>, 6> kNames{{
    {HSLCurveType::hueVsHue, u"H vs H"},
    {HSLCurveType::hueVsSat, u"H vs S"},
    {HSLCurveType::hueVsLuma, u"H vs L"},
    {HSLCurveType::lumaVsSat, u"L vs S"},
    {HSLCurveType::satVsSat, u"S vs S"},
    {HSLCurveType::orangeVsSat, u"O vs S"},
}};

} // namespace

QString hslCurveName(HSLCurveType type)
{
    for (const auto& [t, name] : kNames)
        if (t == type)
            return QString::fromUtf16(name);
    return {};
}

std::optional<HSLCurveType> hslCurveFromName(const QString& name)
{
    for (const auto& [t, n] : kNames)
        if (name == QString::fromUtf16(n))
            return t;
    return std::nullopt;
}

const HSLCurveAdjustment& HSLCurveAdjustment::identity()
{
    static const HSLCurveAdjustment value = [] {
        const QList<HSLCurvePoint> flat{HSLCurvePoint{QUuid::createUuid(), 0, 0.5},
                                        HSLCurvePoint{QUuid::createUuid(), 1, 0.5}};
        HSLCurveAdjustment a;
        for (HSLCurveType type : kAllHSLCurveTypes)
            a.curves.insert(type, flat);
        return a;
    }();
    return value;
}

bool HSLCurveAdjustment::isIdentity(HSLCurveType type) const
{
    const auto it = curves.find(type);
    if (it == curves.end())
        return true;
    // The limit is strict and applies on both sides: 0.504 still counts as flat, 0.506 does not.
    return std::all_of(it->cbegin(), it->cend(), [](const HSLCurvePoint& p) { return std::abs(p.y - 0.5) < 0.005; });
}

double hslCatmullRomSample(double t, const QList<HSLCurvePoint>& points)
{
    // The spline reads the first and last point unconditionally, so short lists must stop here.
    if (points.size() < 2)
        return 0.5;
    // The segment search relies on ascending x. Points (1, 1) and (0, 0.5) are swapped first, and
    // t = 0.5 then gives 0.75.
    return CurveSpline::sampleSorted(t, CurveSpline::sortedByX(points));
}

} // namespace oryn
