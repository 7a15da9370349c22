/*
 * Wraps fixed answers and follow-up work as futures of apply parts, so an operation that fails
 * early or has nothing to analyse takes the same path as one that waits.
 */
#include "AI/Agent/AgentResults.h"

#include "AI/Agent/AgentGraphSource.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Job.h"

namespace oryn::AgentResults {

AIEditResult failure(const QString& message, const QString& name, const QList<QString>& skipped)
{
    AIEditResult result;
    result.success = false;
    result.appliedCommandName = name;
    result.skippedClipIDs = skipped;
    result.message = message;
    return result;
}

AIEditResult success(const QString& name, const QString& message, const QList<QString>& affected,
                     const QList<QString>& skipped)
{
    AIEditResult result;
    result.success = true;
    result.appliedCommandName = name;
    result.affectedClipIDs = affected;
    result.skippedClipIDs = skipped;
    result.message = message;
    return result;
}

QFuture<AgentApply> ready(const AIEditResult& fixed)
{
    // The result is copied into the closure, so it outlives the caller's reference. Naming
    // AgentApply here selects the other overload.
    return ready(AgentApply([fixed](EditorStore&, const Timeline&) { return fixed; }));
}

QFuture<AgentApply> ready(AgentApply apply)
{
    return QtFuture::makeReadyFuture(std::move(apply));
}

QFuture<AgentApply> afterGraph(const AgentRequest& request, bool words,
                               std::function<AgentApply(const PerceptionGraph&)> make)
{
    // The QPointer is null once the store is destroyed, so this check must come before the
    // dereference below.
    if (!request.store || !request.graphs)
        return ready(failure(QStringLiteral("No active timeline.")));
    // Without a job the graph request gets a null cancel flag.
    return FutureThen::after(request.graphs->graph(request.timeline, *request.store,
                                                   request.job ? request.job->cancelFlag() : nullptr, words),
                             std::move(make));
}

} // namespace oryn::AgentResults
