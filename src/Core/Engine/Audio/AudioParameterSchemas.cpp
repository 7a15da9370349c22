#include "Core/Engine/Audio/AudioParameterSchemas.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace oryn::AudioParameterSchemas {

namespace {

using Schema = EffectParameterSchema;

Schema number(const char* key, double fallback, double low, double high)
{
    return Schema::numberParameter(key, key, fallback, low, high);
}

Schema flag(const char* key, bool fallback)
{
    Schema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = schema.key;
    schema.kind = Schema::Kind::flag;
    schema.defaultValue = CodableValue(fallback);
    return schema;
}

// The ranges are those the mix holds each value to.
const QHash<EffectType, QList<Schema>>& schemas()
{
    static const QHash<EffectType, QList<Schema>> table{
        {EffectTypeName::audioEq,
         {number("low", 0, -24, 24), number("low_mid", 0, -24, 24), number("mid", 0, -24, 24),
          number("high_mid", 0, -24, 24), number("high", 0, -24, 24)}},
        {EffectTypeName::compressor,
         {number("threshold", -18, -100, 0), number("ratio", 4, 1, 100), flag("enabled", true)}},
        {EffectTypeName::audioLimiter, {number("ceiling", -1, -60, 0), number("release", 50, 1, 10000)}},
        {EffectTypeName::audioGate,
         {number("threshold", -40, -100, 0), number("thresholdDB", -40, -100, 0), number("rangeDB", -80, -100, 0)}},
        // Loudness enhancement is a switch stored as a number: 1 on, 0 off.
        {EffectTypeName::aiAudioEnhance,
         {number("noise_removal", 0, 0, 100), number("hum_removal", 0, 0, 100), number("loudness_enhance", 0, 0, 1)}},
        {EffectTypeName::pitchShift, {number("semitones", 0, -24, 24), number("cents", 0, -100, 100)}},
        {EffectTypeName::audioEffectsRack, {Schema::textParameter("settingsJSON")}},
    };
    return table;
}

} // namespace

const QList<EffectParameterSchema>* of(EffectType type)
{
    const auto it = schemas().constFind(type);
    return it == schemas().cend() ? nullptr : &*it;
}

const EffectParameterSchema* find(EffectType type, const QString& key)
{
    const QList<Schema>* list = of(type);
    if (!list)
        return nullptr;
    const auto it = std::find_if(list->cbegin(), list->cend(), [&](const Schema& s) { return s.key == key; });
    return it == list->cend() ? nullptr : &*it;
}

CodableValue read(const EffectParameterSchema& schema, const CodableValue& stored)
{
    switch (schema.kind) {
    case Schema::Kind::number:
        if (const bool* on = stored.asBool())
            return CodableValue(*on ? schema.maximum : schema.minimum);
        if (const auto n = CodableNumber::finite(stored))
            return CodableValue(std::clamp(*n, schema.minimum, schema.maximum));
        return schema.defaultValue;
    case Schema::Kind::flag:
        if (stored.asBool())
            return stored;
        if (const auto n = CodableNumber::finite(stored))
            return CodableValue(*n != 0);
        return schema.defaultValue;
    case Schema::Kind::choice:
        return stored.asString() && schema.choices.contains(*stored.asString()) ? stored : schema.defaultValue;
    case Schema::Kind::text:
        return stored.asString() || stored.asArray() || stored.asObject() ? stored : schema.defaultValue;
    }
    return schema.defaultValue;
}

QMap<QString, CodableValue> inSchemaTypes(EffectType type, QMap<QString, CodableValue> parameters)
{
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (const Schema* schema = find(type, it.key()))
            it.value() = read(*schema, it.value());
    }
    return parameters;
}

} // namespace oryn::AudioParameterSchemas
