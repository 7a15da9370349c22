#include "Core/Store/Inspector/EffectInspectorRow.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <algorithm>
#include <cmath>

namespace oryn {

QList<EffectInspectorRow> EffectInspectorRow::of(const Effect& effect, qint64 clipFrame)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(effect.type);
    if (!node)
        return {};
    const EffectValues values = registry.sample(effect, clipFrame);
    QList<EffectInspectorRow> rows;
    for (const EffectParameterSchema& schema : EffectNodeRegistry::inspectorRows(*node))
        rows.append({schema, values.value(schema.key, schema.defaultValue)});
    return rows;
}

EffectParameterSchema EffectInspectorRow::gradeSchema(const QString& key)
{
    const EffectNode* grade = EffectNodeRegistry::shared().find(EffectTypeName::colorGrade);
    const EffectParameterSchema* schema = grade ? grade->parameter(key) : nullptr;
    return schema ? *schema : EffectParameterSchema{};
}

Effect EffectInspectorRow::withValue(const Effect& effect, const QString& key, const CodableValue& value)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(effect.type);
    const EffectParameterSchema* schema = node ? node->parameter(key) : nullptr;
    if (!schema)
        return effect;
    Effect out = effect;
    switch (schema->kind) {
    case EffectParameterSchema::Kind::number: {
        const std::optional<double> given = CodableNumber::of(value);
        if (!given)
            return effect;
        const double number = *given;
        if (!std::isfinite(number))
            return effect;
        out.parameters.insert(key, CodableValue(std::clamp(number, schema->minimum, schema->maximum)));
        break;
    }
    case EffectParameterSchema::Kind::choice: {
        const QString* choice = value.asString();
        if (!choice || !schema->choices.contains(*choice))
            return effect;
        out.parameters.insert(key, value);
        break;
    }
    case EffectParameterSchema::Kind::flag:
        if (!value.asBool())
            return effect;
        out.parameters.insert(key, value);
        break;
    case EffectParameterSchema::Kind::text:
        if (!value.asString())
            return effect;
        out.parameters.insert(key, value);
        break;
    }
    return out;
}

} // namespace oryn
