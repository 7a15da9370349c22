#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/AudioSettings.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/TransitionEffect.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

// Clip-attribute rules of the clip menu that several entry points share (the
// menu, the inspector, AI commands). Pure functions.
namespace ClipMenuEdits {

/// The transition a type choice gives a clip: the new type with no parameters,
/// keeping the old transition's length and alignment (30 frames, "centered"
/// for a clip without one).
TransitionEffect transitionOfType(const std::optional<TransitionEffect>& existing, const QString& type);

/// The alignment one of the reserved tokens "__align_start__",
/// "__align_center__", "__align_end__" stands for; none for any other text.
std::optional<QString> alignmentForToken(const QString& token);

/// The clip with pasted attributes: the effects replaced by copies re-identified
/// as "<type>_<clip id>", the audio replaced, and the speed replaced when one
/// was copied (else the clip keeps its own).
Clip withPastedAttributes(Clip clip, const QList<Effect>& effects, const AudioSettings& audio,
                          const std::optional<double>& speed);

/// The default edit-point transition: a centred crossfade of
/// 2 × max(⌊frameRate × 0.5⌋, 15) frames.
TransitionEffect defaultTransition(double frameRate);

} // namespace ClipMenuEdits

} // namespace oryn
