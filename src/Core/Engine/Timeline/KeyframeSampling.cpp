#include "Core/Engine/Timeline/KeyframeSampling.h"

#include "Core/Models/CodableNumber.h"

namespace oryn::KeyframeSampling {

namespace {

std::optional<double> numberIn(const Keyframe& k, const QString& member)
{
    if (member.isEmpty())
        return CodableNumber::finite(k.value);
    const CodableValue::Object* object = k.value.asObject();
    if (!object)
        return std::nullopt;
    const auto it = object->constFind(member);
    return it == object->constEnd() ? std::nullopt : CodableNumber::finite(*it);
}

} // namespace

std::optional<double> valueAt(const QList<Keyframe>& keyframes, const QString& key, qint64 frame, const QString& member)
{
    const Keyframe* before = nullptr;
    const Keyframe* after = nullptr;
    for (const Keyframe& k : keyframes) {
        if (k.parameter != key || !numberIn(k, member))
            continue;
        if (k.frame <= frame && (!before || k.frame >= before->frame))
            before = &k;
        if (k.frame > frame && (!after || k.frame < after->frame))
            after = &k;
    }
    if (!before && !after)
        return std::nullopt;
    if (!before)
        return numberIn(*after, member);
    if (!after || before->interpolation == KeyframeInterpolation::hold)
        return numberIn(*before, member);
    double u = double(frame - before->frame) / double(after->frame - before->frame);
    if (before->interpolation == KeyframeInterpolation::ease)
        u = u * u * (3 - 2 * u);
    const double a = *numberIn(*before, member);
    const double b = *numberIn(*after, member);
    return a + (b - a) * u;
}

} // namespace oryn::KeyframeSampling
