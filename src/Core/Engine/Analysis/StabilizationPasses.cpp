#include "Core/Engine/Analysis/StabilizationPasses.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Foundation/Fnv1a.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Media/MediaFileFacts.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/CameraMotionDetector.h"
#include "Platform/Vision/CameraPathSmoothing.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace oryn {

namespace {

constexpr size_t kTracksKept = 12;
constexpr size_t kSmoothedKept = 12;
constexpr quint32 kMagic = 0x4f434d54; // "OCMT"
constexpr quint32 kVersion = 1;
/// More frames than any clip of a day's length at 120 frames a second.
constexpr qint64 kMostFrames = qint64(24) * 3600 * 120;

} // namespace

struct StabilizationPasses::Running {
    std::atomic<double> progress{0};
    /// `cancel` asked the pass `request` started to stop.
    std::atomic<bool> cancelled{false};
    /// Started by `request` (the viewer), not by `measureHere`.
    bool viewer = false;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

StabilizationPasses::StabilizationPasses(JobRegistry& jobs, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , m_jobs(jobs)
    , m_folder(std::move(cacheFolder))
{
}

StabilizationPasses::~StabilizationPasses() = default;

StabilizationPasses& StabilizationPasses::shared()
{
    static StabilizationPasses* passes = [] {
        const auto folder = StandardLocations::applicationSupport(u"RenderCache/Stabilization");
        auto* made = new StabilizationPasses(JobRegistry::media(), folder ? *folder : QString());
        // Made on whichever thread asks first; its notices belong to the GUI thread.
        if (auto* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *passes;
}

QString StabilizationPasses::keyOf(const StabilizationPassSource& source) const
{
    const QFileInfo info(source.filePath);
    const CameraMotionTuning& t = source.tuning;
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
               .arg(info.absoluteFilePath())
               .arg(info.size())
               .arg(info.lastModified().toMSecsSinceEpoch())
               .arg(source.startSeconds, 0, 'g', 12)
               .arg(source.durationSeconds, 0, 'g', 12)
               .arg(t.shakiness)
               .arg(t.accuracy)
               .arg(t.stepSize)
               .arg(t.minContrast, 0, 'g', 6)
               .arg(t.tripod ? 1 : 0)
        + (source.frameStep > 1 ? QStringLiteral("|step %1").arg(source.frameStep) : QString());
}

StabilizationPasses::Track StabilizationPasses::remember(const QString& key, Track track)
{
    QMutexLocker lock(&m_mutex);
    for (const auto& [known, kept] : m_tracks)
        if (known == key)
            return kept;
    m_tracks.push_back({key, track});
    while (m_tracks.size() > kTracksKept)
        m_tracks.pop_front();
    return track;
}

StabilizationPasses::Track StabilizationPasses::find(const StabilizationPassSource& source)
{
    const QString key = keyOf(source);
    {
        QMutexLocker lock(&m_mutex);
        for (const auto& [known, kept] : m_tracks)
            if (known == key)
                return kept;
        if (m_running.contains(key) || m_failed.contains(key))
            return {};
    }
    if (Track stored = fromDisk(key))
        return remember(key, std::move(stored));
    return {};
}

std::optional<double> StabilizationPasses::progress(const StabilizationPassSource& source) const
{
    const QString key = keyOf(source);
    QMutexLocker lock(&m_mutex);
    const auto it = m_running.constFind(key);
    if (it == m_running.constEnd())
        return std::nullopt;
    return (*it)->progress.load();
}

std::optional<QString> StabilizationPasses::failure(const StabilizationPassSource& source) const
{
    const QString key = keyOf(source);
    QMutexLocker lock(&m_mutex);
    const auto it = m_failed.constFind(key);
    return it == m_failed.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

void StabilizationPasses::request(const StabilizationPassSource& source)
{
    if (find(source))
        return;
    const QString key = keyOf(source);
    auto running = std::make_shared<Running>();
    running->viewer = true;
    std::function<void()> gate;
    {
        QMutexLocker lock(&m_mutex);
        if (m_running.contains(key) || m_failed.contains(key) || m_stopped.contains(key))
            return;
        m_running.insert(key, running);
        gate = m_frameGate;
    }
    post([this, source] { Q_EMIT requestStarted(source); });
    m_jobs.start([this, key, source, running, gate](JobContext& job) {
        const auto cancelled = [&job, &running] { return job.isCancelled() || running->cancelled.load(); };
        double shown = 0;
        auto measured = measure(source, cancelled, [&](double p) {
            running->progress = p;
            job.setProgress(float(p));
            if (p >= 1.0 || p - shown >= 0.01) {
                shown = p;
                post([this, source, p] { Q_EMIT requestProgressed(source, p); });
            }
            if (gate)
                gate();
        });
        if (measured && cancelled())
            measured = std::unexpected(QStringLiteral("Cancelled."));
        if (measured)
            toDisk(key, *measured);
        {
            QMutexLocker lock(&m_mutex);
            m_running.remove(key);
            if (!measured && !cancelled())
                m_failed.insert(key, measured.error());
        }
        if (measured)
            remember(key, std::make_shared<const CameraMotionTrack>(std::move(*measured)));
        {
            std::lock_guard done(running->mutex);
            running->done = true;
        }
        running->finished.notify_all();
        post([this, source] { Q_EMIT requestEnded(source); });
        announce(source.filePath);
    });
}

void StabilizationPasses::cancel(const StabilizationPassSource& source)
{
    const QString key = keyOf(source);
    QMutexLocker lock(&m_mutex);
    const auto it = m_running.constFind(key);
    if (it == m_running.constEnd() || !(*it)->viewer)
        return;
    (*it)->cancelled = true;
    m_stopped.insert(key);
}

void StabilizationPasses::allowStopped()
{
    QMutexLocker lock(&m_mutex);
    m_stopped.clear();
}

bool StabilizationPasses::isStopped(const StabilizationPassSource& source) const
{
    const QString key = keyOf(source);
    QMutexLocker lock(&m_mutex);
    return m_stopped.contains(key);
}

void StabilizationPasses::setFrameGate(std::function<void()> gate)
{
    QMutexLocker lock(&m_mutex);
    m_frameGate = std::move(gate);
}

std::expected<StabilizationPasses::Track, QString>
StabilizationPasses::measureHere(const StabilizationPassSource& source, const std::function<bool()>& cancelled,
                                 const Progress& onProgress)
{
    const QString key = keyOf(source);
    std::shared_ptr<Running> running;
    for (;;) {
        if (Track known = find(source))
            return known;
        bool mine = false;
        {
            QMutexLocker lock(&m_mutex);
            if (const auto failed = m_failed.constFind(key); failed != m_failed.constEnd())
                return std::unexpected(*failed);
            running = m_running.value(key);
            if (!running) {
                running = std::make_shared<Running>();
                m_running.insert(key, running);
                mine = true;
            }
        }
        if (mine)
            break;
        std::unique_lock wait(running->mutex);
        while (!running->done) {
            if (cancelled && cancelled())
                return std::unexpected(QStringLiteral("Cancelled."));
            running->finished.wait_for(wait, std::chrono::milliseconds(50));
        }
        wait.unlock();
        // A viewer's pass stopped by the user: this caller still wants the clip, so
        // it measures it itself.
        if (running->cancelled)
            continue;
        if (Track known = find(source))
            return known;
        return std::unexpected(failure(source).value_or(ClipPictureSampler::unreadableMessage()));
    }
    auto measured = measure(source, cancelled, [&](double p) {
        running->progress = p;
        if (onProgress)
            onProgress(p);
    });
    if (measured)
        toDisk(key, *measured);
    {
        QMutexLocker lock(&m_mutex);
        m_running.remove(key);
        if (!measured && !(cancelled && cancelled()))
            m_failed.insert(key, measured.error());
    }
    {
        std::lock_guard done(running->mutex);
        running->done = true;
    }
    running->finished.notify_all();
    if (!measured)
        return std::unexpected(measured.error());
    return remember(key, std::make_shared<const CameraMotionTrack>(std::move(*measured)));
}

StabilizationPasses::Corrections StabilizationPasses::corrections(const Track& track, const CameraPathOptions& options)
{
    if (!track)
        return {};
    {
        QMutexLocker lock(&m_mutex);
        for (const Smoothed& s : m_smoothed)
            if (s.track == track.get() && !s.owner.expired() && s.options == options)
                return s.corrections;
    }
    auto made = std::make_shared<const QList<CameraTransform>>(
        CameraPathSmoothing::corrections(track->motions, track->size, options));
    QMutexLocker lock(&m_mutex);
    m_smoothed.push_back({track.get(), options, made, track});
    while (m_smoothed.size() > kSmoothedKept)
        m_smoothed.pop_front();
    return made;
}

void StabilizationPasses::forgetMemory()
{
    QMutexLocker lock(&m_mutex);
    m_tracks.clear();
    m_smoothed.clear();
    m_failed.clear();
    m_stopped.clear();
}

void StabilizationPasses::setCacheFolder(const QString& folder)
{
    QMutexLocker lock(&m_mutex);
    m_folder = folder;
}

void StabilizationPasses::post(std::function<void()> notice)
{
    QMetaObject::invokeMethod(this, std::move(notice), Qt::QueuedConnection);
}

void StabilizationPasses::announce(const QString& filePath)
{
    QMetaObject::invokeMethod(
        this, [this, filePath] { Q_EMIT passFinished(filePath); }, Qt::QueuedConnection);
}

std::expected<CameraMotionTrack, QString> StabilizationPasses::measure(const StabilizationPassSource& source,
                                                                       const std::function<bool()>& cancelled,
                                                                       const Progress& onProgress)
{
    const QString unreadable = ClipPictureSampler::unreadableMessage();
    if (!std::isfinite(source.startSeconds) || !std::isfinite(source.durationSeconds) || source.startSeconds < 0
        || source.durationSeconds <= 0)
        return std::unexpected(unreadable);
    const auto facts = MediaFileFacts::read(source.filePath);
    if (!facts || !facts->frameSize)
        return std::unexpected(unreadable);
    double rate = facts->frameRate.value_or(30.0);
    if (!std::isfinite(rate) || rate <= 0 || rate > 1000)
        rate = 30.0;
    auto opened = VideoFrameGenerator::open(source.filePath);
    if (!opened)
        return std::unexpected(unreadable);
    VideoFrameGenerator& frames = **opened;
    frames.setMaximumSize(QSize(kMeasureWidth, kMeasureWidth));
    frames.setTolerance(MediaTime::zero(), MediaTime::zero());
    frames.setFastConversion(true);

    const int step = std::clamp(source.frameStep, 1, 1 << 20);
    const qint64 fileFrames = qint64(std::floor(source.durationSeconds * rate + 0.5));
    const qint64 count = std::clamp<qint64>((fileFrames + step - 1) / step, 1, kMostFrames);
    CameraMotionTrack track;
    track.startSeconds = source.startSeconds;
    track.frameRate = rate / step;
    std::unique_ptr<CameraMotionDetector> detector;
    for (qint64 i = 0; i < count; ++i) {
        if (cancelled && cancelled())
            return std::unexpected(QStringLiteral("Cancelled."));
        auto picture = frames.reachedEnd() && detector
            ? std::expected<QImage, MediaError>(std::unexpected(MediaError::decodeFailed))
            : frames.copyImage(MediaTime::fromSeconds(source.startSeconds + (double(i) * step + 0.5) / rate));
        if (!picture || picture->isNull()) {
            if (!detector)
                return std::unexpected(unreadable);
            track.motions.append(CameraTransform{}); // past the file's last picture: held still
        } else {
            if (!detector) {
                detector = std::make_unique<CameraMotionDetector>(picture->size(), source.tuning);
                if (!detector->isValid())
                    return std::unexpected(unreadable);
                track.size = picture->size();
                track.motions.reserve(qsizetype(std::min<qint64>(count, 1 << 20)));
            }
            track.motions.append(detector->add(*picture));
        }
        if (onProgress)
            onProgress(double(i + 1) / double(count));
    }
    return track;
}

StabilizationPasses::Track StabilizationPasses::fromDisk(const QString& key)
{
    const QString folderPath = cacheFolder();
    if (folderPath.isEmpty())
        return {};
    QFile file(folderPath + u'/' + Fnv1a::hexOfText(key) + QStringLiteral(".motion"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    QString storedKey;
    qint32 width = 0, height = 0;
    double start = 0, rate = 0;
    qint64 count = 0;
    in >> magic >> version >> storedKey >> width >> height >> start >> rate >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion || storedKey != key || width < 32
        || height < 32 || width > 16384 || height > 16384 || !std::isfinite(start) || !(rate > 0 && rate <= 1000)
        || count < 1 || count > kMostFrames || file.size() < count * 24)
        return {};
    CameraMotionTrack track;
    track.size = QSize(width, height);
    track.startSeconds = start;
    track.frameRate = rate;
    track.motions.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        CameraTransform t;
        in >> t.x >> t.y >> t.alpha;
        if (in.status() != QDataStream::Ok || !std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.alpha))
            return {};
        track.motions.append(t);
    }
    return std::make_shared<const CameraMotionTrack>(std::move(track));
}

QString StabilizationPasses::cacheFolder() const
{
    QMutexLocker lock(&m_mutex);
    return m_folder;
}

void StabilizationPasses::toDisk(const QString& key, const CameraMotionTrack& track)
{
    const QString folderPath = cacheFolder();
    if (folderPath.isEmpty() || !QDir().mkpath(folderPath))
        return;
    QSaveFile file(folderPath + u'/' + Fnv1a::hexOfText(key) + QStringLiteral(".motion"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    {
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_4);
        out << kMagic << kVersion << key << qint32(track.size.width()) << qint32(track.size.height())
            << track.startSeconds << track.frameRate << qint64(track.motions.size());
        for (const CameraTransform& t : track.motions)
            out << t.x << t.y << t.alpha;
        if (out.status() != QDataStream::Ok) {
            file.cancelWriting();
            return;
        }
    }
    if (!file.commit())
        return;
    // Keep the folder bounded: the oldest passes go first.
    QDir folder(folderPath);
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*.motion")}, QDir::Files, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& e : entries)
        total += e.size();
    for (const QFileInfo& e : entries) {
        if (total <= kCacheBytes)
            break;
        total -= e.size();
        QFile::remove(e.absoluteFilePath());
    }
}

} // namespace oryn
