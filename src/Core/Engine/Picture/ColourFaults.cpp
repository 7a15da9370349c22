/*
 * Logs a fault's text once, remembering up to 256 texts in a mutex-guarded set shared by all
 * threads; later new texts stay silent.
 */
#include "Core/Engine/Picture/ColourFaults.h"

#include <QMutex>
#include <QSet>

namespace oryn {

Q_LOGGING_CATEGORY(lcColourNodes, "oryn.colour")

void ColourFaults::logOnce(const QString& what)
{
    static QMutex mutex;
    static QSet<QString> logged;
    QMutexLocker lock(&mutex);
    if (logged.size() < 256 && !logged.contains(what)) {
        logged.insert(what);
        qCWarning(lcColourNodes).noquote() << what;
    }
}

} // namespace oryn
