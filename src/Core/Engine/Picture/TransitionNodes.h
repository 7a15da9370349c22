#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace oryn {

class EffectNodeRegistry;
struct Clip;
struct NodeContext;

/// The transition nodes of the registry and the one call that mixes a transition
/// layer, so the viewer and the exporter draw every transition through the same
/// code.
namespace TransitionNodes {

/// Adds a node for every transition type the engine draws (see
/// `TransitionKernels`), each also under the name the browser's templates store
/// ("Transition:" and the transition's name).
void registerAll(EffectNodeRegistry& registry);

/// Whether a transition node with a kernel draws `type` (any other plays as a cut).
bool draws(const QString& type);

/// Every name a transition of the shared registry is stored under and drawn by:
/// each node's type and its aliases, sorted.
QStringList names();

/// An opaque black working frame: the incoming picture where nothing follows.
QImage black(QSize size);

/// The outgoing picture `a` and incoming `b` mixed by the node of `type` at
/// `context.progress`, with the parameters stored on `outgoing`'s transition. An
/// unknown type cuts at the middle (logged once per type).
QImage mix(const EffectNodeRegistry& registry, const QString& type, const Clip& outgoing, const QImage& a,
           const QImage& b, const NodeContext& context);

} // namespace TransitionNodes

} // namespace oryn
