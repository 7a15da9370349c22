/*
 * Turns a media asset's source into a small H.264 QuickTime movie plus a marker naming that
 * source, both stored under a name derived from the asset id. generate() does the work as a
 * registry job and generateNow() on the calling thread; both reserve the id in m_inFlight under
 * m_mutex, hand over to make() and release the id when it returns. make() first tries a proxy
 * whose marker matches, and otherwise probes the source, exports it and writes the marker last.
 */
#include "Export/ProxyGenerator.h"

#include "Core/Engine/ProxyPlayback.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

#include <cmath>

namespace oryn {
namespace {

constexpr int kProxyWidth = 960;
constexpr int kProxyHeight = 540;

QString defaultFolder()
{
    if (auto support = StandardLocations::applicationSupport(u"Proxies"))
        return *support;
    return QDir::tempPath() + QStringLiteral("/ORYN/Proxies");
}

// Decides whether an id can be used unchanged as a file name stem. A leading dot is refused, which
// also rules out hidden files, and so are invisible format characters, which would make two
// different names look alike.
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 128 || name == u"." || name == u".." || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

// Picks the nearest export class, with a missing rate counted as 30: 25 gives fps24, 29.97 gives
// fps30 and 50 gives fps60. The limits belong to the upper class, so exactly 27 is fps30 and
// exactly 45 is fps60.
ExportFrameRate rateClass(std::optional<double> fps)
{
    const double rate = fps.value_or(30.0);
    if (rate < 27.0)
        return ExportFrameRate::fps24;
    return rate < 45.0 ? ExportFrameRate::fps30 : ExportFrameRate::fps60;
}

// QSaveFile puts the marker in place only on commit(), which also fails after a write error, so a
// half-written marker never replaces a whole one.
bool markSource(const QString& proxy, const QString& source)
{
    QSaveFile marker(ProxyPlayback::markerPath(proxy));
    if (!marker.open(QIODevice::WriteOnly))
        return false;
    marker.write(source.toUtf8());
    return marker.commit();
}

} // namespace

ProxyGenerator::ProxyGenerator(QString folder, JobRegistry* jobs)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
    , m_jobs(jobs)
{
}

ProxyGenerator& ProxyGenerator::shared()
{
    static ProxyGenerator generator;
    return generator;
}

// The id "clip-7" gives "clip-7_proxy.mov"; "a/b" gives 64 hex digits followed by the same ending.
// The name depends on the id alone, so relinking an asset leaves its path unchanged, and the
// marker has to tell the sources apart.
QString ProxyGenerator::proxyPath(const QString& assetID) const
{
    const QString stem = isPlainFileName(assetID)
        ? assetID
        : QString::fromLatin1(QCryptographicHash::hash(assetID.toUtf8(), QCryptographicHash::Sha256).toHex());
    return QDir(m_folder).filePath(stem + QStringLiteral("_proxy.mov"));
}

QSize ProxyGenerator::proxySize(QSize display)
{
    if (display.width() <= 0 || display.height() <= 0)
        return {kProxyWidth, kProxyHeight};
    // The 1.0 keeps small pictures from being enlarged. A 1080 × 1920 picture scales by 540 / 1920
    // = 0.28125 to 303.75 × 540, which becomes 304 × 540.
    const double scale =
        std::min({1.0, double(kProxyWidth) / display.width(), double(kProxyHeight) / display.height()});
    // Rounds to the nearest even number but never to 0: a side of 0.7 still becomes 2.
    const auto even = [](double side) { return std::max(2, int(std::lround(side / 2.0)) * 2); };
    return {std::min(even(display.width() * scale), kProxyWidth),
            std::min(even(display.height() * scale), kProxyHeight)};
}

bool ProxyGenerator::isGenerating(const QString& assetID) const
{
    QMutexLocker lock(&m_mutex);
    return m_inFlight.contains(assetID);
}

Job<std::optional<QString>> ProxyGenerator::generate(const MediaAsset& asset, Progress progress)
{
    JobRegistry& jobs = m_jobs ? *m_jobs : JobRegistry::shared();
    bool admitted = false;
    {
        // Test and insert happen under one lock, so of two threads asking for the same id only one
        // is admitted. The lock is released before a job is started.
        QMutexLocker lock(&m_mutex);
        if (!m_inFlight.contains(asset.id)) {
            m_inFlight.insert(asset.id);
            admitted = true;
        }
    }
    if (!admitted)
        return jobs.start([](JobContext&) -> std::optional<QString> { return std::nullopt; });
    auto background = std::make_shared<JobContext>();
    background->setKind(WorkerPriority::WorkKind::proxy);
    // The asset's proxy: removing the asset or closing its project cancels it.
    background->setKey({asset.id, QString(kJobKind)});
    // The job takes copies of the id and path because the asset is only borrowed for this call. It
    // also uses this generator directly, so the generator must outlive the job.
    return jobs.start(
        [this, id = asset.id, source = asset.filePath,
         progress = std::move(progress)](JobContext& context) -> std::optional<QString> {
            std::optional<QString> result = make(id, source, progress, context);
            QMutexLocker lock(&m_mutex);
            m_inFlight.remove(id);
            return result;
        },
        std::move(background));
}

std::optional<QString> ProxyGenerator::generateNow(const MediaAsset& asset, JobContext& context, int encoderThreads,
                                                   const QString& speedPreset)
{
    {
        // Shares m_inFlight with generate(), so neither can write the same target while the other
        // is at work on that id.
        QMutexLocker lock(&m_mutex);
        if (m_inFlight.contains(asset.id))
            return std::nullopt;
        m_inFlight.insert(asset.id);
    }
    std::optional<QString> result = make(asset.id, asset.filePath, {}, context, encoderThreads, speedPreset);
    QMutexLocker lock(&m_mutex);
    m_inFlight.remove(asset.id);
    return result;
}

// Expects the caller to have reserved assetID, since it deletes and rewrites the target without a
// lock of its own.
std::optional<QString> ProxyGenerator::make(const QString& assetID, const QString& sourcePath, const Progress& progress,
                                            JobContext& context, int encoderThreads, const QString& speedPreset)
{
    const auto report = [&](double fraction) {
        context.setProgress(float(fraction));
        if (progress)
            progress(fraction);
    };
    if (sourcePath.isEmpty() || !QFileInfo(sourcePath).isFile())
        return std::nullopt;
    QDir().mkpath(m_folder);
    const QString target = proxyPath(assetID);
    // A proxy from before is reused only when it was made from this very file: an
    // asset relinked to another file must not keep showing the old picture.
    const QString source = ProxyPlayback::markerForm(sourcePath);
    // A mismatch removes both movie and marker before the source is probed, so if the new export
    // then fails, the asset has no proxy rather than one of the wrong picture.
    if (QFileInfo::exists(target)) {
        if (ProxyPlayback::markedSource(target) == source) {
            report(1.0);
            return target;
        }
        QFile::remove(target);
        QFile::remove(ProxyPlayback::markerPath(target));
    }
    const auto info = loadMediaFileInfo(sourcePath);
    // Written as a negated comparison so that a NaN duration is refused along with zero and
    // negative ones.
    if (!info || info->videoTracks.isEmpty() || !info->duration || !(info->duration->seconds() > 0))
        return std::nullopt;
    const MediaTrackInfo& video = info->videoTracks.first();
    QSize display = video.displaySize().value_or(QSize(kProxyWidth, kProxyHeight));
    // Applies the track's rotation before fitting: 1920 × 1080 turned by 90 degrees is measured as
    // 1080 × 1920, so the proxy comes out upright.
    display = video.preferredTransform.mapRect(QRect(QPoint(0, 0), display)).size();

    TimelineExportRequest request;
    request.clips = {TimelineExportClip{sourcePath, 0.0, info->duration->seconds()}};
    request.outputPath = target;
    request.fileFormat = ExportFileFormat::mov;
    // This class is what remains when the source rate is missing or outside 1 to 240. Otherwise
    // the exact duration is set as well: 29.97 gives 1000 / 29970 of a second.
    request.frameRate = rateClass(video.nominalFrameRate);
    // A proxy stands in frame for frame: it keeps the source's own rate (25, 29.97…),
    // not the nearest of the export classes.
    if (const double fps = video.nominalFrameRate.value_or(0.0); std::isfinite(fps) && fps >= 1.0 && fps <= 240.0)
        request.exactFrameDuration = MediaTime(1000, qint32(std::lround(fps * 1000.0)));
    request.qualityMode = ExportQualityMode::standard;
    request.profileMode = ExportProfileMode::standard;
    request.codecStrategy = ExportCodecStrategy::h264Compatible;
    request.bitrateMode = ExportBitrateMode::low;
    request.renderSizeOverride = proxySize(display);
    request.encoderThreads = encoderThreads;
    request.encoderSpeedPreset = speedPreset;
    // Blocks until the export ends. The context's cancel flag is handed to the exporter, so
    // cancelling the job ends the run, and that comes back here as a failed result.
    const auto result = TimelineExporter::run(
        request, [&](float fraction) { report(double(fraction)); }, context.cancelFlag());
    if (!result)
        return std::nullopt;
    if (!markSource(target, source)) {
        // Without its marker the proxy could not be told apart from a stale one later.
        QFile::remove(target);
        return std::nullopt;
    }
    report(1.0);
    return target;
}

} // namespace oryn
