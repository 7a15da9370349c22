#include "Core/Engine/Audio/AudioEffectChainCodec.h"

namespace oryn {

QList<Effect> expandAudioEffects(const QList<Effect>& effects)
{
    QList<Effect> result;
    for (const Effect& effect : effects) {
        if (effect.type != QLatin1String("audio_effect_chain")) {
            result.append(effect);
            continue;
        }
        if (!effect.enabled)
            continue;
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
            entry.type = QStringLiteral("audio_") + *type;
            const CodableValue enabledValue = node->value(QStringLiteral("enabled"));
            const bool* enabled = enabledValue.asBool();
            entry.enabled = !enabled || *enabled;
            const CodableValue parametersValue = node->value(QStringLiteral("parameters"));
            if (const CodableValue::Object* parameters = parametersValue.asObject())
                entry.parameters = *parameters;
            result.append(entry);
        }
    }
    return result;
}

} // namespace oryn
