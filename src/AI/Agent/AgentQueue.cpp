#include "AI/Agent/AgentQueue.h"

#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"

namespace oryn {

AgentQueue::AgentQueue(QObject* parent)
    : QObject(parent)
    , m_tail(QtFuture::makeReadyFuture())
{
    setObjectName(QStringLiteral("oryn.agentQueue"));
}

AgentQueue& AgentQueue::of(EditorStore& store)
{
    if (auto* queue = store.findChild<AgentQueue*>(QStringLiteral("oryn.agentQueue"), Qt::FindDirectChildrenOnly))
        return *queue;
    return *new AgentQueue(&store);
}

QFuture<AIEditResult> AgentQueue::enqueue(std::function<QFuture<AIEditResult>()> task)
{
    // The application object outlives every queued task, so the chain never
    // hangs on a store or an agent that went away; the task checks for those.
    QFuture<AIEditResult> next = FutureThen::flatten(
        FutureThen::on(m_tail, mainThreadContext(), [task = std::move(task)] { return task(); }), mainThreadContext());
    // A task that never finishes normally must not stall the tasks after it.
    m_tail = FutureThen::on(next, mainThreadContext(), [](QFuture<AIEditResult>) {});
    return next;
}

} // namespace oryn
