/*
 * Measures file sizes in registry jobs and hands the texts back on the main thread. A first ask
 * marks the path pending and starts a job; its continuation stores the text and signals it, after
 * which asks are answered from the hash. A counter per path ties each job to the state it started
 * in, so forgetting a path also discards results still on their way.
 */
#include "Media/Browser/FileSizeLabelCache.h"

#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QFileInfo>
#include <QFuture>
#include <QPointer>

namespace oryn {

FileSizeLabelCache::FileSizeLabelCache(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_jobs(jobs ? *jobs : JobRegistry::shared())
{
}

QString FileSizeLabelCache::format(std::optional<qint64> bytes)
{
    if (!bytes || *bytes <= 0)
        return QString(QChar(0x2014));
    const double b = double(*bytes);
    if (b >= 1024.0 * 1024.0 * 1024.0)
        return QString::asprintf("%.2f GB", b / (1024.0 * 1024.0 * 1024.0));
    if (b >= 1024.0 * 1024.0)
        return QString::asprintf("%.1f MB", b / (1024.0 * 1024.0));
    // Small files round to whole units, so 100 bytes read "0 KB".
    return QString::asprintf("%.0f KB", b / 1024.0);
}

std::optional<qint64> FileSizeLabelCache::measure(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    // isFile() follows links and is false for folders, devices, FIFOs and sockets.
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.size();
}

std::optional<QString> FileSizeLabelCache::label(const QString& path)
{
    const auto it = m_labels.constFind(path);
    if (it != m_labels.constEnd())
        return *it;
    if (m_pending.contains(path))
        return std::nullopt;
    m_pending.insert(path);
    const quint64 generation = m_generation.value(path);
    // The label always arrives on a later turn of the event loop, even for a file
    // measured before the continuation was attached.
    FutureThen::onLater(m_jobs.start([path](JobContext&) { return measure(path); }).future(), mainThreadContext(),
                        [this, self = QPointer(this), path, generation](std::optional<qint64> bytes) {
                            // The pointer is tested first because the counter is a member of the
                            // cache. A stale job must also leave the pending mark alone, as it may
                            // belong to a newer measurement.
                            if (!self || m_generation.value(path) != generation)
                                return;
                            m_pending.remove(path);
                            const QString text = format(bytes);
                            // Stored before the signal, so a slot that asks again gets the text. A
                            // failed measurement is kept as the dash too, until the path is
                            // invalidated.
                            m_labels.insert(path, text);
                            Q_EMIT labelReady(path, text);
                        });
    return std::nullopt;
}

void FileSizeLabelCache::invalidate(const QString& path)
{
    m_labels.remove(path);
    // Clearing the mark lets the next ask start a new job while the old one may still run.
    m_pending.remove(path);
    m_generation[path] += 1;
}

} // namespace oryn
