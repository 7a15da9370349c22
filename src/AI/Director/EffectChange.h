#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace oryn {

/// What happened to an effect between two snapshots; the raw value is the text shown.
enum class EffectChangeType { added, removed, modified };

template <>
struct EnumTraits<EffectChangeType> {
    using E = EffectChangeType;
    static constexpr std::array<EnumCase<E>, 3> cases{{
        {E::added, "Added"},
        {E::removed, "Removed"},
        {E::modified, "Modified"},
    }};
};

/// One parameter whose text differs; a side without the parameter is absent.
struct EffectParameterChange {
    QUuid id;
    QString key;
    std::optional<QString> fromValue;
    std::optional<QString> toValue;
    bool operator==(const EffectParameterChange&) const = default;
};

/// One change of one effect. `clipID` and `effectType` come from the newer snapshot
/// for an added effect and from the older one otherwise.
struct EffectChange {
    QUuid id;
    QString effectID;
    QString clipID;
    EffectChangeType changeType = EffectChangeType::added;
    QString effectType;
    /// Empty for added and removed effects; sorted by key.
    QList<EffectParameterChange> parameterChanges;
    bool operator==(const EffectChange&) const = default;
};

} // namespace oryn
