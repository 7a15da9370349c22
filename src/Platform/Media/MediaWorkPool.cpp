#include "Platform/Media/MediaWorkPool.h"

#include <algorithm>

namespace oryn {

QThreadPool& mediaWorkPool()
{
    // Each decoder threads itself as well, so a few jobs saturate the machine.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
        return p;
    }();
    return *pool;
}

} // namespace oryn
