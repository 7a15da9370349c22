#include "Export/TimelineExporter.h"

#include "Core/Engine/ColorGradeProcessor.h"
#include "Export/ExportLogging.h"
#include "Export/ExportTreatments.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/CompositionRenderer.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/MovieEncoder.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPromise>
#include <QThread>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace oryn {

Q_LOGGING_CATEGORY(lcExport, "oryn.export")

namespace {

constexpr double kZero = 0.0001;
constexpr int kAudioBitrate = 192000;

MediaTime t600(double seconds) { return MediaTime::fromSeconds(seconds, 600); }

struct Segment {
    QString path;
    double start = 0, length = 0;
    QSizeF upright;
    bool hasAudio = false;
    QTransform display;
    TimelineTransitionStyle style = TimelineTransitionStyle::none;
    std::optional<GradeSettings> grade;
    double programmeStart = 0, tin = 0, tout = 0;
};

// Calls the progress callback every 0.1 s from its own thread until stopped.
class ProgressPoller {
public:
    ProgressPoller(const TimelineExporter::Progress& callback, const std::atomic<float>& progress)
    {
        if (!callback)
            return;
        m_thread = std::thread([this, callback, &progress] {
            std::unique_lock lock(m_mutex);
            while (!m_stop) {
                callback(progress.load());
                m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; });
            }
        });
    }
    ~ProgressPoller() { stop(); }
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// Renders the programme ahead of the encoder: one thread decodes frame after frame
// (decoders read forward), a few threads draw them — grades, dissolves, captions —
// side by side, and `next` hands them on in order. Decoding, drawing and encoding
// overlap, so no step waits for another while the machine has cores to spare.
class FramePipeline {
public:
    struct Frame {
        VideoPicture picture;
        QList<float> sound;
        int soundFrames = 0;
    };

    FramePipeline(const Composition& composition, MediaTime frameDuration, qint64 frameCount, bool withAudio)
        : m_renderer(composition)
        , m_frameCount(frameCount)
    {
        const int drawers = std::clamp(QThread::idealThreadCount() / 2, 1, kMaxDrawers);
        m_depth = drawers + 4;
        m_decoder = std::thread([this, composition, frameDuration, frameCount, withAudio] {
            CompositionAudioRenderer audio(composition);
            const MediaTime fd = frameDuration;
            for (qint64 n = 0; n < frameCount; ++n) {
                {
                    std::unique_lock lock(m_mutex);
                    m_wake.wait(lock, [this, n] { return m_stopped || n - m_nextOut < m_depth; });
                    if (m_stopped)
                        return;
                }
                const MediaTime at(n * fd.value, fd.timescale);
                Job job{n, m_renderer.prepareFrame(at, true), {}, 0};
                if (withAudio) {
                    const qint64 a0 = at.converted(48000).value;
                    const qint64 a1 = MediaTime((n + 1) * fd.value, fd.timescale).converted(48000).value;
                    job.soundFrames = int(a1 - a0);
                    job.sound = audio.render(a0, job.soundFrames);
                }
                std::lock_guard lock(m_mutex);
                m_jobs.push_back(std::move(job));
                m_wake.notify_all();
            }
            std::lock_guard lock(m_mutex);
            m_decodeFinished = true;
            m_wake.notify_all();
        });
        for (int i = 0; i < drawers; ++i)
            m_drawers.emplace_back([this] { drawLoop(); });
    }
    ~FramePipeline() { stop(); }
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    /// The next frame in order; nothing once the pipeline has finished or stopped.
    std::optional<Frame> next()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] {
            return m_stopped || m_done.contains(m_nextOut) || m_nextOut >= m_frameCount;
        });
        auto it = m_done.find(m_nextOut);
        if (it == m_done.end())
            return std::nullopt;
        Frame frame = std::move(it->second);
        m_done.erase(it);
        ++m_nextOut;
        m_wake.notify_all();
        return frame;
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        if (m_decoder.joinable())
            m_decoder.join();
        for (std::thread& t : m_drawers)
            if (t.joinable())
                t.join();
        m_drawers.clear();
    }

private:
    static constexpr int kMaxDrawers = 4;

    struct Job {
        qint64 index = 0;
        PreparedVideoFrame prepared;
        QList<float> sound;
        int soundFrames = 0;
    };

    void drawLoop()
    {
        while (true) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopped || !m_jobs.empty() || m_decodeFinished; });
                if (m_stopped || m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            Frame frame{m_renderer.drawFrame(std::move(job.prepared)), std::move(job.sound), job.soundFrames};
            std::lock_guard lock(m_mutex);
            m_done.emplace(job.index, std::move(frame));
            m_wake.notify_all();
        }
    }

    CompositionVideoRenderer m_renderer; // prepared on the decoding thread, drawn on any
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::map<qint64, Frame> m_done;
    const qint64 m_frameCount;
    qint64 m_nextOut = 0;
    qint64 m_depth = 4;
    bool m_decodeFinished = false;
    bool m_stopped = false;
    std::thread m_decoder;
    std::vector<std::thread> m_drawers;
};

} // namespace

double TimelineExporter::crossfadeSeconds(TimelineTransitionStyle style)
{
    switch (style) {
    case TimelineTransitionStyle::none: return 0.0;
    case TimelineTransitionStyle::crossfadeShort: return 0.25;
    case TimelineTransitionStyle::crossfadeMedium: return 0.5;
    }
    return 0.0;
}

ExportEncoderPreset TimelineExporter::preferredPresetName(ExportCodecStrategy strategy, ExportQualityMode quality, bool hevcAvailable)
{
    if (strategy == ExportCodecStrategy::hevcEfficient && hevcAvailable)
        return ExportEncoderPreset::hevcHighestQuality;
    return quality == ExportQualityMode::high ? ExportEncoderPreset::highestQuality : ExportEncoderPreset::mediumQuality;
}

std::optional<ExportFileType> TimelineExporter::bestOutputFileType(ExportFileFormat format,
    const QList<ExportFileType>& supported, ExportProfileMode profile)
{
    const bool mov = format == ExportFileFormat::mov && profile != ExportProfileMode::webOptimized;
    const ExportFileType preferred = mov ? ExportFileType::quickTime : ExportFileType::mpeg4;
    const ExportFileType fallback = mov ? ExportFileType::mpeg4 : ExportFileType::quickTime;
    if (supported.contains(preferred))
        return preferred;
    if (supported.contains(fallback))
        return fallback;
    if (!supported.isEmpty())
        return supported.first();
    return std::nullopt;
}

qint64 TimelineExporter::fileLengthLimit(double durationSeconds, ExportBitrateMode bitrate, AppPerformanceMode performance)
{
    const double factor = performance == AppPerformanceMode::economy ? 0.75 : 1.0;
    const double seconds = std::isfinite(durationSeconds) ? std::max(durationSeconds, 0.1) : 0.1;
    const double bytes = std::floor(seconds * double(targetBitrate(bitrate)) * factor / 8.0);
    constexpr double kMax = 9.2e18;
    return std::max<qint64>(1'000'000, bytes >= kMax ? qint64(kMax) : qint64(bytes));
}

TimelineExporter::Result TimelineExporter::run(const TimelineExportRequest& request, const Progress& onProgress,
    const ExportCancelFlag& cancel)
{
    if (request.clips.isEmpty())
        return std::unexpected(TimelineExportError::emptyTimeline());
    const QSize size = request.renderSizeOverride.value_or(renderSize(request.preset));
    const QSizeF sizeF(size);

    QList<Segment> segments;
    TimelineExportSummary summary;
    std::optional<TimelineExportError> firstUnreadable;
    for (const TimelineExportClip& clip : request.clips) {
        const auto info = loadMediaFileInfo(clip.filePath);
        if (!info) {
            // One lost file should not cost the whole programme: leave it out and say so.
            qCWarning(lcExport) << "Leaving out" << clip.filePath << description(info.error());
            summary.skippedFiles.append(clip.filePath);
            if (!firstUnreadable) {
                firstUnreadable = TimelineExportError::exportFailed(
                    QStringLiteral("%1: %2").arg(QFileInfo(clip.filePath).fileName(), description(info.error())));
            }
            continue;
        }
        double d = info->duration ? info->duration->seconds() : 0.0;
        if (!std::isfinite(d) || d < 0)
            d = 0;
        const double start = std::max(0.0, std::min(d, clip.sourceStart));
        const double end = std::max(start, std::min(d, clip.sourceEnd));
        if (end - start <= 0.001)
            continue;
        if (info->videoTracks.isEmpty())
            return std::unexpected(TimelineExportError::noVideoTrack(clip.filePath));
        Segment s;
        s.path = clip.filePath;
        s.start = start;
        s.length = end - start;
        const MediaTrackInfo& v = info->videoTracks.first();
        const QRectF r = v.preferredTransform.mapRect(QRectF(QPointF(0, 0), QSizeF(v.naturalSize.value_or(QSize()))));
        s.upright = QSizeF(std::abs(r.width()), std::abs(r.height()));
        // Frames arrive upright, so the fit works on the upright picture.
        const QTransform fit = s.upright.isEmpty() ? QTransform() : aspectFitTransform(s.upright, sizeF);
        s.display = ExportTreatments::applyProDepthTransform(fit, sizeF, request.proDepthSettings);
        s.hasAudio = !info->audioTracks.isEmpty();
        s.style = clip.transitionStyle;
        if (clip.colorGradeEffect) {
            const GradeSettings g = ColorGradeProcessor::settings(*clip.colorGradeEffect);
            if (!g.isIdentity())
                s.grade = g;
        }
        segments.append(s);
    }
    if (segments.isEmpty())
        return std::unexpected(firstUnreadable.value_or(TimelineExportError::emptyTimeline()));

    for (qsizetype i = 1; i < segments.size(); ++i) {
        const double t = std::min({crossfadeSeconds(segments[i].style), 0.45 * segments[i - 1].length, 0.45 * segments[i].length});
        segments[i].tin = t > 0.02 ? t : 0.0;
    }
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            segments[i].programmeStart = segments[i - 1].programmeStart + segments[i - 1].length - segments[i].tin;
        segments[i].tout = i + 1 < segments.size() ? segments[i + 1].tin : 0.0;
    }
    const double total = segments.last().programmeStart + segments.last().length;

    Composition c;
    c.videoTracks = {CompositionTrack(CompositionTrack::Kind::video), CompositionTrack(CompositionTrack::Kind::video)};
    c.audioTracks = {CompositionTrack(CompositionTrack::Kind::audio), CompositionTrack(CompositionTrack::Kind::audio)};
    VideoLayerInstruction layers[2];
    QList<ExportAudioSegmentPlan> plans;
    for (int k = 0; k < 2; ++k) {
        layers[k].trackIndex = k;
        layers[k].opacity.setValue(0.0f, MediaTime::zero());
    }
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        const int k = int(i % 2);
        const MediaTime at = t600(s.programmeStart), from = t600(s.start), length = t600(s.length);
        if (!c.videoTracks[k].insertTimeRange(s.path, from, length, at))
            return std::unexpected(TimelineExportError::exportFailed(QStringLiteral("Cannot place a video segment")));
        layers[k].setTransform(s.display, at);
        layers[k].opacity.setValue(1.0f, at);
        if (s.tin > kZero)
            layers[k].opacity.setRamp(0.0f, 1.0f, at, t600(s.tin));
        if (s.tout > kZero)
            layers[k].opacity.setRamp(1.0f, 0.0f, t600(s.programmeStart + s.length - s.tout), t600(s.tout));
        else
            layers[k].opacity.setValue(0.0f, t600(s.programmeStart + s.length));
        if (s.hasAudio && c.audioTracks[k].insertTimeRange(s.path, from, length, at))
            plans.append({k, at, length, t600(s.tin), t600(s.tout)});
    }
    VideoComposition& vc = c.videoComposition;
    vc.renderSize = size;
    vc.frameDuration = frameDuration(request.frameRate);
    if (segments.size() == 1) {
        vc.instructions.append({MediaTime::zero(), t600(total), {layers[0]}});
    } else {
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            const int k = int(i % 2);
            const double pass = s.length - s.tin - s.tout;
            if (pass > kZero)
                vc.instructions.append({t600(s.programmeStart + s.tin), t600(pass), {layers[k]}});
            if (s.tout > kZero && i + 1 < segments.size())
                vc.instructions.append({t600(s.programmeStart + s.length - s.tout), t600(s.tout), {layers[1 - k], layers[k]}});
        }
    }
    // Grades run on each source picture, before its fit, in every form of export.
    QList<std::pair<double, double>> spans;
    QList<std::optional<GradeSettings>> grades;
    bool anyGrade = false;
    for (const Segment& s : segments) {
        spans.append({s.programmeStart, s.programmeStart + s.length});
        grades.append(s.grade);
        anyGrade = anyGrade || s.grade.has_value();
    }
    if (anyGrade) {
        vc.sourceFrameHandler = [spans, grades](QImage frame, int track, MediaTime time) {
            const double t = time.seconds();
            for (qsizetype i = track; i < spans.size(); i += 2) {
                if (spans[i].first <= t && t < spans[i].second) {
                    if (grades[i])
                        ColorGradeKernel::applyParallel(frame, *grades[i], QThread::idealThreadCount());
                    break;
                }
            }
            return frame;
        };
    }
    // An overlay costs every frame a canvas and keeps cuts from reaching the encoder
    // as decoded, so set one only when the treatments draw something (not for sound alone).
    const bool drawsOverlay = request.creativeSettings
        && (ExportTreatments::colorWash(request.creativeSettings->autoColor)
            || ExportTreatments::captionLayout(request.creativeSettings->captions, sizeF));
    if (drawsOverlay && total > 0) {
        const ExportCreativeSettings creative = *request.creativeSettings;
        vc.overlay = [creative](QPainter& painter, QSize renderSize, MediaTime) {
            ExportTreatments::paintOverlay(painter, QSizeF(renderSize), creative);
        };
    }
    if (auto mix = ExportTreatments::makeAudioMix(2, plans, request.creativeSettings, t600(total)))
        c.audioMix = *mix;

    // Encoder: the codec, container and rate control that hold the file-length limit.
    const bool hevc = request.codecStrategy == ExportCodecStrategy::hevcEfficient
        && MovieEncoder::isCodecAvailable(MovieEncoderSettings::VideoCodec::hevc);
    const ExportEncoderPreset preset = preferredPresetName(request.codecStrategy, request.qualityMode, hevc);
    const auto fileType = bestOutputFileType(request.fileFormat, {ExportFileType::mpeg4, ExportFileType::quickTime},
        request.profileMode);
    if (!fileType)
        return std::unexpected(TimelineExportError::exportSessionUnavailable());
    const qint64 limit = fileLengthLimit(total, request.bitrateMode, request.performanceMode);
    MovieEncoderSettings es;
    es.container = *fileType == ExportFileType::quickTime ? MovieEncoderSettings::Container::mov
                                                          : MovieEncoderSettings::Container::mp4;
    es.codec = preset == ExportEncoderPreset::hevcHighestQuality ? MovieEncoderSettings::VideoCodec::hevc
                                                                 : MovieEncoderSettings::VideoCodec::h264;
    es.size = size;
    es.frameDuration = vc.frameDuration;
    es.withAudio = std::any_of(segments.begin(), segments.end(), [](const Segment& s) { return s.hasAudio; });
    es.audioBitrate = kAudioBitrate;
    es.fastStart = request.profileMode == ExportProfileMode::webOptimized
        || request.performanceMode == AppPerformanceMode::economy;
    es.quality = preset == ExportEncoderPreset::mediumQuality ? 23 : 18;
    es.speedPreset = preset == ExportEncoderPreset::mediumQuality ? QStringLiteral("veryfast") : QStringLiteral("medium");
    // Leave room for the sound, the container and the rate control's slack.
    const double budgetBits = double(limit) * 8.0 * 0.85 / std::max(total, 0.1);
    es.maxVideoBitrate = std::max<qint64>(100'000, qint64(budgetBits) - (es.withAudio ? kAudioBitrate : 0));

    const QFileInfo out(request.outputPath);
    const QString partial = out.absolutePath() + QStringLiteral("/.") + out.fileName() + QStringLiteral(".partial");
    es.path = partial;
    QFile::remove(partial);
    auto fail = [&partial](TimelineExportError e) -> Result {
        QFile::remove(partial);
        return std::unexpected(std::move(e));
    };
    auto encoder = MovieEncoder::open(es);
    if (!encoder) {
        qCWarning(lcExport) << "Cannot start encoding:" << encoder.error();
        return fail(TimelineExportError::exportSessionUnavailable());
    }

    std::atomic<float> progress{0.0f};
    ProgressPoller poller(onProgress, progress);
    const MediaTime fd = vc.frameDuration;
    const qint64 frames = std::max<qint64>(1, qint64(std::ceil(total * fd.timescale / double(fd.value) - 1e-9)));
    FramePipeline pipeline(c, fd, frames, es.withAudio);
    for (qint64 n = 0; n < frames; ++n) {
        if (cancel && cancel->load()) {
            pipeline.stop();
            poller.stop();
            encoder->reset();
            return fail(TimelineExportError::cancelled());
        }
        auto frame = pipeline.next();
        if (!frame)
            return fail(TimelineExportError::exportFailed(QStringLiteral("Rendering stopped early")));
        if (auto e = (*encoder)->writeVideo(frame->picture); !e)
            return fail(TimelineExportError::exportFailed(e.error()));
        if (es.withAudio) {
            if (auto e = (*encoder)->writeAudio(frame->sound.constData(), frame->soundFrames); !e)
                return fail(TimelineExportError::exportFailed(e.error()));
        }
        progress.store(float(n + 1) / float(frames) * 0.99f);
    }
    pipeline.stop();
    if (auto e = (*encoder)->finish(); !e)
        return fail(TimelineExportError::exportFailed(e.error()));
    encoder->reset();
    poller.stop();
    if (QFileInfo(partial).size() > limit) {
        // Never hand over a file that breaks its size budget, and never cut it short.
        return fail(TimelineExportError::exportFailed(
            QStringLiteral("The movie would exceed its size limit of %1 bytes.").arg(limit)));
    }
    // Renamed over the old file in one step: whatever was there stays until the new
    // movie takes its place, and a rename that fails loses neither.
    const bool replacing = QFileInfo::exists(request.outputPath);
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(request.outputPath).constData()) != 0) {
        return fail(TimelineExportError::exportFailed(
            (replacing ? QStringLiteral("Cannot replace %1") : QStringLiteral("Cannot write %1")).arg(out.fileName())));
    }
    if (onProgress)
        onProgress(1.0f);
    return summary;
}

QFuture<TimelineExporter::Result> TimelineExporter::start(TimelineExportRequest request, Progress onProgress, ExportCancelFlag cancel)
{
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    std::thread([promise, request = std::move(request), onProgress = std::move(onProgress), cancel = std::move(cancel)] {
        promise->addResult(run(request, onProgress, cancel));
        promise->finish();
    }).detach();
    return future;
}

} // namespace oryn
