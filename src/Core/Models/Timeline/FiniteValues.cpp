#include "Core/Models/Timeline/FiniteValues.h"

#include "Core/Models/Timeline/Timeline.h"

#include <cmath>

namespace oryn {

namespace {

bool finite(const CodableValue& value)
{
    if (const double* number = value.asDouble())
        return std::isfinite(*number);
    if (const auto* array = value.asArray()) {
        for (const CodableValue& element : *array)
            if (!finite(element))
                return false;
    }
    if (const auto* object = value.asObject()) {
        for (const CodableValue& element : *object)
            if (!finite(element))
                return false;
    }
    return true;
}

} // namespace

std::optional<QString> FiniteValues::firstNonFiniteParameter(const QMap<QString, CodableValue>& parameters,
                                                             const QString& where)
{
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        if (!finite(it.value()))
            return where + it.key();
    return std::nullopt;
}

std::optional<QString> FiniteValues::firstNonFiniteNumber(std::initializer_list<NamedNumber> values, const char* prefix)
{
    for (const NamedNumber& v : values)
        if (!std::isfinite(v.value))
            return QString::fromLatin1(prefix) + QString::fromLatin1(v.name);
    return std::nullopt;
}

namespace {

std::optional<QString> inClip(const Clip& clip)
{
    if (clip.details().speed && !std::isfinite(*clip.details().speed))
        return QStringLiteral("speed");
    const Transform& t = clip.details().transform;
    if (auto found = FiniteValues::firstNonFiniteNumber({{"positionX", t.positionX},
                                                         {"positionY", t.positionY},
                                                         {"scale", t.scale},
                                                         {"rotation", t.rotation},
                                                         {"anchorX", t.anchorX},
                                                         {"anchorY", t.anchorY},
                                                         {"cropLeft", t.cropLeft},
                                                         {"cropRight", t.cropRight},
                                                         {"cropTop", t.cropTop},
                                                         {"cropBottom", t.cropBottom},
                                                         {"opacity", t.opacity},
                                                         {"cornerTLX", t.cornerTLX},
                                                         {"cornerTLY", t.cornerTLY},
                                                         {"cornerTRX", t.cornerTRX},
                                                         {"cornerTRY", t.cornerTRY},
                                                         {"cornerBLX", t.cornerBLX},
                                                         {"cornerBLY", t.cornerBLY},
                                                         {"cornerBRX", t.cornerBRX},
                                                         {"cornerBRY", t.cornerBRY}},
                                                        "transform."))
        return found;
    if (auto found = FiniteValues::firstNonFiniteNumber(
            {{"volume", clip.details().audio.volume}, {"pan", clip.details().audio.pan}}, "audio."))
        return found;
    for (const VolumeKeyframe& keyframe : clip.details().audio.volumeKeyframes)
        if (!std::isfinite(keyframe.volume))
            return QStringLiteral("audio.volumeKeyframes");
    for (const Effect& effect : clip.details().effects) {
        const QString where = QStringLiteral("effect %1: ").arg(effect.type.name());
        if (auto found = FiniteValues::firstNonFiniteParameter(effect.parameters, where))
            return found;
        for (const Keyframe& keyframe : effect.keyframes)
            if (!finite(keyframe.value))
                return where + QStringLiteral("keyframe ") + keyframe.parameter;
    }
    for (const SpeedKeyframe& keyframe : clip.details().speedKeyframes)
        if (!std::isfinite(keyframe.velocity))
            return QStringLiteral("speedKeyframes");
    if (clip.details().transitionOut)
        if (auto found = FiniteValues::firstNonFiniteParameter(clip.details().transitionOut->parameters,
                                                               QStringLiteral("transition: ")))
            return found;
    return std::nullopt;
}

} // namespace

std::optional<QString> FiniteValues::firstNonFiniteValue(const Clip& clip)
{
    if (auto found = inClip(clip))
        return QStringLiteral("clip %1: %2").arg(clip.id, *found);
    return std::nullopt;
}

std::optional<QString> FiniteValues::firstNonFiniteValue(const Timeline& timeline)
{
    if (!std::isfinite(timeline.frameRate))
        return QStringLiteral("frameRate");
    if (timeline.bpm && !std::isfinite(*timeline.bpm))
        return QStringLiteral("bpm");
    for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (auto found = FiniteValues::firstNonFiniteValue(clip))
                return found;
    if (timeline.transcript)
        for (const TranscriptWord& word : *timeline.transcript)
            if (!std::isfinite(word.confidence))
                return QStringLiteral("transcript");
    for (const MulticamClipGroup& group : timeline.multicamGroups)
        if (!std::isfinite(group.frameRate))
            return QStringLiteral("multicam group %1: frameRate").arg(group.id);
    return std::nullopt;
}

} // namespace oryn
