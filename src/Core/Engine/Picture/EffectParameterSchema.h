#pragma once

#include "Core/Models/CodableValue.h"

#include <QString>
#include <QStringList>

namespace oryn {

/// One parameter of an effect node: its key in `Effect::parameters`, what the
/// inspector shows, its default and range, whether keyframes may move it. The
/// schema is the only description of a parameter: sampling, JSON and the
/// inspector's rows all read it.
struct EffectParameterSchema {
    /// `text` is a stored string the node reads (a path, a settings document); the
    /// inspector shows no row for it.
    enum class Kind { number, choice, flag, text };

    QString key;
    QString label;
    Kind kind = Kind::number;
    CodableValue defaultValue = 0.0;
    double minimum = 0;
    double maximum = 1;
    bool keyframable = false;
    QStringList choices; ///< a choice's values, in the order the inspector shows them
    // A text holds any string (a LUT's id, a stored JSON list); it is never keyframed.
    QString unit; ///< shown after a number's value ("°", "px"); empty for none

    bool operator==(const EffectParameterSchema&) const = default;

    /// A number under `label`, starting at `fallback`, held to `low` … `high`.
    static EffectParameterSchema numberParameter(const char* key, const char* label, double fallback, double low,
                                                 double high)
    {
        EffectParameterSchema schema;
        schema.key = QString::fromLatin1(key);
        schema.label = QString::fromLatin1(label);
        schema.defaultValue = fallback;
        schema.minimum = low;
        schema.maximum = high;
        return schema;
    }
    /// A stored text under `key`, empty until written.
    static EffectParameterSchema textParameter(const char* key)
    {
        EffectParameterSchema schema;
        schema.key = QString::fromLatin1(key);
        schema.label = schema.key;
        schema.kind = Kind::text;
        schema.defaultValue = CodableValue();
        return schema;
    }
};

} // namespace oryn
