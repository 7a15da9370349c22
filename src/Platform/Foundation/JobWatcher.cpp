#include "Platform/Foundation/JobWatcher.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QMetaObject>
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
    // The continuation runs on the main thread, where this watcher lives, and does
    // nothing if the watcher is gone or watches another job by then. A job that has
    // ended already would be reported inside this call, before the caller could
    // wait for it; that report is posted to the next turn instead.
    const auto starting = std::make_shared<bool>(true);
    const auto end = [this, self = QPointer(this), generation, starting](bool withProgress) {
        const auto report = [this, self, generation, withProgress] {
            if (!self || generation != m_generation || m_finished)
                return;
            if (withProgress)
                poll();
            m_timer->stop();
            m_finished = true;
            Q_EMIT finished();
        };
        if (*starting)
            QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
        else
            report();
    };
    // One continuation for both outcomes: it runs nothing once the application
    // object is gone, where a cancel handler on that same object would be called
    // with it dead.
    FutureThen::on(future, mainThreadContext(), [end](const QFuture<void>& done) { end(!done.isCanceled()); });
    *starting = false;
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
