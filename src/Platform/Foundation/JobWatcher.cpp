#include "Platform/Foundation/JobWatcher.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QPointer>
#include <QTimer>

namespace oryn {

JobWatcher::JobWatcher(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &JobWatcher::poll);
}

JobWatcher::~JobWatcher() = default;

void JobWatcher::cancel()
{
    if (m_context)
        m_context->cancel();
}

void JobWatcher::watch(std::shared_ptr<JobContext> context, QFuture<void> future)
{
    m_context = std::move(context);
    m_reported = -1.0f;
    m_finished = false;
    const quint64 generation = ++m_generation;
    m_timer->start();
    // A continuation that also runs for a future that ends cancelled; it is posted to
    // the main thread, where this watcher lives, and does nothing if the watcher
    // is gone by then.
    FutureThen::on(future, mainThreadContext(), [this, self = QPointer(this), generation] {
        if (!self || generation != m_generation)
            return;
        poll();
        m_timer->stop();
        m_finished = true;
        Q_EMIT finished();
    }).onCanceled(mainThreadContext(), [this, self = QPointer(this), generation] {
        if (!self || generation != m_generation)
            return;
        m_timer->stop();
        m_finished = true;
        Q_EMIT finished();
    });
}

void JobWatcher::poll()
{
    if (!m_context)
        return;
    const float now = m_context->progress();
    if (now != m_reported) {
        m_reported = now;
        Q_EMIT progressChanged(now);
    }
}

} // namespace oryn
