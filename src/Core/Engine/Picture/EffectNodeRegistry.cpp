#include "Core/Engine/Picture/EffectNodeRegistry.h"

#include "Core/Models/Effect.h"

#include <QMutexLocker>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn {

void registerBuiltInEffectNodes(EffectNodeRegistry& registry); // BuiltInEffectNodes.cpp

const EffectParameterSpec* EffectNode::parameter(const QString& key) const
{
    for (const EffectParameterSpec& spec : parameters) {
        if (spec.key == key)
            return &spec;
    }
    return nullptr;
}

double EffectNode::number(const EffectValues& values, const QString& key) const
{
    const auto it = values.constFind(key);
    if (it != values.cend()) {
        if (const double* d = it->asDouble())
            return *d;
        if (const qint64* n = it->asInt())
            return double(*n);
    }
    const EffectParameterSpec* spec = parameter(key);
    if (spec) {
        if (const double* d = spec->defaultValue.asDouble())
            return *d;
        if (const qint64* n = spec->defaultValue.asInt())
            return double(*n);
    }
    return 0;
}

namespace {

std::optional<double> asNumber(const CodableValue& value)
{
    if (const double* d = value.asDouble())
        return std::isfinite(*d) ? std::optional(*d) : std::nullopt;
    if (const qint64* n = value.asInt())
        return double(*n);
    return std::nullopt;
}

// A stored value made to fit its spec; the default when it cannot.
CodableValue fitted(const EffectParameterSpec& spec, const CodableValue& value)
{
    switch (spec.kind) {
    case EffectParameterSpec::Kind::number:
        if (const auto n = asNumber(value))
            return std::clamp(*n, spec.minimum, spec.maximum);
        return spec.defaultValue;
    case EffectParameterSpec::Kind::choice:
        if (const QString* s = value.asString(); s && spec.choices.contains(*s))
            return value;
        return spec.defaultValue;
    case EffectParameterSpec::Kind::flag: return value.asBool() ? value : spec.defaultValue;
    }
    return spec.defaultValue;
}

// The keyframed value of a number at `frame`: linear between neighbours, held
// before the first and after the last; a hold keyframe keeps its value up to the next.
std::optional<double> keyframed(const QList<Keyframe>& keyframes, const QString& key, qint64 frame)
{
    const Keyframe* before = nullptr;
    const Keyframe* after = nullptr;
    for (const Keyframe& k : keyframes) {
        if (k.parameter != key || !asNumber(k.value))
            continue;
        if (k.frame <= frame && (!before || k.frame >= before->frame))
            before = &k;
        if (k.frame > frame && (!after || k.frame < after->frame))
            after = &k;
    }
    if (!before && !after)
        return std::nullopt;
    if (!before)
        return asNumber(after->value);
    if (!after || before->interpolation == KeyframeInterpolation::hold)
        return asNumber(before->value);
    double u = double(frame - before->frame) / double(after->frame - before->frame);
    if (before->interpolation == KeyframeInterpolation::ease)
        u = u * u * (3 - 2 * u);
    const double a = *asNumber(before->value);
    const double b = *asNumber(after->value);
    return a + (b - a) * u;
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
    for (const QString& name : names) {
        if (name.isEmpty() || m_nodes.contains(name))
            return false;
    }
    auto shared = std::make_shared<const EffectNode>(std::move(node));
    for (const QString& name : names)
        m_nodes.emplace(name, shared);
    return true;
}

const EffectNode* EffectNodeRegistry::find(const QString& type) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_nodes.find(type);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

QStringList EffectNodeRegistry::types() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const auto& [name, node] : m_nodes) {
        if (name == node->type)
            out.append(name);
    }
    return out;
}

EffectValues EffectNodeRegistry::sample(const Effect& effect, qint64 clipFrame) const
{
    const EffectNode* node = find(effect.type);
    if (!node)
        return effect.parameters;
    EffectValues values;
    for (const EffectParameterSpec& spec : node->parameters) {
        CodableValue value = effect.parameters.value(spec.key, spec.defaultValue);
        if (spec.keyframable && spec.kind == EffectParameterSpec::Kind::number) {
            if (const auto k = keyframed(effect.keyframes, spec.key, clipFrame))
                value = *k;
        }
        values.insert(spec.key, fitted(spec, value));
    }
    return values;
}

Json EffectNodeRegistry::toJson(const EffectNode& node, const EffectValues& values)
{
    Json json = Json::object();
    for (const EffectParameterSpec& spec : node.parameters)
        json[spec.key.toStdString()] = oryn::toJson(fitted(spec, values.value(spec.key, spec.defaultValue)));
    return json;
}

EffectValues EffectNodeRegistry::fromJson(const EffectNode& node, const Json& json)
{
    EffectValues values;
    for (const EffectParameterSpec& spec : node.parameters) {
        CodableValue value = spec.defaultValue;
        if (json.is_object()) {
            const auto it = json.find(spec.key.toStdString());
            CodableValue read;
            if (it != json.end() && oryn::fromJson(*it, read))
                value = read;
        }
        values.insert(spec.key, fitted(spec, value));
    }
    return values;
}

QList<EffectParameterSpec> EffectNodeRegistry::inspectorRows(const EffectNode& node)
{
    return node.parameters;
}

const Effect* EffectNodeRegistry::firstEnabled(const QList<Effect>& effects, QLatin1String type)
{
    for (const Effect& e : effects) {
        if (e.enabled && e.type == type)
            return &e;
    }
    return nullptr;
}

} // namespace oryn
