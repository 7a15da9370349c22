/*
 * Decodes the filmstrips of the assets listed in a render job again, one file after another on the
 * thread that runs the job. Each finished strip is posted to the application object's thread,
 * where the thumbnail caches live, so this code does not touch their state itself. A bad entry is
 * skipped, while an unreadable list or a cancellation ends the job with an error.
 */
#include "Media/ThumbnailRefresh.h"

#include "Media/ThumbnailCache.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

// A missing key gives an empty string, which the caller treats as an entry to skip.
QString readString(const Json& j, const char* key)
{
    QString value;
    if (const auto it = j.find(key); it != j.end())
        fromJson(*it, value);
    return value;
}

} // namespace

RenderJobOutcome ThumbnailRefresh::run(const RenderQueueJob& job, JobContext& context)
{
    const auto assets = job.source.find("assets");
    if (assets == job.source.end() || !assets->is_array())
        return std::unexpected(u"The thumbnail job cannot be read."_s);
    const qsizetype count = qsizetype(assets->size());
    FilmstripLimits limits;
    // Lets a cancellation reach into the extraction of a single file; the check in the loop acts
    // only between files.
    limits.cancel = context.cancelFlag();
    qsizetype done = 0;
    for (const Json& entry : *assets) {
        if (context.isCancelled())
            return std::unexpected(u"Cancelled"_s);
        const QString id = readString(entry, "id");
        const QString file = readString(entry, "file");
        if (!id.isEmpty() && QFileInfo(file).isFile()) {
            const auto frames = ThumbnailCache::extract(QUrl::fromLocalFile(file), ThumbnailCache::kTileSize,
                                                        ThumbnailCache::kFrameInterval, limits);
            // A failed or empty strip is not posted, so the caches keep what they had.
            if (frames && !frames->isEmpty())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [id, frames = *frames] { ThumbnailCache::refreshEverywhere(id, frames); }, Qt::QueuedConnection);
        }
        // Skipped entries count too, so four assets step through 0.25, 0.5, 0.75 and 1.
        context.setProgress(float(++done) / float(std::max<qsizetype>(count, 1)));
    }
    return {};
}

void ThumbnailRefresh::install(RenderQueue& queue)
{
    if (!queue.hasWorker(RenderJobKind::thumbnails))
        queue.setWorker(RenderJobKind::thumbnails, &ThumbnailRefresh::run);
}

} // namespace oryn
