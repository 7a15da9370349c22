#include "Core/Store/Inspector/VideoGradeValues.h"

#include <cmath>

#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"

#include <QUuid>

#include <algorithm>

namespace oryn {

QString gradeParameterKey(VideoGradeControl control)
{
    switch (control) {
    case VideoGradeControl::exposure: return QStringLiteral("exposure");
    case VideoGradeControl::contrast: return QStringLiteral("contrast");
    case VideoGradeControl::brightness: return QStringLiteral("brightness");
    case VideoGradeControl::highlights: return QStringLiteral("highlights");
    case VideoGradeControl::shadows: return QStringLiteral("shadows");
    case VideoGradeControl::saturation: return QStringLiteral("saturation");
    case VideoGradeControl::hue: return QStringLiteral("hue");
    case VideoGradeControl::temperature: return QStringLiteral("temperature");
    case VideoGradeControl::tint: return QStringLiteral("tint");
    }
    return {};
}

VideoGradeValues VideoGradeValues::stored(const Clip& clip)
{
    VideoGradeValues out;
    const Effect* grade = firstEnabledGrade(clip.details().effects);
    if (!grade)
        return out;
    for (VideoGradeControl control : kAllVideoGradeControls) {
        const auto it = grade->parameters.constFind(gradeParameterKey(control));
        if (it == grade->parameters.constEnd())
            continue;
        if (const auto number = CodableNumber::of(*it))
            out[control] = *number;
    }
    return out;
}

void VideoGradeValues::writeInto(Clip& clip) const
{
    constexpr EffectType type = EffectTypeName::colorGrade;
    auto& effects = clip.editDetails().effects;
    auto it =
        std::find_if(effects.begin(), effects.end(), [&](const Effect& e) { return e.enabled && e.type == type; });
    if (it == effects.end()) {
        Effect effect;
        effect.id = type.name() + u'_' + clip.id;
        if (std::any_of(effects.cbegin(), effects.cend(), [&](const Effect& e) { return e.id == effect.id; }))
            effect.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        effect.type = type;
        effect.enabled = true;
        effects.append(std::move(effect));
        it = effects.end() - 1;
    }
    for (VideoGradeControl control : kAllVideoGradeControls)
        it->parameters.insert(gradeParameterKey(control), CodableValue((*this)[control]));
}

VideoGradeValues VideoGradeValues::whiteBalanced() const
{
    VideoGradeValues out = *this;
    for (const VideoGradeControl control : {VideoGradeControl::temperature, VideoGradeControl::tint}) {
        const double kept = out[control] * kWhiteBalanceKeep;
        out[control] = std::abs(kept) < 0.5 ? 0.0 : kept;
    }
    return out;
}

} // namespace oryn
