#include "AI/Agent/AgentQueue.h"

#include "Core/Store/EditorStore.h"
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
    QFuture<AIEditResult> next = m_tail.then(mainThreadContext(), [task = std::move(task)] { return task(); }).unwrap();
    // A task that never finishes normally must not stall the tasks after it.
    m_tail = next.then(QtFuture::Launch::Sync, [](const AIEditResult&) {}).onCanceled([] {});
    return next;
}

} // namespace oryn
