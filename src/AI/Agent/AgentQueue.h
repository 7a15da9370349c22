#pragma once

#include "Core/Models/AI/AIEditResult.h"

#include <QFuture>
#include <QObject>

#include <functional>

namespace oryn {

class EditorStore;

/// The serial queue of AI edits on one editor store: a task starts when every task
/// queued before it on that store has finished, whichever agent queued it. It
/// lives as a child of the store; tasks queued before the store went still run
/// (and find the store gone).
///
/// GUI thread only. A task's start runs on the GUI thread.
class AgentQueue : public QObject {
    Q_OBJECT

public:
    /// The store's queue, made on first use.
    static AgentQueue& of(EditorStore& store);

    /// Starts `task` after the tasks queued before it; its result is the returned future's.
    QFuture<AIEditResult> enqueue(std::function<QFuture<AIEditResult>()> task);

private:
    explicit AgentQueue(QObject* parent);

    QFuture<void> m_tail;
};

} // namespace oryn
