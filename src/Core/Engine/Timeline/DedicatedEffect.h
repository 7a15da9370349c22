#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/Clip.h"

#include <QList>
#include <QString>

namespace oryn {

// Grade, curves, hue/saturation curves, equaliser and audio clean-up live in one
// dedicated effect per clip, found by type ("color_grade", "audio_eq",
// "ai_audio_enhance"): the first enabled one (the one that is seen or heard),
// else the first one the user switched off (edited and left off), else a new
// enabled effect with the id "<prefix><clip id>" holding exactly those keys.
namespace DedicatedEffect {

/// The clip's dedicated effect of the type, found or appended by the rule above.
Effect& findOrAdd(Clip& clip, EffectType type, const QString& idPrefix);
/// The dedicated effect of the type in the stack by the same rule, or null.
const Effect* find(const QList<Effect>& effects, EffectType type);

} // namespace DedicatedEffect

} // namespace oryn
