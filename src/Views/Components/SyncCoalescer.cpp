#include "Views/Components/SyncCoalescer.h"

#include <QMetaObject>

namespace oryn {

SyncCoalescer::SyncCoalescer(QObject* owner, std::function<void()> sync)
    : QObject(owner)
    , m_sync(std::move(sync))
{
}

void SyncCoalescer::request()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &SyncCoalescer::flush, Qt::QueuedConnection);
}

void SyncCoalescer::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    ++m_runs;
    if (m_sync)
        m_sync();
}

} // namespace oryn
