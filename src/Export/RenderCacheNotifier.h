#pragma once

#include <QObject>
#include <QString>

namespace oryn {

/// Says when the render cache gained or lost renders, so that what plays from it
/// or checks it looks again. Emitted from whichever thread wrote or cleared the
/// folder; receivers on the main thread get it queued.
class RenderCacheNotifier : public QObject {
    Q_OBJECT
public:
    /// The process's notifier; it lives on the application's thread.
    static RenderCacheNotifier& shared();

    void announce(const QString& folder) { Q_EMIT segmentsChanged(folder); }

Q_SIGNALS:
    void segmentsChanged(const QString& folder);

private:
    using QObject::QObject;
};

} // namespace oryn
