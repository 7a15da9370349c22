#include "Core/Store/Inspector/VideoGradeValues.h"

#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Models/Clip.h"
#include "Core/Models/CodableNumber.h"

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

} // namespace oryn
