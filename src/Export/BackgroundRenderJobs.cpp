/*
 * Splits background rendering into two halves joined by `RenderQueueJob`. The builder functions
 * read the store and put file paths, frames and thread counts into the job's JSON; the workers
 * registered by `install` later get that job and a context, not the store. A key written on one
 * side must therefore be read under the same name on the other. Media that is already made is
 * recognised by a marker beside it, a rendered range by its key in the cache folder, and neither
 * is queued again.
 */
#include "Export/BackgroundRenderJobs.h"

#include "Core/Engine/ProxyPlayback.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Export/ProxyGenerator.h"
#include "Export/QueuedExport.h"
#include "Export/RenderCache.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QTime>

#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

using Config = AdvancedExportConfig;

QString timeStamped(const QString& kind)
{
    return kind + u" — "_s + QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
}

RenderQueueJob backgroundJob(RenderJobKind kind, const QString& name)
{
    RenderQueueJob job;
    job.kind = kind;
    job.name = name;
    job.origin = QString(BackgroundRenderJobs::kOrigin);
    return job;
}

// The video files the current timeline's clips use, once each, in timeline order.
QList<MediaAsset> usedVideo(const EditorStore& store)
{
    QList<MediaAsset> used;
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return used;
    // With duplicate ids the first asset wins.
    QHash<QString, MediaAsset> byId;
    for (const MediaAsset& asset : store.mediaAssets())
        if (!byId.contains(asset.id))
            byId.insert(asset.id, asset);
    QSet<QString> seen;
    const auto visit = [&](const ClipList& clips) {
        for (const Clip& clip : clips) {
            if (!clip.assetId || seen.contains(*clip.assetId))
                continue;
            // Noted before the checks below, so a rejected asset is not looked up again for its
            // next clip.
            seen.insert(*clip.assetId);
            const auto it = byId.constFind(*clip.assetId);
            // Files gone from disk are left out silently; if all are, the callers report that no
            // video files are used.
            if (it != byId.cend() && it->type == NLEMediaAssetType::video && QFileInfo(it->filePath).isFile())
                used.append(*it);
        }
    };
    // The storyline's files come first, then those only connected clips use, whatever their
    // frames.
    visit(timeline->primaryStoryline);
    visit(timeline->connectedClips);
    return used;
}

QString displayName(const MediaAsset& asset)
{
    return asset.name.isEmpty() ? QFileInfo(asset.filePath).fileName() : asset.name;
}

// Whether `product` was made from `source` (the marker beside it says so).
bool madeFrom(const QString& product, const QString& source)
{
    // Both sides go through `markerForm`, the form `markSource` writes. Once an asset points at
    // another file the marker no longer matches and the product is made again.
    return QFileInfo(product).isFile() && ProxyPlayback::markedSource(product) == ProxyPlayback::markerForm(source);
}

bool markSource(const QString& product, const QString& source)
{
    // `QSaveFile` replaces the marker only on commit, and commit also reports a failed write, so
    // no half-written marker stays behind.
    QSaveFile marker(ProxyPlayback::markerPath(product));
    if (!marker.open(QIODevice::WriteOnly))
        return false;
    marker.write(ProxyPlayback::markerForm(source).toUtf8());
    return marker.commit();
}

QString readString(const Json& j, const char* key)
{
    QString value;
    if (const auto it = j.find(key); it != j.end())
        fromJson(*it, value);
    return value;
}

// Hand-written codec: one optional number taken out of the job's free-form encoder settings,
// clamped to what the encoder accepts; the settings are no record of ours.
int readThreads(const Json& settings)
{
    int threads = 0;
    if (const auto it = settings.find("encoderThreads"); it != settings.end())
        fromJson(*it, threads);
    // A value of -4 becomes 0 and 1000 becomes 256; a missing entry stays 0.
    return std::clamp(threads, 0, 256);
}

Config proresConfig(Config::VideoCodec codec)
{
    // Shared by optimized media and rendered ranges; the latter replace only the codec.
    Config c;
    c.container = Config::VideoContainer::mov;
    c.videoCodec = codec;
    c.audioCodec = Config::AudioCodec::pcm;
    c.audioChannels = Config::AudioChannels::stereo;
    c.sampleRate = 48000;
    c.multiPass = 1;
    c.includeChapters = false;
    c.embedThumbnail = false;
    c.fastStart = false;
    return c;
}

// A picture size the encoder takes: both sides even.
QSize evenSize(QSize size)
{
    // Integer division drops the odd pixel: 1081 gives 1080. The lower bound lifts 0 and 1 to 2.
    return {std::max(2, size.width() / 2 * 2), std::max(2, size.height() / 2 * 2)};
}

RenderJobOutcome transcodeOptimized(const RenderQueueJob& job, JobContext& context)
{
    const QString source = readString(job.source, "file");
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return std::unexpected(u"The media file “%1” is missing."_s.arg(QFileInfo(source).fileName()));
    const auto info = loadMediaFileInfo(source);
    // The duration test is a negated comparison so that a NaN is refused too.
    if (!info || info->videoTracks.isEmpty() || !info->duration || !(info->duration->seconds() > 0))
        return std::unexpected(u"“%1” has no picture that can be read."_s.arg(QFileInfo(source).fileName()));
    const MediaTrackInfo& video = info->videoTracks.first();
    QSize display = video.displaySize().value_or(QSize(1920, 1080));
    // A quarter turn swaps the sides, 1920×1080 becoming 1080×1920; only the size is kept, as the
    // mapped rectangle may lie at negative coordinates.
    display = video.preferredTransform.mapRect(QRect(QPoint(0, 0), display)).size();

    TimelineExportRequest request;
    request.clips = {TimelineExportClip{source, 0.0, info->duration->seconds()}};
    request.outputPath = job.outputPath;
    request.fileFormat = ExportFileFormat::mov;
    request.advanced = proresConfig(Config::VideoCodec::prores422);
    request.renderSizeOverride = evenSize(display);
    const double fps = video.nominalFrameRate.value_or(30.0);
    // The rate is kept to a thousandth: 29.97 gives 1000/29970 s per frame. A rate that is not
    // finite or lies outside 1 to 240 leaves the exact duration unset.
    if (std::isfinite(fps) && fps >= 1.0 && fps <= 240.0)
        request.exactFrameDuration = MediaTime(1000, qint32(std::lround(fps * 1000.0)));
    request.encoderThreads = readThreads(job.settings);
    // Blocks until the render has ended; the context passes progress out and the cancel flag in.
    const auto result = TimelineExporter::run(
        request, [&context](float p) { context.setProgress(p); }, context.cancelFlag());
    if (!result)
        return std::unexpected(result.error().description());
    // Marked only after a successful render, since `madeFrom` takes a marked file as finished.
    if (!markSource(job.outputPath, source)) {
        // Without its marker the file could not be told from a stale one later.
        QFile::remove(job.outputPath);
        return std::unexpected(u"The optimized media of “%1” could not be marked."_s.arg(QFileInfo(source).fileName()));
    }
    return {};
}

RenderJobOutcome makeProxy(const RenderQueueJob& job, JobContext& context)
{
    MediaAsset asset;
    asset.id = readString(job.source, "assetId");
    asset.filePath = readString(job.source, "file");
    const QString product = readString(job.source, "product");
    if (asset.id.isEmpty() || product.isEmpty())
        return std::unexpected(u"The proxy job cannot be read."_s);
    // Only the product's folder is handed over; `proxies` obtained the full path from a generator
    // of its own with the same asset id.
    ProxyGenerator generator(QFileInfo(product).absolutePath());
    const auto made =
        generator.generateNow(asset, context, readThreads(job.settings), readString(job.settings, "speedPreset"));
    if (!made) {
        // `generateNow` fails the same way for a cancel and an error; the flag tells them apart.
        if (context.isCancelled())
            return std::unexpected(u"Cancelled"_s);
        return std::unexpected(u"The proxy of “%1” could not be made."_s.arg(QFileInfo(asset.filePath).fileName()));
    }
    return {};
}

RenderJobOutcome renderIntoCache(const RenderQueueJob& job, JobContext& context)
{
    RenderCacheSegment segment;
    segment.key = readString(job.source, "cacheKey");
    segment.timelineId = job.timelineId;
    segment.moviePath = job.outputPath;
    const QFileInfo movie(job.outputPath);
    // The movie has to be named after its key, so a job whose path and key disagree is refused
    // before anything is rendered.
    if (!RenderCache::isKey(segment.key) || movie.completeBaseName() != segment.key)
        return std::unexpected(u"The render job cannot be read."_s);
    JsonObjectReader reader(job.source);
    reader.required("inPoint", segment.startFrame).required("outPoint", segment.endFrame);
    // The end frame is exclusive, so equal frames mean an empty range.
    if (!reader.ok() || segment.endFrame <= segment.startFrame)
        return std::unexpected(u"The render job cannot be read."_s);
    if (auto rendered = QueuedExport::run(job, context); !rendered)
        return rendered;
    // The manifest follows the finished movie; if it cannot be written, the movie is removed
    // rather than left without one.
    if (!RenderCache::writeManifest(movie.absolutePath(), segment)) {
        QFile::remove(job.outputPath);
        return std::unexpected(u"The render cache could not be written to."_s);
    }
    return {};
}

RenderJobOutcome clearCache(const RenderQueueJob& job, JobContext& context)
{
    const QString folder = readString(job.source, "folder");
    if (folder.isEmpty())
        return std::unexpected(u"The clear job cannot be read."_s);
    RenderCache::clear(folder, [&context] { return context.isCancelled(); });
    // The outcome of `clear` is not used, so the flag is asked again; otherwise a broken-off clear
    // would count as done.
    if (context.isCancelled())
        return std::unexpected(u"Cancelled"_s);
    context.setProgress(1.0f);
    return {};
}

// The end of the last clip: the whole programme.
qint64 programmeEnd(const Timeline& timeline)
{
    // Ends are exclusive: a clip at 100 of 50 frames ends at 150. Negative lengths count as 0, and
    // an empty timeline gives 0.
    qint64 end = 0;
    for (const ClipList* clips : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *clips)
            end = std::max(end, clip.timelineStartFrame + std::max<qint64>(0, clip.durationFrames));
    return end;
}

} // namespace

QString BackgroundRenderJobs::speedPreset(const QString& quality)
{
    // From Draft to Best, speed is traded for compression; a quality not listed, empty included,
    // gets "medium".
    if (quality == u"Draft")
        return u"ultrafast"_s;
    if (quality == u"Normal")
        return u"veryfast"_s;
    if (quality == u"Best")
        return u"slow"_s;
    return u"medium"_s;
}

QString BackgroundRenderJobs::renderProfile(const QString& quality)
{
    // The returned text has to equal a codec's raw value exactly, because `renderRange` looks it
    // up that way. "Normal" and unknown qualities share "ProRes 422".
    if (quality == u"Draft")
        return u"ProRes LT"_s;
    if (quality == u"Best")
        return u"ProRes HQ"_s;
    return u"ProRes 422"_s;
}

std::expected<QList<RenderQueueJob>, QString>
BackgroundRenderJobs::optimizedMedia(const EditorStore& store, const QString& packageFolder,
                                     const BackgroundRenderSettings& settings)
{
    if (packageFolder.isEmpty())
        return std::unexpected(u"Save the project first: optimized media is kept in its package."_s);
    const QList<MediaAsset> used = usedVideo(store);
    if (used.isEmpty())
        return std::unexpected(u"The timeline uses no video files."_s);
    const QString folder = QDir(packageFolder).filePath(u"Optimized Media"_s);
    if (!QDir().mkpath(folder))
        return std::unexpected(u"The folder “Optimized Media” cannot be made in the project."_s);
    QList<RenderQueueJob> jobs;
    for (const MediaAsset& asset : used) {
        const QString output = QDir(folder).filePath(QFileInfo(asset.filePath).completeBaseName() + u".mov"_s);
        // Files already done are skipped, so a repeated call queues only the rest.
        if (madeFrom(output, asset.filePath))
            continue;
        RenderQueueJob job = backgroundJob(RenderJobKind::optimizedMedia, u"Optimized Media — "_s + displayName(asset));
        job.outputPath = output;
        job.source["file"] = toJson(asset.filePath);
        job.source["assetId"] = toJson(asset.id);
        job.settings["encoderThreads"] = settings.encoderThreads;
        jobs.append(std::move(job));
    }
    // Nothing left to do is an error with its own message, so a successful result holds at least
    // one job.
    if (jobs.isEmpty())
        return std::unexpected(u"Every video file already has its optimized media."_s);
    return jobs;
}

std::expected<QList<RenderQueueJob>, QString> BackgroundRenderJobs::proxies(const EditorStore& store,
                                                                            const QString& proxyFolder,
                                                                            const BackgroundRenderSettings& settings)
{
    const QList<MediaAsset> used = usedVideo(store);
    if (used.isEmpty())
        return std::unexpected(u"The timeline uses no video files."_s);
    // Used only to ask for paths; nothing is generated here.
    const ProxyGenerator names(proxyFolder);
    QList<RenderQueueJob> jobs;
    for (const MediaAsset& asset : used) {
        const QString product = names.proxyPath(asset.id);
        if (madeFrom(product, asset.filePath))
            continue;
        RenderQueueJob job = backgroundJob(RenderJobKind::proxies, u"Create Proxies — "_s + displayName(asset));
        job.source["assetId"] = toJson(asset.id);
        job.source["file"] = toJson(asset.filePath);
        // The path goes into `source`, not `outputPath`; `products` and `makeProxy` look for it
        // there.
        job.source["product"] = toJson(product);
        job.settings["encoderThreads"] = settings.encoderThreads;
        // The quality is translated now, so the worker gets the preset's name and not the quality.
        job.settings["speedPreset"] = toJson(speedPreset(settings.quality));
        jobs.append(std::move(job));
    }
    if (jobs.isEmpty())
        return std::unexpected(u"Every video file already has its proxy."_s);
    return jobs;
}

std::expected<RenderQueueJob, QString> BackgroundRenderJobs::thumbnails(const EditorStore& store)
{
    const QList<MediaAsset> used = usedVideo(store);
    if (used.isEmpty())
        return std::unexpected(u"The timeline uses no video files."_s);
    // One job carries the whole list, and without an output path `products` returns nothing for
    // it.
    RenderQueueJob job = backgroundJob(RenderJobKind::thumbnails, timeStamped(u"Update Thumbnails"_s));
    Json list = Json::array();
    for (const MediaAsset& asset : used)
        list.push_back(Json{{"id", toJson(asset.id)}, {"file", toJson(asset.filePath)}});
    job.source["assets"] = std::move(list);
    return job;
}

std::expected<RenderQueueJob, QString> BackgroundRenderJobs::renderRange(const EditorStore& store, bool selectionOnly,
                                                                         const QString& cacheFolder,
                                                                         const BackgroundRenderSettings& settings)
{
    const auto timeline = store.currentTimeline();
    if (!timeline || timeline->frameRate <= 0)
        return std::unexpected(u"There is no timeline to render."_s);
    if (cacheFolder.isEmpty())
        return std::unexpected(u"The render cache has no folder."_s);
    qint64 start = 0;
    qint64 end = programmeEnd(*timeline);
    if (selectionOnly) {
        const QSet<QString>& selected = store.selectedClipIDs();
        // Starting from the extremes, selected clips at 100–150 and 300–340 give the range
        // 100–340, gap included. If no clip counts, the end stays below the start and the call is
        // refused.
        start = std::numeric_limits<qint64>::max();
        end = 0;
        for (const ClipList* clips : {&timeline->primaryStoryline, &timeline->connectedClips})
            for (const Clip& clip : *clips)
                if (selected.contains(clip.id) && clip.durationFrames > 0) {
                    start = std::min(start, clip.timelineStartFrame);
                    end = std::max(end, clip.timelineStartFrame + clip.durationFrames);
                }
        if (end <= start)
            return std::unexpected(u"Select the clips to render first."_s);
    }
    auto source = RenderCache::rangeSource(store, std::max<qint64>(0, start), end);
    if (!source)
        return std::unexpected(u"The timeline has nothing to render."_s);
    // Taken before `cacheKey` and `selectionOnly` are added below, so Render All and Render
    // Selection of the same range share a key.
    const QString key = RenderCache::keyOf(*source);
    for (const RenderCacheSegment& segment : RenderCache::segments(cacheFolder))
        if (segment.key == key)
            return std::unexpected(u"This range is already rendered."_s);
    if (!QDir().mkpath(cacheFolder))
        return std::unexpected(u"The render cache's folder cannot be made."_s);
    QueuedExportSettings encoding;
    encoding.fileFormat = ExportFileFormat::mov;
    Config config = proresConfig(Config::VideoCodec::prores422);
    // Finds the codec by its raw value; without a match the ProRes 422 set above stays.
    for (const auto& entry : EnumTraits<Config::VideoCodec>::cases)
        if (QString::fromUtf8(entry.raw.data(), qsizetype(entry.raw.size())) == renderProfile(settings.quality))
            config.videoCodec = entry.value;
    encoding.advanced = config;
    encoding.encoderThreads = settings.encoderThreads;
    auto job = QueuedExport::fromStore(store, RenderCache::moviePath(cacheFolder, key), encoding, QString());
    if (!job)
        return std::unexpected(u"The timeline has nothing to render."_s);
    job->kind = RenderJobKind::renderRange;
    job->origin = QString(kOrigin);
    job->name = timeStamped(selectionOnly ? u"Render Selection"_s : u"Render All"_s);
    // Replaces whatever source the queued export filled in, so the additions below must come
    // after. `renderIntoCache` reads the frames and the key back from here.
    job->source = std::move(*source);
    job->source["cacheKey"] = toJson(key);
    job->source["selectionOnly"] = selectionOnly;
    // `*job` is not itself a local variable, so without the move it would be copied.
    return std::move(*job);
}

RenderQueueJob BackgroundRenderJobs::clearRenderFiles(const QString& cacheFolder)
{
    RenderQueueJob job = backgroundJob(RenderJobKind::clearRenderFiles, timeStamped(u"Clear Rendered"_s));
    // An empty folder is accepted here; the worker refuses it when the job runs.
    job.source["folder"] = toJson(cacheFolder);
    return job;
}

QStringList BackgroundRenderJobs::products(const RenderQueueJob& job)
{
    if (job.kind == RenderJobKind::proxies) {
        const QString product = readString(job.source, "product");
        return product.isEmpty() ? QStringList{} : QStringList{product};
    }
    // For a rendered range this is the movie alone, without its manifest.
    return job.outputPath.isEmpty() ? QStringList{} : QStringList{job.outputPath};
}

void BackgroundRenderJobs::install(RenderQueue& queue)
{
    const std::pair<RenderJobKind, RenderJobWorker> workers[] = {
        {RenderJobKind::optimizedMedia, &transcodeOptimized},
        {RenderJobKind::proxies, &makeProxy},
        {RenderJobKind::renderRange, &renderIntoCache},
        {RenderJobKind::clearRenderFiles, &clearCache},
    };
    // A worker set earlier is kept, so calling this twice changes nothing and another worker can
    // be put in place first. The thumbnails kind gets none here.
    for (const auto& [kind, worker] : workers)
        if (!queue.hasWorker(kind))
            queue.setWorker(kind, worker);
}

} // namespace oryn
