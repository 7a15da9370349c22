#include "Core/Models/Timeline/PasteAttributeAvailability.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn {

PasteAttributeAvailability PasteAttributeAvailability::of(const std::optional<ClipAttributesCopy>& copy)
{
    PasteAttributeAvailability a;
    if (!copy)
        return a;
    constexpr EffectType kenBurns = EffectTypeName::kenBurns;
    const auto hasType = [&](auto test) { return std::any_of(copy->effects.begin(), copy->effects.end(), test); };
    a.effects = hasType([&](const Effect& e) { return e.type != EffectTypeName::colorGrade && e.type != kenBurns; });
    a.colorGrade = hasType([](const Effect& e) { return e.type == EffectTypeName::colorGrade; });
    a.kenBurns = hasType([&](const Effect& e) { return e.type == kenBurns; });
    a.audio = true;
    a.speed = copy->speed && std::isfinite(*copy->speed) && *copy->speed > 0.0;
    a.speedKeyframes = !copy->speedKeyframes.isEmpty();
    return a;
}

PasteAttributeSelection PasteAttributeAvailability::effective(const PasteAttributeSelection& s) const
{
    return {s.effects && effects, s.colorGrade && colorGrade,         s.transform && transform, s.audio && audio,
            s.speed && speed,     s.speedKeyframes && speedKeyframes, s.kenBurns && kenBurns};
}

PasteAttributeSelection PasteAttributeAvailability::all() const
{
    return {effects, colorGrade, transform, audio, speed, speedKeyframes, kenBurns};
}

QString PasteAttributeAvailability::subtitle(const std::optional<ClipAttributesCopy>& copy, qsizetype targetCount)
{
    if (!copy)
        return {};
    const qsizetype n = std::max<qsizetype>(1, targetCount);
    return QStringLiteral("From: \"%1\" → %2").arg(copy->sourceClipName, CountText::of(n, u"clip"));
}

} // namespace oryn
