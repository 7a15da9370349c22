#include "Core/Engine/Picture/EffectNodeRegistry.h"

#include "Core/Engine/Timeline/KeyframeSampling.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"

#include <QMutexLocker>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn {

void registerBuiltInEffectNodes(EffectNodeRegistry& registry); // BuiltInEffectNodes.cpp

const EffectParameterSchema* EffectNode::parameter(const QString& key) const
{
    for (const EffectParameterSchema& schema : parameters) {
        if (schema.key == key)
            return &schema;
    }
    return nullptr;
}

double EffectNode::number(const EffectValues& values, const QString& key) const
{
    const auto it = values.constFind(key);
    if (it != values.cend())
        if (const auto number = CodableNumber::of(*it))
            return *number;
    const EffectParameterSchema* schema = parameter(key);
    return schema ? CodableNumber::of(schema->defaultValue).value_or(0) : 0;
}

namespace {

// A stored value made to fit its schema; the default when it cannot.
CodableValue fitted(const EffectParameterSchema& schema, const CodableValue& value)
{
    switch (schema.kind) {
    case EffectParameterSchema::Kind::number:
        if (const auto n = CodableNumber::finite(value))
            return std::clamp(*n, schema.minimum, schema.maximum);
        return schema.defaultValue;
    case EffectParameterSchema::Kind::choice:
        if (const QString* s = value.asString(); s && schema.choices.contains(*s))
            return value;
        return schema.defaultValue;
    case EffectParameterSchema::Kind::flag:
        // Panels hand their switches on as numbers (1 on, 0 off).
        if (const auto n = CodableNumber::finite(value))
            return CodableValue(*n != 0);
        return value.asBool() ? value : schema.defaultValue;
    case EffectParameterSchema::Kind::text:
        // A stored text, or a stored list or object the node reads itself (a
        // board's pucks, a grade's curves).
        return value.asString() || value.asArray() || value.asObject() ? value : schema.defaultValue;
    }
    return schema.defaultValue;
}

} // namespace

EffectNodeRegistry::EffectNodeRegistry() = default;

EffectNodeRegistry& EffectNodeRegistry::shared()
{
    static EffectNodeRegistry* registry = [] {
        auto* r = new EffectNodeRegistry;
        registerBuiltInEffectNodes(*r);
        return r;
    }();
    return *registry;
}

bool EffectNodeRegistry::add(EffectNode node)
{
    QMutexLocker lock(&m_mutex);
    QStringList names = node.aliases;
    names.prepend(node.type);
    auto& nodes = m_nodes[int(node.role)];
    for (const QString& name : names) {
        if (name.isEmpty() || nodes.contains(name))
            return false;
    }
    auto shared = std::make_shared<const EffectNode>(std::move(node));
    for (const QString& name : names)
        nodes.emplace(name, shared);
    return true;
}

const EffectNode* EffectNodeRegistry::find(const QString& type, EffectNode::Role role) const
{
    QMutexLocker lock(&m_mutex);
    const auto& nodes = m_nodes[int(role)];
    const auto it = nodes.find(type);
    return it == nodes.end() ? nullptr : it->second.get();
}

const EffectNode* EffectNodeRegistry::find(const QString& type) const
{
    using Role = EffectNode::Role;
    for (const Role role : {Role::effect, Role::generator, Role::transition}) {
        if (const EffectNode* node = find(type, role))
            return node;
    }
    return nullptr;
}

QStringList EffectNodeRegistry::types() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const auto& nodes : m_nodes) {
        for (const auto& [name, node] : nodes) {
            if (name == node->type)
                out.append(name);
        }
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

EffectValues EffectNodeRegistry::sample(const Effect& effect, qint64 clipFrame) const
{
    const EffectNode* node = find(effect.type);
    if (!node)
        return effect.parameters;
    EffectValues values;
    for (const EffectParameterSchema& schema : node->parameters) {
        CodableValue value = effect.parameters.value(schema.key, schema.defaultValue);
        if (schema.keyframable && schema.kind == EffectParameterSchema::Kind::number) {
            if (const auto k = KeyframeSampling::valueAt(effect.keyframes, schema.key, clipFrame))
                value = *k;
        }
        values.insert(schema.key, fitted(schema, value));
    }
    return values;
}

// Hand-written codec: the keys are the node's parameter schema, known only at run
// time, each value fitted to its parameter's range; there is no record with fields
// to describe.
Json EffectNodeRegistry::toJson(const EffectNode& node, const EffectValues& values)
{
    Json json = Json::object();
    for (const EffectParameterSchema& schema : node.parameters)
        json[schema.key.toStdString()] = oryn::toJson(fitted(schema, values.value(schema.key, schema.defaultValue)));
    return json;
}

EffectValues EffectNodeRegistry::fromJson(const EffectNode& node, const Json& json)
{
    EffectValues values;
    for (const EffectParameterSchema& schema : node.parameters) {
        CodableValue value = schema.defaultValue;
        if (json.is_object()) {
            const auto it = json.find(schema.key.toStdString());
            CodableValue read;
            if (it != json.end() && oryn::fromJson(*it, read))
                value = read;
        }
        values.insert(schema.key, fitted(schema, value));
    }
    return values;
}

QList<EffectParameterSchema> EffectNodeRegistry::inspectorRows(const EffectNode& node)
{
    QList<EffectParameterSchema> rows = node.parameters;
    rows.removeIf([](const EffectParameterSchema& s) { return s.kind == EffectParameterSchema::Kind::text; });
    return rows;
}

const Effect* EffectNodeRegistry::firstEnabled(const QList<Effect>& effects, EffectType type)
{
    for (const Effect& e : effects) {
        if (e.enabled && e.type == type)
            return &e;
    }
    return nullptr;
}

} // namespace oryn
