/*
 * Presents the sound effects of a clip as one flat list of nodes and computes edits to them. A
 * node is a plain effect, an entry of a rack stored as JSON, or an entry of a chain container, and
 * its key leads back to that place through `find`. `add`, `remove`, `setEnabled` and
 * `setParameter` work on a copy of the effects list and return it with a name for the undo step;
 * nothing reaches the timeline until `commit`. Nodes the mix will not play carry the reason in
 * `notHeard`, which `summary` turns into a sentence.
 */
#include "Core/Store/Audio/ClipSoundChain.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/ChannelRouting.h"
#include "Core/Engine/Audio/ClipSoundShift.h"
#include "Core/Engine/Audio/Effects/CreativeAudioProcessor.h"
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Audio/Effects/EffectsRackSettings.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Audio/AudioChainKindName.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/AudioEffectChainEdits.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn::ClipSoundChain {

namespace {

namespace Container = AudioEffectChainEdits;

constexpr QLatin1String kNoProcessor{"the mix has no processor for it"};

// Names of the sound effects other panels write, as the user met them there.
QString effectName(EffectType type)
{
    static const QHash<EffectType, QString> names{
        {EffectTypeName::compressor, QStringLiteral("Compressor")},
        {EffectTypeName::audioEq, QStringLiteral("EQ")},
        {EffectTypeName::parametricEq, QStringLiteral("Parametric EQ")},
        {EffectTypeName::audioLimiter, QStringLiteral("Limiter")},
        {EffectTypeName::noiseReduction, QStringLiteral("Noise Reduction")},
        {EffectTypeName::audioDebreath, QStringLiteral("De-Breath")},
        {EffectTypeName::audioDereverb, QStringLiteral("De-Reverb")},
        {EffectTypeName::aiAudioEnhance, QStringLiteral("Audio Enhance")},
        {EffectTypeName::pitchShift, QStringLiteral("Pitch Shift")},
        {EffectTypeName::audioGain, QStringLiteral("Gain")},
        {EffectTypeName::gainStaging, QStringLiteral("Gain Staging")},
    };
    if (const auto it = names.constFind(type); it != names.constEnd())
        return *it;
    // Creative effects carry their display name in the type itself, after the prefix.
    const QLatin1String creative(CreativeAudioProcessor::kTypePrefix);
    const QString text = type.name();
    if (text.startsWith(creative))
        return text.mid(creative.size());
    // "audio_room_tone" → "Room Tone".
    QString words = text.startsWith(QLatin1String("audio_")) ? text.mid(6) : text;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i == 0 || words[i - 1] == QLatin1Char(' '))
            words[i] = words[i].toUpper();
    }
    // A type that is nothing but the prefix leaves no words, so its raw name is shown rather than
    // an empty label.
    return words.isEmpty() ? text : words;
}

bool isContainer(const Effect& e)
{
    return e.type == Container::kChainType;
}

bool isRack(const Effect& e)
{
    return e.type == EffectsRackProcessor::kEffectType;
}

// A sound treatment the mix reads as a clip effect: what it has a processor for,
// and what is named as sound but has none (reported by the mix as not processed).
// Routing and sync offsets shape how the clip is read, not how it sounds.
bool isSound(const Effect& e)
{
    if (e.type == ChannelRouting::kEffectType || e.type == ClipSoundShift::kEffectType)
        return false;
    // The registry is asked as well because a type can have a processor without the "audio_"
    // prefix.
    return e.type.view().startsWith(u"audio_") || AudioEffectRegistry::shared().contains(e.type);
}

// The kind of a plain effect the panel added ("audio_compressor" → compressor).
std::optional<AudioEffectType> kindOf(const Effect& e)
{
    // Searches the mapping used by `add` backwards. An effect with no kind is still listed, but
    // its parameters are neither shown nor changed here.
    for (const AudioEffectType kind : allCases<AudioEffectType>()) {
        if (AudioChainKindName::effectTypeOf(kind) == e.type)
            return kind;
    }
    return std::nullopt;
}

// Gives a decoded copy, or nothing when the text is missing, is no string or does not decode.
// Changes to the copy count only after `writeRack`.
std::optional<EffectsRackSettings> rackOf(const Effect& e)
{
    const CodableValue text = e.parameters.value(QStringLiteral("settingsJSON"));
    const QString* json = text.asString();
    if (!json)
        return std::nullopt;
    auto rack = decodeValue<EffectsRackSettings>(json->toUtf8());
    return rack ? std::optional(*rack) : std::nullopt;
}

void writeRack(Effect& e, const EffectsRackSettings& rack)
{
    // If encoding fails, the stored text stays as it was.
    if (const auto text = encodeValue(rack))
        e.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*text)));
}

QString keyOf(qsizetype index, const QString& id)
{
    // The index tells apart effects that share an ID. It also ties a key to one state of the list:
    // when an effect before it is added or removed, "2:A" becomes "3:A" or "1:A", so keys are
    // taken afresh from `nodes` after an edit.
    return QStringLiteral("%1:%2").arg(index).arg(id);
}

bool isRackEntryKnown(const QString& name)
{
    for (const AudioEffect& entry : AudioEffect::catalogue())
        if (entry.name == name)
            return true;
    return false;
}

// Where a key points: the effect, and the entry inside it (-1 for the effect itself).
struct Place {
    qsizetype effect = -1;
    qsizetype entry = -1;
};

// Resolves the three forms of key that `nodes` makes: "2:A" is a plain effect, "2:A/0:B" the first
// entry of a rack or container, and "2:A/" a rack whose record does not read. A key that matches
// nothing gives no place, and the edits then return no change.
std::optional<Place> find(const QList<Effect>& effects, const QString& key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString outer = slash < 0 ? key : key.left(slash);
    for (qsizetype i = 0; i < effects.size(); ++i) {
        if (keyOf(i, effects[i].id) != outer)
            continue;
        // Racks and containers are not nodes themselves, so a key without a slash does not reach
        // them.
        if (slash < 0)
            return isSound(effects[i]) && !isRack(effects[i]) && !isContainer(effects[i]) ? std::optional(Place{i, -1})
                                                                                          : std::nullopt;
        const QString inner = key.mid(slash + 1);
        if (isRack(effects[i])) {
            const auto rack = rackOf(effects[i]);
            if (!rack) // a record that does not read is one node: the rack itself
                return inner.isEmpty() ? std::optional(Place{i, -1}) : std::nullopt;
            for (qsizetype k = 0; rack && k < rack->effects.size(); ++k)
                if (keyOf(k, rack->effects[k].id) == inner)
                    return Place{i, k};
        } else if (isContainer(effects[i])) {
            // `Container::nodes` reads a clip, so a temporary one holding just this effect is
            // passed.
            Clip holder;
            holder.editDetails().effects = {effects[i]};
            const QList<Effect> entries = Container::nodes(holder);
            for (qsizetype k = 0; k < entries.size(); ++k)
                if (keyOf(k, entries[k].id) == inner)
                    return Place{i, k};
        }
        // The outer key includes the index, so no other effect can match and the search ends here.
        return std::nullopt;
    }
    return std::nullopt;
}

QList<Effect> containerEntries(const Effect& container)
{
    Clip holder;
    holder.editDetails().effects = {container};
    return Container::nodes(holder);
}

// The container effect with `entries` in place of its own; none when it empties.
std::optional<Effect> withEntries(const Effect& container, const QList<Effect>& entries)
{
    // Nothing is returned for an empty list so that the caller removes the container instead of
    // leaving an empty one on the clip.
    if (entries.isEmpty())
        return std::nullopt;
    // The container goes in as a list of one, and its updated form is taken back out of the
    // result.
    return Container::withChain({container}, entries).first();
}

// Expects a place that `find` returned for the same list: the rack is decoded and the entry
// indexed without another check.
QString nameAt(const QList<Effect>& effects, const Place& at)
{
    const Effect& outer = effects[at.effect];
    if (at.entry < 0) {
        const auto kind = kindOf(outer);
        return kind ? rawValue(*kind) : effectName(outer.type);
    }
    if (isRack(outer))
        return rackOf(outer)->effects[at.entry].name;
    const Effect entry = containerEntries(outer)[at.entry];
    const auto kind = Container::typeOf(entry);
    return kind ? rawValue(*kind) : effectName(entry.type);
}

} // namespace

// Lists nodes in the order of the clip's effects, with the entries of a rack or container in place
// of their holder. The keys count positions in the full list, including effects that are skipped,
// because `find` counts the same way.
QList<Node> nodes(const Clip& clip)
{
    QList<Node> out;
    const QList<Effect>& effects = clip.details().effects;
    const AudioEffectRegistry& registry = AudioEffectRegistry::shared();
    for (qsizetype i = 0; i < effects.size(); ++i) {
        const Effect& e = effects[i];
        const QString outer = keyOf(i, e.id);
        if (isRack(e)) {
            const auto rack = rackOf(e);
            if (!rack) {
                // The trailing slash is the form `find` accepts for an unreadable rack, so it can
                // still be removed or switched as a whole.
                out.append({outer + QStringLiteral("/"),
                            Node::Home::rackEntry,
                            QStringLiteral("Effects Rack"),
                            std::nullopt,
                            e.enabled,
                            {},
                            QStringLiteral("its stored settings could not be read")});
                continue;
            }
            // Counts the entries that take up one of the rack's stages.
            int sounding = 0;
            for (qsizetype k = 0; k < rack->effects.size(); ++k) {
                const AudioEffect& entry = rack->effects[k];
                Node node{outer + QLatin1Char('/') + keyOf(k, entry.id),
                          Node::Home::rackEntry,
                          entry.name,
                          std::nullopt,
                          e.enabled && entry.enabled,
                          {},
                          {}};
                // The order of the tests matters: `sounding` rises only for a known entry that is
                // on in a rack that is not bypassed. With a limit of 2, entries that are on, off,
                // on and on give counts of 1, 1, 2 and 3, so only the fourth is reported as beyond
                // the limit.
                if (!isRackEntryKnown(entry.name))
                    node.notHeard = QString(kNoProcessor);
                else if (rack->masterBypass)
                    node.notHeard = QStringLiteral("the rack's Bypass All is on");
                else if (entry.enabled && ++sounding > EffectsRackProcessor::kMaxStages)
                    node.notHeard = QStringLiteral("the rack plays only its first %1")
                                        .arg(CountText::of(EffectsRackProcessor::kMaxStages, u"entry", u"entries"));
                out.append(node);
            }
            continue;
        }
        if (isContainer(e)) {
            const QList<Effect> entries = containerEntries(e);
            for (qsizetype k = 0; k < entries.size(); ++k) {
                const Effect& entry = entries[k];
                const auto kind = Container::typeOf(entry);
                Node node{outer + QLatin1Char('/') + keyOf(k, entry.id),
                          Node::Home::chainEntry,
                          kind ? rawValue(*kind) : effectName(entry.type),
                          kind,
                          e.enabled && entry.enabled,
                          kind ? entry.parameters : QMap<QString, CodableValue>{},
                          {}};
                // The kind is tested first, since there is no effect type to look up without one.
                if (!kind || !registry.contains(AudioChainKindName::effectTypeOf(*kind)))
                    node.notHeard = QString(kNoProcessor);
                out.append(node);
            }
            continue;
        }
        if (!isSound(e))
            continue;
        const auto kind = kindOf(e);
        // Parameters are handed out only with a kind, matching `setParameter`, which refuses
        // effects without one.
        Node node{outer, Node::Home::effect, kind ? rawValue(*kind) : effectName(e.type),
                  kind,  e.enabled,          kind ? e.parameters : QMap<QString, CodableValue>{},
                  {}};
        if (!registry.contains(e.type))
            node.notHeard = QString(kNoProcessor);
        out.append(node);
    }
    return out;
}

// Puts each node in exactly one group, and leaves out groups that stay empty. Gain switched on and
// EQ switched off give "Heard in playback and export: Gain. Off: EQ."; no nodes give an empty
// string.
QString summary(const QList<Node>& nodes)
{
    QStringList heard, off, unheard;
    for (const Node& node : nodes) {
        // Tested before the switch, so a node that cannot be heard is listed with its reason even
        // when it is off.
        if (!node.notHeard.isEmpty())
            unheard << node.name + QStringLiteral(" (") + node.notHeard + QLatin1Char(')');
        else if (!node.enabled)
            off << node.name;
        else
            heard << node.name;
    }
    QStringList parts;
    if (!heard.isEmpty())
        parts << QStringLiteral("Heard in playback and export: ") + heard.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!off.isEmpty())
        parts << QStringLiteral("Off: ") + off.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!unheard.isEmpty())
        parts << QStringLiteral("Not heard: ") + unheard.join(QStringLiteral(", ")) + QLatin1Char('.');
    return parts.join(QLatin1Char(' '));
}

// The new effect goes to the end of the clip's own list, not into a rack or container, with a new
// ID and the default parameters of its kind.
std::optional<Change> add(const QList<Effect>& effects, AudioEffectType kind)
{
    Effect e;
    e.id = newUuidString();
    e.type = AudioChainKindName::effectTypeOf(kind);
    for (const auto& [key, value] : defaultParameters(kind))
        e.parameters.insert(key, CodableValue(value));
    Change change{effects, QStringLiteral("Add ") + rawValue(kind)};
    change.effects.append(e);
    return change;
}

std::optional<Change> remove(const QList<Effect>& effects, const QString& key)
{
    const auto at = find(effects, key);
    if (!at)
        return std::nullopt;
    // The name is taken from the unchanged list, where the place still points at the node being
    // removed.
    Change change{effects, QStringLiteral("Remove ") + nameAt(effects, *at)};
    Effect& outer = change.effects[at->effect];
    if (at->entry < 0) {
        // This ends the use of `outer`, which refers into the list and is not valid after the
        // removal.
        change.effects.removeAt(at->effect);
    } else if (isRack(outer)) {
        EffectsRackSettings rack = *rackOf(outer);
        rack.effects.removeAt(at->entry);
        // A rack that loses its last entry goes from the clip with it, just as an emptied
        // container does below.
        if (rack.effects.isEmpty())
            change.effects.removeAt(at->effect);
        else
            writeRack(outer, rack);
    } else {
        QList<Effect> entries = containerEntries(outer);
        entries.removeAt(at->entry);
        if (const auto kept = withEntries(outer, entries))
            outer = *kept;
        else
            change.effects.removeAt(at->effect);
    }
    return change;
}

std::optional<Change> setEnabled(const QList<Effect>& effects, const QString& key, bool enabled)
{
    const auto at = find(effects, key);
    if (!at)
        return std::nullopt;
    Change change{effects, (enabled ? QStringLiteral("Turn On ") : QStringLiteral("Turn Off ")) + nameAt(effects, *at)};
    Effect& outer = change.effects[at->effect];
    // Turning an entry on turns on what holds it; turning it off leaves the holder
    // as it is, so the other entries keep sounding.
    if (at->entry < 0) {
        outer.enabled = enabled;
    } else if (isRack(outer)) {
        EffectsRackSettings rack = *rackOf(outer);
        rack.effects[at->entry].enabled = enabled;
        writeRack(outer, rack);
        // Turning on one entry of a rack that was off also brings back the entries that were left
        // on inside it, since a node sounds only when both switches are on.
        outer.enabled = outer.enabled || enabled;
    } else {
        QList<Effect> entries = containerEntries(outer);
        entries[at->entry].enabled = enabled;
        // The result can be used without a check: `find` located an entry, so the list is not
        // empty.
        outer = *withEntries(outer, entries);
        outer.enabled = outer.enabled || enabled;
    }
    // A switch already in the wanted position gives no change, so the caller has no step to
    // commit.
    if (change.effects == effects)
        return std::nullopt;
    return change;
}

std::optional<Change> setParameter(const QList<Effect>& effects, const QString& key, const QString& parameter,
                                   double value)
{
    // An infinite or NaN value is refused before it can reach the stored parameters.
    if (!std::isfinite(value) || parameter.isEmpty())
        return std::nullopt;
    const auto at = find(effects, key);
    if (!at)
        return std::nullopt;
    Change change{effects,
                  QStringLiteral("Change ") + nameAt(effects, *at) + QLatin1Char(' ') + parameterLabel(parameter)};
    Effect& outer = change.effects[at->effect];
    if (at->entry < 0) {
        // Effects without a kind here belong to other panels and are left unchanged.
        if (!kindOf(outer))
            return std::nullopt;
        // Adds the parameter when the effect lacks it; the name is not compared with those the
        // kind knows.
        outer.parameters.insert(parameter, CodableValue(value));
    } else if (isContainer(outer)) {
        QList<Effect> entries = containerEntries(outer);
        if (!Container::typeOf(entries[at->entry]))
            return std::nullopt;
        entries[at->entry].parameters.insert(parameter, CodableValue(value));
        outer = *withEntries(outer, entries);
    } else {
        return std::nullopt; // a rack entry plays its preset: it has no parameters here
    }
    if (change.effects == effects)
        return std::nullopt;
    return change;
}

// Puts a computed change on the clip as one undoable step. False when there is no current
// timeline, the clip is not on it or the effects are already the same.
bool commit(EditorStore& store, const QString& clipID, const Change& change, const QString& mergeKey)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before || !findClip(*before, clipID))
        return false;
    Timeline after = *before;
    // Replaces the whole list, so the change has to be computed from the clip's current effects;
    // an edit made in between would be overwritten.
    mutateClip(after, clipID, [&](Clip& clip) { clip.editDetails().effects = change.effects; });
    if (after == *before)
        return false;
    // Passing the same non-empty key for the changes of one slider drag lets them fold into one
    // step.
    store.execute(std::make_shared<const TimelineSnapshotCommand>(change.name, *before, after, false), mergeKey);
    return true;
}

// Starts a new word at each capital after the first character and raises the first letter:
// "attackTime" becomes "Attack Time". The label is used in the undo step names of `setParameter`.
QString parameterLabel(const QString& key)
{
    QString label;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (i == 0)
            label += c.toUpper();
        else if (c.isUpper())
            label += QLatin1Char(' ') + c;
        else
            label += c;
    }
    return label;
}

double parameter(const Node& node, const QString& key)
{
    // A parameter that is missing or is no number reads as 0, the same as a stored 0.
    return CodableNumber::of(node.parameters.value(key)).value_or(0.0);
}

} // namespace oryn::ClipSoundChain
