#pragma once

#include "Core/Models/Audio/AudioEffectType.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct Clip;

/// Edits of a clip's chain container: one "audio_effect_chain" effect holding
/// entries (see `AudioEffectChainCodec::expand`), as older projects store them, so
/// it follows copy, paste and undo; here each of its entries is an `Effect` whose
/// `type` is the entry's stored kind ("compressor", "deEsser", ...). The effect
/// chain panel lists these entries beside the clip's other sound effects and adds
/// new nodes as effects of their own (see ClipSoundChain).
///
///     before: clip effects [grade, audio_effect_chain{compressor}]
///     append(eq):          [grade, audio_effect_chain{compressor, eq}]
///
/// A clip without a chain gets one at the end of its effects on the first append;
/// removing the last entry keeps the (empty) chain effect, so its place in the stack
/// stays where the user had it.
namespace AudioEffectChainEdits {

inline constexpr EffectType kChainType = EffectTypeName::audioEffectChain;

/// The chain's entries in order; none when the clip has no chain.
QList<Effect> nodes(const Clip& clip);
/// A new entry with a fresh id, enabled, with the kind's default parameters.
Effect newNode(AudioEffectType type);
std::optional<AudioEffectType> typeOf(const Effect& node);
/// The entry's value of `key` (0 when it has none or it is not a number).
double parameter(const Effect& node, const QString& key);
/// `effects` with the chain's entries replaced by `chain`.
QList<Effect> withChain(const QList<Effect>& effects, const QList<Effect>& chain);

/// Writes `chain` to the clip as one undoable step named `name` (folded into the
/// newest step under a non-empty `mergeKey`, as a slider drag does). False when the
/// clip is not on the current timeline or nothing changed.
bool commit(EditorStore& store, const QString& clipID, const QList<Effect>& chain, const QString& name,
            const QString& mergeKey = {});

} // namespace AudioEffectChainEdits

} // namespace oryn
