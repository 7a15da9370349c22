/*
 * Translates between the entries stored inside a clip's chain effect and a plain list of Effect
 * values, and writes an edited list back. An edit typically reads the list with nodes(), changes
 * it, and passes the whole list to commit(), which rebuilds the container through withChain and
 * runs one undoable command. The functions keep no state of their own; the clip on the timeline is
 * the single source.
 */
#include "Core/Store/Audio/AudioEffectChainEdits.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Audio/AudioChainKindName.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/EditorStore.h"

#include <QUuid>

namespace oryn::AudioEffectChainEdits {

namespace {

EffectType chainType()
{
    return kChainType;
}

// Tolerates incomplete entries: a missing id stays empty, missing parameters stay at none, and an
// entry without a boolean "enabled" counts as switched on.
Effect nodeFrom(const CodableValue::Object& object)
{
    Effect node;
    const CodableValue id = object.value(QStringLiteral("id"));
    if (const QString* text = id.asString())
        node.id = *text;
    const CodableValue type = object.value(QStringLiteral("type"));
    node.type = EffectType::fromStored(type);
    const CodableValue enabled = object.value(QStringLiteral("enabled"));
    node.enabled = !enabled.asBool() || *enabled.asBool();
    const CodableValue parameters = object.value(QStringLiteral("parameters"));
    if (const CodableValue::Object* values = parameters.asObject())
        node.parameters = *values;
    return node;
}

// The counterpart of nodeFrom; both must use the same four keys, or an entry would lose a field on
// its way through an edit.
CodableValue objectFrom(const Effect& node)
{
    CodableValue::Object object;
    object.insert(QStringLiteral("id"), CodableValue(node.id));
    object.insert(QStringLiteral("type"), CodableValue(node.type.name()));
    object.insert(QStringLiteral("enabled"), CodableValue(node.enabled));
    object.insert(QStringLiteral("parameters"), CodableValue(node.parameters));
    return CodableValue(object);
}

} // namespace

QList<Effect> nodes(const Clip& clip)
{
    QList<Effect> result;
    for (const Effect& effect : clip.details().effects) {
        if (effect.type != chainType())
            continue;
        const CodableValue list = effect.parameters.value(QStringLiteral("nodes"));
        if (const CodableValue::Array* items = list.asArray())
            for (const CodableValue& item : *items)
                if (const CodableValue::Object* object = item.asObject())
                    result.append(nodeFrom(*object));
        // Just the first chain effect is read, the same one withChain replaces, so reading and
        // writing meet in one container. List items that are not objects are skipped.
        break;
    }
    return result;
}

Effect newNode(AudioEffectType type)
{
    Effect node;
    node.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    node.type = AudioChainKindName::of(type);
    for (const auto& [key, value] : defaultParameters(type))
        node.parameters.insert(key, CodableValue(value));
    return node;
}

std::optional<AudioEffectType> typeOf(const Effect& node)
{
    // Empty when the stored kind matches no known type, so callers must be ready for entries they
    // cannot name.
    return typeFromStoredKind(node.type.name());
}

double parameter(const Effect& node, const QString& key)
{
    return CodableNumber::of(node.parameters.value(key)).value_or(0.0);
}

QList<Effect> withChain(const QList<Effect>& effects, const QList<Effect>& chain)
{
    CodableValue::Array items;
    for (const Effect& node : chain)
        items.append(objectFrom(node));
    QList<Effect> result = effects;
    for (Effect& effect : result) {
        if (effect.type == chainType()) {
            // Replaces the "nodes" value alone: the container keeps its id, its place, its switch
            // and its other parameters. An empty `chain` stores an empty array and does not remove
            // the effect.
            effect.parameters.insert(QStringLiteral("nodes"), CodableValue(items));
            return result;
        }
    }
    // Reached when the clip has no container yet; an empty `chain` creates one too.
    Effect effect;
    effect.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    effect.type = chainType();
    effect.parameters.insert(QStringLiteral("nodes"), CodableValue(items));
    result.append(effect);
    return result;
}

bool commit(EditorStore& store, const QString& clipID, const QList<Effect>& chain, const QString& name,
            const QString& mergeKey)
{
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before || !findClip(*before, clipID))
        return false;
    Timeline after = *before;
    mutateClip(after, clipID,
               [&](Clip& clip) { clip.editDetails().effects = withChain(clip.details().effects, chain); });
    // Comparing whole timelines keeps an edit without effect, such as a slider set to its old
    // value, from adding an undo step.
    if (after == *before)
        return false;
    store.execute(std::make_shared<const TimelineSnapshotCommand>(name, *before, after, false), mergeKey);
    return true;
}

} // namespace oryn::AudioEffectChainEdits
