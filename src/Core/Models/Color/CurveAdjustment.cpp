/*
 * Maps curve channels to and from their stored names through one shared table, and supplies the
 * identity curves and the curve sampling.
 */
#include "Core/Models/Color/CurveAdjustment.h"

#include "Core/Models/Color/CurveSpline.h"

namespace oryn {

namespace {

constexpr std::array<std::pair<CurveChannel, const char16_t*>, 4> kNames{{
    {CurveChannel::luma, u"Luma"},
    {CurveChannel::red, u"R"},
    {CurveChannel::green, u"G"},
    {CurveChannel::blue, u"B"},
}};

} // namespace

QString curveChannelName(CurveChannel channel)
{
    for (const auto& [c, name] : kNames)
        if (c == channel)
            return QString::fromUtf16(name);
    return {};
}

std::optional<CurveChannel> curveChannelFromName(const QString& name)
{
    for (const auto& [c, n] : kNames)
        if (name == QString::fromUtf16(n))
            return c;
    return std::nullopt;
}

// Point ids are random, so the value is built once and shared; a second build would carry
// different ids.
const CurveAdjustment& CurveAdjustment::identity()
{
    static const CurveAdjustment value = [] {
        CurveAdjustment a;
        for (CurveChannel channel : kAllCurveChannels)
            a.curves.insert(channel, {CurvePoint{QUuid::createUuid(), 0, 0}, CurvePoint{QUuid::createUuid(), 1, 1}});
        return a;
    }();
    return value;
}

double catmullRomSample(double t, const QList<CurvePoint>& points)
{
    // Too few points to interpolate: the input level comes back as given, without clamping.
    if (points.size() < 2)
        return t;
    // The points are passed on unsorted, so the caller must keep them ordered by x.
    return CurveSpline::sampleSorted(t, points);
}

} // namespace oryn
