#include "Export/RenderCacheNotifier.h"

#include <QCoreApplication>
#include <QThread>

namespace oryn {

RenderCacheNotifier& RenderCacheNotifier::shared()
{
    static RenderCacheNotifier* notifier = [] {
        auto* made = new RenderCacheNotifier;
        // Made by a worker's first render, it still belongs to the main thread.
        if (const QCoreApplication* app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return *notifier;
}

} // namespace oryn
