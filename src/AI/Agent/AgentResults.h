#pragma once

#include "AI/Agent/AgentRequest.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>

namespace oryn {
struct PerceptionGraph;
}

namespace oryn::AgentResults {

/// A failed edit: nothing changed.
AIEditResult failure(const QString& message, const QString& name = {}, const QList<QString>& skipped = {});
AIEditResult success(const QString& name, const QString& message, const QList<QString>& affected = {},
                     const QList<QString>& skipped = {});
/// An apply part that changes nothing and answers `fixed`, already available.
QFuture<AgentApply> ready(const AIEditResult& fixed);
/// `apply`, already available: an operation with nothing to analyse.
QFuture<AgentApply> ready(AgentApply apply);
/// The perception graph of the request's timeline (with its transcript when
/// `words`; reused while current, built off the GUI thread otherwise), then `make`
/// on the thread that finished it. "No active timeline." without a store.
QFuture<AgentApply> afterGraph(const AgentRequest& request, bool words,
                               std::function<AgentApply(const PerceptionGraph&)> make);

} // namespace oryn::AgentResults
