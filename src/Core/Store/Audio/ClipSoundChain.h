#pragma once

#include "Core/Models/Audio/AudioEffectType.h"
#include "Core/Models/Effects/Effect.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct Clip;

/// The sound treatments of one clip as the effect chain panel lists them: every
/// effect in the clip's own effects that the mix treats as sound, in the order the
/// mix hears them. Three kinds of effect carry them, and each node is written back
/// where it lives:
///
///     clip effects [grade, compressor, audio_effects_rack{Room Reverb, Chorus},
///                   audio_effect_chain{eq}, audio_gate]
///     nodes:       Compressor · Room Reverb · Chorus · EQ · Gate
///
/// - a plain sound effect (the browser's compressor, the inspector's EQ, a node
///   the panel added as "audio_<kind>");
/// - an entry of an effects rack ("audio_effects_rack", the rack panel's and the
///   browser's Room Reverb, Analog Delay and Stereo Spread), shown by the rack's
///   entry name;
/// - an entry of an older project's chain container ("audio_effect_chain").
///
/// A node added here goes at the end of the clip's effects as its own effect
/// "audio_<kind>" with the kind's defaults, so it is heard last, as it is listed.
/// Every change is one named undo step on the clip ("Add Compressor", "Remove Room
/// Reverb", "Turn Off EQ", "Change Compressor Ratio"); a slider drag folds into one
/// step under its merge key. Each node says whether the mix hears it, and why not.
namespace ClipSoundChain {

struct Node {
    enum class Home { effect, rackEntry, chainEntry };
    /// Stable while the clip's effects stay as they are: the effect's id, or the
    /// rack's (or container's) id, "/" and the entry's id.
    QString key;
    Home home = Home::effect;
    QString name; ///< "Compressor", "Room Reverb", "Gain Staging", ...
    /// The kind whose parameters the panel edits; none for a rack entry or an
    /// effect the panel shows but does not tune.
    std::optional<AudioEffectType> kind;
    bool enabled = true;
    QMap<QString, CodableValue> parameters; ///< only for a node with a kind
    /// Empty when the mix plays the node while it is on; else why it does not
    /// ("the mix has no processor for it", "the rack's Bypass All is on", ...).
    QString notHeard;

    bool operator==(const Node&) const = default;
};

QList<Node> nodes(const Clip& clip);

/// The sentence the panel shows under the nodes: which are heard, which are off,
/// and which are not heard and why. Empty without nodes.
QString summary(const QList<Node>& nodes);

/// One edit of the clip's effects, named for what it changes; none when it would
/// change nothing (an unknown key, a value already set, a non-finite number).
struct Change {
    QList<Effect> effects;
    QString name;
};
std::optional<Change> add(const QList<Effect>& effects, AudioEffectType kind);
std::optional<Change> remove(const QList<Effect>& effects, const QString& key);
std::optional<Change> setEnabled(const QList<Effect>& effects, const QString& key, bool enabled);
std::optional<Change> setParameter(const QList<Effect>& effects, const QString& key, const QString& parameter,
                                   double value);

/// Writes `change` to the clip `clipID` of the current timeline as one undo step
/// (folded into the newest under a non-empty `mergeKey`). False when the clip is
/// not there or nothing changed.
bool commit(EditorStore& store, const QString& clipID, const Change& change, const QString& mergeKey = {});

/// "makeupGain" → "Makeup Gain".
QString parameterLabel(const QString& key);
/// The node's value of `key` (0 when it has none or it is not a number).
double parameter(const Node& node, const QString& key);

} // namespace ClipSoundChain

} // namespace oryn
