/*
 * Evaluates animation curves and converts them to two forms: JSON records and the compact form
 * kept in a clip's effect. Evaluation blends the two keyframes around a time, taken from a sorted
 * copy. The JSON functions share one field table per type for writing and reading, while the
 * compact form is built and parsed by hand with shorter keys. The JSON reader demands every key;
 * the compact reader drops or defaults damaged parts and gives up only when no usable curve can be
 * formed.
 */
#include "Core/Models/Animation/AnimCurve.h"

#include "Core/Models/CodableNumber.h"
#include "Platform/Foundation/RecordJson.h"

#include <algorithm>

namespace oryn {

QList<AnimKeyframe> AnimCurve::sortedKeyframes() const
{
    QList<AnimKeyframe> sorted = keyframes;
    // The sort has to be stable: value() lets the last of several keyframes at one time win, and
    // that must be the one added last.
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
    for (const AnimKeyframe& k : sorted) {
        if (k.normalizedTime <= t)
            previous = &k;
        else if (!next)
            next = &k;
    }
    // Before the first keyframe the first one's value holds; from the last one on, the last's.
    if (!previous)
        return sorted.front().value;
    if (!next)
        return sorted.back().value;
    // Next is strictly later than t, so the divisor is never zero. With ease from 100 at 0.2 to
    // 200 at 0.6, t = 0.3 gives g = 0.25, an eased fraction of 0.15625 and the value 115.625.
    const double g = (t - previous->normalizedTime) / (next->normalizedTime - previous->normalizedTime);
    return previous->value + (next->value - previous->value) * easedFraction(previous->interpolation, g);
}

// The tag argument only selects the overload for the record type. The return type is deduced, so
// the table has to stand above the functions that use it.
constexpr auto recordFields(std::type_identity<AnimKeyframe>)
{
    using K = AnimKeyframe;
    return std::tuple{field("id", &K::id), field("normalizedTime", &K::normalizedTime), field("value", &K::value),
                      field("interpolation", &K::interpolation)};
}

Json toJson(const AnimKeyframe& k)
{
    return RecordJson::write(k);
}

JsonStatus fromJson(const Json& j, AnimKeyframe& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AnimCurve>)
{
    using C = AnimCurve;
    return std::tuple{field("id", &C::id), field("param", &C::param), field("keyframes", &C::keyframes),
                      field("isEnabled", &C::isEnabled)};
}

Json toJson(const AnimCurve& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, AnimCurve& out)
{
    return RecordJson::read(j, out);
}

namespace {

// Looks up a member without inserting it. The result refers into the map, or to one shared empty
// value when the key is absent, so it must not outlive the map.
const CodableValue& memberOf(const CodableValue::Object& map, const QString& key)
{
    static const CodableValue none;
    const auto it = map.constFind(key);
    return it == map.constEnd() ? none : *it;
}

} // namespace

// The curve's own id is not stored, so a curve read back has a new one; the keyframes do keep
// theirs. They are written in stored order, not by time.
CodableValue storedForm(const AnimCurve& curve)
{
    CodableValue::Array keys;
    for (const AnimKeyframe& k : curve.keyframes)
        keys.append(
            CodableValue(CodableValue::Object{{QStringLiteral("id"), CodableValue(k.id)},
                                              {QStringLiteral("t"), CodableValue(k.normalizedTime)},
                                              {QStringLiteral("v"), CodableValue(k.value)},
                                              {QStringLiteral("interp"), CodableValue(rawValue(k.interpolation))}}));
    return CodableValue(CodableValue::Object{{QStringLiteral("param"), CodableValue(rawValue(curve.param))},
                                             {QStringLiteral("enabled"), CodableValue(curve.isEnabled)},
                                             {QStringLiteral("keyframes"), CodableValue(std::move(keys))}});
}

std::optional<AnimCurve> curveFromStoredForm(const CodableValue& value)
{
    const CodableValue::Object* object = value.asObject();
    if (!object)
        return std::nullopt;
    AnimCurve curve;
    const QString* param = memberOf(*object, QStringLiteral("param")).asString();
    const auto parsed = param ? enumFromRaw<AnimatableParam>(*param) : std::nullopt;
    if (!parsed)
        return std::nullopt;
    curve.param = *parsed;
    // A missing flag, or one that is not a boolean, leaves the curve enabled.
    if (const bool* enabled = memberOf(*object, QStringLiteral("enabled")).asBool())
        curve.isEnabled = *enabled;
    const CodableValue::Array* keys = memberOf(*object, QStringLiteral("keyframes")).asArray();
    if (!keys)
        return std::nullopt;
    // A bad entry is skipped rather than failing the curve, so the result may hold fewer keyframes
    // than the list, or none, in which case value() gives the parameter's default.
    for (const CodableValue& key : *keys) {
        const CodableValue::Object* k = key.asObject();
        if (!k)
            continue;
        const auto t = CodableNumber::finite(memberOf(*k, QStringLiteral("t")));
        const auto v = CodableNumber::finite(memberOf(*k, QStringLiteral("v")));
        if (!t || !v)
            continue;
        AnimKeyframe keyframe;
        // An absent or empty id keeps the fresh one the keyframe was constructed with.
        if (const QString* id = memberOf(*k, QStringLiteral("id")).asString(); id && !id->isEmpty())
            keyframe.id = *id;
        keyframe.normalizedTime = *t;
        keyframe.value = *v;
        const QString* interp = memberOf(*k, QStringLiteral("interp")).asString();
        // The fallback is set explicitly because a new keyframe starts out as ease, not linear.
        keyframe.interpolation = interp ? enumFromRaw<InterpolationType>(*interp).value_or(InterpolationType::linear)
                                        : InterpolationType::linear;
        curve.keyframes.append(keyframe);
    }
    return curve;
}

} // namespace oryn
