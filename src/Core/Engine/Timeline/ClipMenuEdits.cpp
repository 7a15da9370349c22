/*
 * Works out transitions and pasted attributes as new values, leaving it to the caller to put them
 * into a timeline.
 */
#include "Core/Engine/Timeline/ClipMenuEdits.h"

#include <cmath>

namespace oryn::ClipMenuEdits {

TransitionEffect transitionOfType(const std::optional<TransitionEffect>& existing, const QString& type)
{
    TransitionEffect transition;
    transition.type = type;
    transition.durationFrames = existing ? existing->durationFrames : 30;
    transition.alignment = existing ? existing->alignment : QStringLiteral("centered");
    return transition;
}

std::optional<QString> alignmentForToken(const QString& token)
{
    if (token == QLatin1String("__align_start__"))
        return QStringLiteral("start_on_cut");
    if (token == QLatin1String("__align_center__"))
        return QStringLiteral("centered");
    if (token == QLatin1String("__align_end__"))
        return QStringLiteral("end_on_cut");
    return std::nullopt;
}

// The clip is taken by value, so the changes land on a copy. Effect ids are rebuilt from the
// target clip's id, so they no longer name the clip they were copied from. Pasting a speed leaves
// durationFrames as it was.
Clip withPastedAttributes(Clip clip, const QList<Effect>& effects, const AudioSettings& audio,
                          const std::optional<double>& speed)
{
    QList<Effect> pasted = effects;
    for (Effect& effect : pasted)
        effect.id = effect.type.name() + QLatin1Char('_') + clip.id;
    clip.editDetails().effects = pasted;
    clip.editDetails().audio = audio;
    if (speed)
        clip.editDetails().speed = speed;
    return clip;
}

TransitionEffect defaultTransition(double frameRate)
{
    // A non-finite rate from a damaged document counts as the floor.
    const double half = std::isfinite(frameRate) ? std::floor(frameRate * 0.5) : 0.0;
    // A rate of 29.97 halves to 14 and is raised to 15, giving 30 frames; 50 gives 25 and so 50
    // frames. The upper bound keeps the conversion to an integer and the doubling within range.
    const qint64 halfFrames = half >= 15.0 && half < 1e15 ? qint64(half) : 15;
    TransitionEffect transition;
    transition.type = QStringLiteral("crossfade");
    transition.durationFrames = 2 * halfFrames;
    transition.alignment = QStringLiteral("centered");
    return transition;
}

} // namespace oryn::ClipMenuEdits
