#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectType.h"
#include "Platform/Foundation/Json.h"

#include <QLatin1String>
#include <QList>
#include <QMutex>
#include <QString>

#include <map>
#include <memory>

namespace oryn {

struct Effect;

/// Every picture operation by its effect type: the built-in grade, cross dissolve
/// and generators, and whatever a feature registers beside its own code. The
/// compositor looks nodes up here and never names an effect itself, so adding an
/// effect, transition or generator needs no change to it.
///
/// Threads: `shared()` holds the built-in nodes from its first use. `add` may run
/// on any thread; a node once added is never removed or changed, so a pointer from
/// `find` stays valid for the registry's life and may be used on any thread.
class EffectNodeRegistry {
public:
    EffectNodeRegistry();
    /// The registry with the built-in nodes.
    static EffectNodeRegistry& shared();

    /// Adds a node; replaces none: a type or alias already taken by a node of the
    /// same role is refused (false). An effect and a transition may share a name
    /// (the glow filter and the glow transition): a clip's effect stack and its
    /// transitions are looked up apart.
    bool add(EffectNode node);
    /// The node of a type or alias (exact, case-sensitive): an effect's first, else
    /// a generator's, else a transition's; null when none.
    const EffectNode* find(const QString& type) const;
    /// The node of `role` under a type or alias; null when none.
    const EffectNode* find(const QString& type, EffectNode::Role role) const;
    /// The same for an effect's type; nodes are keyed by text, since a transition's
    /// kind is not an effect type.
    const EffectNode* find(EffectType type) const { return find(type.name()); }
    const EffectNode* find(EffectType type, EffectNode::Role role) const { return find(type.name(), role); }
    /// Registered types of every role, sorted, each once.
    QStringList types() const;

    /// The effect's parameters at `clipFrame` (frames from the clip's start): each
    /// schema key from its keyframes (linear between them, held past the ends; hold
    /// keyframes step), else its stored value, else its default; numbers outside the
    /// range, non-finite or of the wrong kind take the nearest bound or the default.
    /// Keys the schema does not know are dropped. An effect of unknown type gives
    /// its stored parameters as they are.
    EffectValues sample(const Effect& effect, qint64 clipFrame) const;

    /// The schema's values as JSON, keys in schema order.
    static Json toJson(const EffectNode& node, const EffectValues& values);
    /// Values read back from JSON, tolerant: a missing or unreadable key takes its default.
    static EffectValues fromJson(const EffectNode& node, const Json& json);
    /// The rows the inspector shows for a node: one per schema parameter, in order.
    static QList<EffectParameterSchema> inspectorRows(const EffectNode& node);

    /// The first enabled effect of `type` in a clip's stack: the one that draws
    /// (the inspector edits it too); null when there is none.
    static const Effect* firstEnabled(const QList<Effect>& effects, EffectType type);

private:
    mutable QMutex m_mutex;
    static constexpr int kRoles = 3;
    /// By role, then by type and alias.
    std::map<QString, std::shared_ptr<const EffectNode>> m_nodes[kRoles];
};

} // namespace oryn
