#include "Core/Engine/Timeline/KeyframeToggle.h"

#include "Core/Engine/Timeline/KeyframeSampling.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn::KeyframeToggle {
namespace {

EffectType transformType()
{
    return EffectTypeName::transform;
}

std::optional<double> transformField(const Transform& t, const QString& name)
{
    const std::pair<const char*, double> fields[] = {
        {"positionX", t.positionX},   {"positionY", t.positionY}, {"scale", t.scale},
        {"rotation", t.rotation},     {"anchorX", t.anchorX},     {"anchorY", t.anchorY},
        {"cropLeft", t.cropLeft},     {"cropRight", t.cropRight}, {"cropTop", t.cropTop},
        {"cropBottom", t.cropBottom}, {"opacity", t.opacity},     {"cornerTLX", t.cornerTLX},
        {"cornerTLY", t.cornerTLY},   {"cornerTRX", t.cornerTRX}, {"cornerTRY", t.cornerTRY},
        {"cornerBLX", t.cornerBLX},   {"cornerBLY", t.cornerBLY}, {"cornerBRX", t.cornerBRX},
        {"cornerBRY", t.cornerBRY},
    };
    for (const auto& [key, value] : fields) {
        if (name == QLatin1String(key))
            return value;
    }
    return std::nullopt;
}

const Effect* firstTransform(const Clip& clip)
{
    for (const Effect& effect : clip.details().effects) {
        if (effect.type == transformType())
            return &effect;
    }
    return nullptr;
}

Effect* firstTransform(Clip& clip)
{
    for (Effect& effect : clip.editDetails().effects) {
        if (effect.type == transformType())
            return &effect;
    }
    return nullptr;
}

} // namespace

QString undoName(const QString& parameter)
{
    return QStringLiteral("Toggle Keyframe: ") + parameter;
}

double valueAt(const Clip& clip, const QString& parameter, qint64 localFrame)
{
    const Effect* container = firstTransform(clip);
    if (container) {
        if (const auto keyed = KeyframeSampling::valueAt(container->keyframes, parameter, localFrame))
            return *keyed;
    }
    if (const auto field = transformField(clip.details().transform, parameter))
        return *field;
    if (container && container->parameters.contains(parameter))
        return CodableNumber::in(container->parameters, parameter);
    return 0.0;
}

CodableValue storedValue(const Clip& clip, const QString& parameter, qint64 localFrame)
{
    if (parameter == u"position")
        return CodableValue(CodableValue::Object{
            {QStringLiteral("x"), CodableValue(valueAt(clip, QStringLiteral("positionX"), localFrame))},
            {QStringLiteral("y"), CodableValue(valueAt(clip, QStringLiteral("positionY"), localFrame))}});
    return CodableValue(valueAt(clip, parameter, localFrame));
}

void toggle(Clip& clip, const QString& parameter, qint64 localFrame)
{
    Keyframe added;
    added.id = newUuidString();
    added.parameter = parameter;
    added.frame = localFrame;
    added.value = storedValue(clip, parameter, localFrame);
    added.interpolation = KeyframeInterpolation::linear;
    Effect* container = firstTransform(clip);
    if (!container) {
        Effect effect;
        effect.id = newUuidString();
        effect.type = transformType();
        effect.enabled = true;
        effect.keyframes = {added};
        clip.editDetails().effects.append(std::move(effect));
        return;
    }
    for (qsizetype i = 0; i < container->keyframes.size(); ++i) {
        const Keyframe& k = container->keyframes.at(i);
        if (k.parameter == parameter && k.frame == localFrame) {
            container->keyframes.removeAt(i);
            return;
        }
    }
    container->keyframes.append(added);
}

} // namespace oryn::KeyframeToggle
