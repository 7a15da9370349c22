#pragma once

#include "Core/Engine/Picture/EffectParameterSchema.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

/// The stored parameters of the sound treatments that the effects browser and the
/// audio inspector write, each with its one value type: a number (held to its
/// range; a switch stored as a number is on at its top, off at its bottom), a
/// Boolean flag, or a stored text (a rack's settings document). Writers store
/// these types; readers of a stored value of another type read it by `read`, so
/// the inspector, the mix and the panels agree, and the next write stores it in
/// its own type.
namespace AudioParameterSchemas {

/// The parameters of `type`; null for a type without a schema here.
const QList<EffectParameterSchema>* of(EffectType type);
/// The schema of `key` of `type`; null when neither is known.
const EffectParameterSchema* find(EffectType type, const QString& key);

/// `stored` read by the schema's rule, in the schema's type. A number: a finite
/// number held to the range; a Boolean its top (true) or bottom (false); anything
/// else the default. A flag: a Boolean as it is; a finite number on when not 0;
/// anything else the default. A text: a string, list or object as it is.
CodableValue read(const EffectParameterSchema& schema, const CodableValue& stored);
/// Every parameter of `type` that has a schema rewritten in its schema's type
/// (`read`); other keys as they are.
QMap<QString, CodableValue> inSchemaTypes(EffectType type, QMap<QString, CodableValue> parameters);

} // namespace AudioParameterSchemas

} // namespace oryn
