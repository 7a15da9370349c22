/*
 * Translates between a clip's effect list and the audio chain that one of those effects packs into
 * its `nodes` parameter. `expand` flattens the list so that chain nodes stand beside ordinary
 * effects, `chainOf` reads the first chain into typed nodes, and `withChain` puts such a chain
 * back into a list. The two readers treat an unknown kind differently: `expand` keeps it as an
 * entry, `chainOf` leaves it out.
 */
#include "Core/Engine/Audio/AudioEffectChainCodec.h"

#include "Core/Models/Audio/AudioChainKindName.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::AudioEffectChainCodec {

// Nodes take the place of their chain, so processing order is kept: gain, chain of A and B, delay
// becomes gain, A, B, delay. A disabled chain drops out with all its nodes, while a disabled
// single effect or node stays in with its flag off.
QList<Effect> expand(const QList<Effect>& effects)
{
    QList<Effect> result;
    for (const Effect& effect : effects) {
        // The channel routing is read where the clip's source is opened, not as a treatment.
        if (effect.type == EffectTypeName::audioChannelRouting)
            continue;
        if (effect.type != EffectTypeName::audioEffectChain) {
            result.append(effect);
            continue;
        }
        if (!effect.enabled)
            continue;
        // The value is held in a local because `value` returns a copy and `asArray` a pointer into
        // it; chaining the calls would leave the pointer dangling. The locals in the loop below
        // serve the same purpose.
        const CodableValue nodes = effect.parameters.value(QStringLiteral("nodes"));
        const CodableValue::Array* list = nodes.asArray();
        if (!list)
            continue;
        for (const CodableValue& item : *list) {
            const CodableValue::Object* node = item.asObject();
            if (!node)
                continue;
            const CodableValue typeValue = node->value(QStringLiteral("type"));
            const QString* type = typeValue.asString();
            if (!type)
                continue;
            Effect entry;
            const CodableValue idValue = node->value(QStringLiteral("id"));
            if (const QString* id = idValue.asString())
                entry.id = *id;
            // A kind this build does not know keeps its stored kind as its type: it
            // plays nothing, as no clip effect of that name would.
            const std::optional<AudioEffectType> kind = typeFromStoredKind(*type);
            entry.type = kind ? AudioChainKindName::effectTypeOf(*kind) : EffectType::fromStored(typeValue);
            const CodableValue enabledValue = node->value(QStringLiteral("enabled"));
            const bool* enabled = enabledValue.asBool();
            // A missing flag, or one that is not a boolean, counts as on; only a stored false
            // switches the node off.
            entry.enabled = !enabled || *enabled;
            const CodableValue parametersValue = node->value(QStringLiteral("parameters"));
            // The parameters are copied as stored, with no filter on their type.
            if (const CodableValue::Object* parameters = parametersValue.asObject())
                entry.parameters = *parameters;
            result.append(entry);
        }
    }
    return result;
}

namespace {

// Used by both `chainOf` and `withChain`, so the chain that is read is also the one that is
// replaced.
bool isChain(const Effect& effect)
{
    return effect.type == AudioEffectChainCodec::kChainType;
}

} // namespace

// Without a chain effect the result is a default chain. The effect's own enabled flag is not
// looked at, so a disabled chain is read as well.
AudioEffectChain chainOf(const QList<Effect>& effects)
{
    AudioEffectChain chain;
    for (const Effect& effect : effects) {
        if (!isChain(effect))
            continue;
        chain.id = effect.id;
        const CodableValue nodes = effect.parameters.value(QStringLiteral("nodes"));
        const CodableValue::Array* list = nodes.asArray();
        // The first chain decides even when its node list is missing or is not an array: the
        // result then has its id and no added nodes, and later chains are not tried.
        if (!list)
            break;
        for (const CodableValue& item : *list) {
            const CodableValue::Object* object = item.asObject();
            if (!object)
                continue;
            const CodableValue kindValue = object->value(QStringLiteral("type"));
            const QString* kind = kindValue.asString();
            const auto type = kind ? typeFromStoredKind(*kind) : std::nullopt;
            if (!type)
                continue;
            AudioEffectNode node;
            node.type = *type;
            const CodableValue idValue = object->value(QStringLiteral("id"));
            if (const QString* id = idValue.asString())
                node.id = *id;
            const CodableValue enabledValue = object->value(QStringLiteral("enabled"));
            const bool* enabled = enabledValue.asBool();
            node.enabled = !enabled || *enabled;
            const CodableValue parametersValue = object->value(QStringLiteral("parameters"));
            if (const CodableValue::Object* parameters = parametersValue.asObject()) {
                // Only finite numbers are taken over; a parameter holding text or NaN is left out,
                // and the node itself stays.
                for (auto it = parameters->cbegin(); it != parameters->cend(); ++it) {
                    if (const auto number = CodableNumber::finite(it.value()))
                        node.parameters.insert(it.key(), *number);
                }
            }
            chain.nodes.append(node);
        }
        break;
    }
    return chain;
}

// Works on its own copy of the list and returns it. An empty chain removes the chain effect
// instead of storing an empty node list, and a list without one comes back unchanged.
QList<Effect> withChain(QList<Effect> effects, const AudioEffectChain& chain)
{
    const auto at = std::find_if(effects.begin(), effects.end(), isChain);
    if (chain.nodes.isEmpty()) {
        if (at != effects.end())
            effects.erase(at);
        return effects;
    }
    // The node list is built anew from `chain`, so nodes stored before are replaced as a whole,
    // not merged.
    CodableValue::Array nodes;
    for (const AudioEffectNode& node : chain.nodes) {
        CodableValue::Object parameters;
        for (auto it = node.parameters.cbegin(); it != node.parameters.cend(); ++it)
            parameters.insert(it.key(), CodableValue(it.value()));
        CodableValue::Object object;
        object.insert(QStringLiteral("id"), CodableValue(node.id));
        object.insert(QStringLiteral("type"), CodableValue(storedKind(node.type)));
        object.insert(QStringLiteral("enabled"), CodableValue(node.enabled));
        object.insert(QStringLiteral("parameters"), CodableValue(std::move(parameters)));
        nodes.append(CodableValue(std::move(object)));
    }
    // Starting from the existing effect keeps its enabled flag and its other parameters; only
    // `nodes` is overwritten.
    Effect effect = at != effects.end() ? *at : Effect{};
    // An existing effect keeps its id, whatever the chain's is. The chain's id is used next, and a
    // new one is made only when both are empty.
    if (effect.id.isEmpty())
        effect.id = chain.id.isEmpty() ? newUuidString() : chain.id;
    effect.type = AudioEffectChainCodec::kChainType;
    effect.parameters.insert(QStringLiteral("nodes"), CodableValue(std::move(nodes)));
    // Written back at its old position, because its place among the other effects sets the order
    // `expand` gives. `at` is still valid here, as the list has not been changed since the search.
    if (at != effects.end())
        *at = effect;
    else
        effects.append(effect);
    return effects;
}

} // namespace oryn::AudioEffectChainCodec
