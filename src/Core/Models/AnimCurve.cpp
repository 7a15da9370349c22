/*
 * Evaluates an animation curve at a normalised time and converts curves and their keyframes to and
 * from JSON. Evaluation sorts a copy by time, picks the keyframes on either side of the requested
 * time and blends their values. The stored order is left alone, so JSON keeps the order the
 * keyframes were added in.
 */
#include "Core/Models/AnimCurve.h"

#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>

namespace oryn {

QList<AnimKeyframe> AnimCurve::sortedKeyframes() const
{
    QList<AnimKeyframe> sorted = keyframes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AnimKeyframe& a, const AnimKeyframe& b) { return a.normalizedTime < b.normalizedTime; });
    return sorted;
}

double AnimCurve::value(double t) const
{
    const QList<AnimKeyframe> sorted = sortedKeyframes();
    if (sorted.isEmpty())
        return defaultValue(param);
    const AnimKeyframe* previous = nullptr;
    const AnimKeyframe* next = nullptr;
    // A keyframe exactly at t counts as previous, so among several at that time the last one
    // stored wins. Next is strictly later than t, which keeps the divisor below above zero.
    for (const AnimKeyframe& k : sorted) {
        if (k.normalizedTime <= t)
            previous = &k;
        else if (!next)
            next = &k;
    }
    if (!previous || !next)
        return sorted.back().value;
    const double g = (t - previous->normalizedTime) / (next->normalizedTime - previous->normalizedTime);
    return previous->value + (next->value - previous->value) * easedFraction(previous->interpolation, g);
}

Json toJson(const AnimKeyframe& k)
{
    return JsonObjectWriter()
        .put("id", k.id)
        .put("normalizedTime", k.normalizedTime)
        .put("value", k.value)
        .put("interpolation", k.interpolation)
        .take();
}

JsonStatus fromJson(const Json& j, AnimKeyframe& out)
{
    // Filled locally first, so a failed read leaves the caller's keyframe as it was.
    AnimKeyframe k;
    JsonObjectReader r(j);
    r.required("id", k.id)
        .required("normalizedTime", k.normalizedTime)
        .required("value", k.value)
        .required("interpolation", k.interpolation);
    if (!r.ok())
        return r.status();
    out = std::move(k);
    return {};
}

Json toJson(const AnimCurve& c)
{
    return JsonObjectWriter()
        .put("id", c.id)
        .put("param", c.param)
        .put("keyframes", c.keyframes)
        .put("isEnabled", c.isEnabled)
        .take();
}

JsonStatus fromJson(const Json& j, AnimCurve& out)
{
    // As with a keyframe, out is replaced only once the whole curve has been read.
    AnimCurve c;
    JsonObjectReader r(j);
    r.required("id", c.id)
        .required("param", c.param)
        .required("keyframes", c.keyframes)
        .required("isEnabled", c.isEnabled);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
