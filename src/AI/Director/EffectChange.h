#pragma once

#include "AI/Director/EffectSnapshot.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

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
///
/// A change keeps no copy of the effect: it refers to it in the effect list of its
/// snapshot, and to its changed parameters in one array of the whole diff's, which
/// all the diff's changes share and keep alive.
struct EffectChange {
    /// The effect lists of the older and the newer snapshot, and the changed
    /// parameters of every change that shares them.
    struct Sides {
        QList<EffectSnapshot> older;
        QList<EffectSnapshot> newer;
        std::vector<EffectParameterChange> parameters;
    };

    QUuid id;
    EffectChangeType changeType = EffectChangeType::added;

    EffectChange() = default;
    /// The change of the effect at `index` in `sides->newer` for an added effect,
    /// else in `sides->older`, whose changed parameters are the `parameterCount`
    /// entries of `sides->parameters` from `firstParameter` on.
    EffectChange(QUuid changeId, EffectChangeType type, std::shared_ptr<const Sides> sides, qsizetype index,
                 qsizetype firstParameter = 0, qsizetype parameterCount = 0);
    /// The same for an effect of no diff.
    EffectChange(QUuid changeId, EffectChangeType type, EffectSnapshot effect,
                 QList<EffectParameterChange> parameters = {});

    /// Empty when the change refers to no effect.
    QString effectID() const { return effect() ? effect()->effectID : QString(); }
    QString clipID() const { return effect() ? effect()->clipID : QString(); }
    QString effectType() const { return effect() ? effect()->effectType : QString(); }
    /// Empty for added and removed effects; sorted by key.
    std::span<const EffectParameterChange> parameterChanges() const;

    /// Equal ids, kinds, parameter changes and effect ids, clips and types.
    bool operator==(const EffectChange& other) const;

private:
    /// The effect the change names its id, clip and type from.
    const EffectSnapshot* effect() const;

    std::shared_ptr<const Sides> m_sides;
    qsizetype m_index = -1;
    qsizetype m_firstParameter = 0;
    qsizetype m_parameterCount = 0;
};

} // namespace oryn
