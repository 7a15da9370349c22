#include "AI/Agent/AgentResults.h"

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
    return ready(AgentApply([fixed](EditorStore&, const Timeline&) { return fixed; }));
}

QFuture<AgentApply> ready(AgentApply apply)
{
    return QtFuture::makeReadyFuture(std::move(apply));
}

} // namespace oryn::AgentResults
