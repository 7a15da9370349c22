#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"
#include "Core/Models/Effects/Keyframe.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

/// One entry of a clip's effect stack. `type` is one of `EffectTypeName`'s values or,
/// read from a document, a type this build does not know, kept as written;
/// keyframes stay in insertion order, unsorted.
struct Effect {
    QString id;
    EffectType type;
    bool enabled = true;
    QMap<QString, CodableValue> parameters;
    QList<Keyframe> keyframes;

    bool operator==(const Effect&) const = default;
};

size_t qHash(const Effect& effect, size_t seed = 0);

Json toJson(const Effect& effect);
/// All five keys are required; one bad keyframe fails the effect.
JsonStatus fromJson(const Json& j, Effect& out);

} // namespace oryn
