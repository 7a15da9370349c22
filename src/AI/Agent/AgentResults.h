#pragma once

#include "AI/Agent/AgentRequest.h"

#include <QFuture>
#include <QList>
#include <QString>

namespace oryn::AgentResults {

/// A failed edit: nothing changed.
AIEditResult failure(const QString& message, const QString& name = {}, const QList<QString>& skipped = {});
AIEditResult success(const QString& name, const QString& message, const QList<QString>& affected = {},
                     const QList<QString>& skipped = {});
/// An apply part that changes nothing and answers `fixed`, already available.
QFuture<AgentApply> ready(const AIEditResult& fixed);
/// `apply`, already available: an operation with nothing to analyse.
QFuture<AgentApply> ready(AgentApply apply);

} // namespace oryn::AgentResults
