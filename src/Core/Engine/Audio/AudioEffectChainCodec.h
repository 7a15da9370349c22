#pragma once

#include "Core/Models/Audio/AudioEffectChain.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QList>

namespace oryn::AudioEffectChainCodec {

/// A clip's effect chain travels on the clip as one effect of type
/// "audio_effect_chain" (so copy, paste and undo carry it), whose parameter
/// "nodes" is an array of objects {"id", "type", "enabled", "parameters"}: the
/// chain's entries in order, `type` being the entry's kind ("compressor", "eq",
/// "deEsser", ...) and `parameters` an object of numbers.
///
/// `expand` gives the effects the mix hears, in stack order: each
/// chain entry becomes the clip effect that plays its kind
/// (`AudioChainKindName::effectTypeOf`: "audio_" + kind), in place of the chain
/// effect (none when the chain effect is disabled); an entry of a kind this build
/// does not know keeps its stored kind as its type; other effects stay as they are.
QList<Effect> expand(const QList<Effect>& effects);

/// The effect type that carries a clip's chain.
inline constexpr EffectType kChainType = EffectTypeName::audioEffectChain;

/// The chain a clip's effects carry (the first chain effect); an empty chain with
/// no id when there is none. Entries of an unknown kind are left out; numbers
/// stored as integers read as numbers.
AudioEffectChain chainOf(const QList<Effect>& effects);
/// The effects with `chain` in place of the chain effect (added at the end when
/// there was none); an empty chain removes the chain effect.
QList<Effect> withChain(QList<Effect> effects, const AudioEffectChain& chain);

} // namespace oryn::AudioEffectChainCodec
