#pragma once

#include "Core/Engine/Picture/EffectParameterSchema.h"
#include "Core/Models/CodableValue.h"

#include <QList>

namespace oryn {

struct Effect;

/// One row the inspector shows for an effect's parameter: the parameter's schema
/// (label, kind, range, default) and the value the picture uses at the inspected
/// frame. Rows are made from the effect's node in `EffectNodeRegistry`, never
/// written by hand, so a parameter added to a node shows up in the inspector.
struct EffectInspectorRow {
    EffectParameterSchema schema;
    CodableValue value;

    /// The rows of `effect` at `clipFrame` (frames from its clip's start), in the
    /// schema's order; none for an effect whose type has no node.
    static QList<EffectInspectorRow> of(const Effect& effect, qint64 clipFrame = 0);
    /// The row of one parameter of the grade, as the video tab's sliders show it.
    static EffectParameterSchema gradeSchema(const QString& key);

    /// `effect` with `value` set for `key`, as the schema allows it: a number is
    /// clamped to its range, a choice must be one of the choices, a flag a flag.
    /// Non-finite numbers, unknown keys and values of the wrong kind change nothing.
    static Effect withValue(const Effect& effect, const QString& key, const CodableValue& value);

    bool operator==(const EffectInspectorRow&) const = default;
};

} // namespace oryn
