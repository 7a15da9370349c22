#include "Export/TimelineExporter.h"

#include "Core/Engine/ColorGradeProcessor.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/TimecodeBurnInPainter.h"
#include "Core/Engine/TimelineCompositionBuilder.h"
#include "Export/ExportLogging.h"
#include "Export/ExportTargetGuard.h"
#include "Export/ExportTreatments.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/PartialFile.h"
#include "Platform/Foundation/ReplaceFile.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/MediaLibraryLog.h"
#include "Platform/Media/MovieEncoder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QThread>

#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcExport, "oryn.export")

namespace {

constexpr double kZero = 0.0001;
constexpr int kAudioBitrate = 192000;
constexpr qint64 kProgressIntervalMs = 100;

MediaTime t600(double seconds)
{
    return MediaTime::fromSeconds(seconds, 600);
}

struct Segment {
    QString path;
    double start = 0, length = 0;
    // A retimed segment plays `sourceLength` of source over `length` (zero: holds the
    // picture at `start`), backwards when `reversed`.
    bool retimed = false, reversed = false, blendsFrames = false;
    double sourceLength = 0;
    QSizeF upright;
    bool hasAudio = false;
    bool muted = false;
    QTransform display;
    TimelineTransitionStyle style = TimelineTransitionStyle::none;
    double fadeSeconds = 0; ///< an exact dissolve length; 0 uses the style's
    std::optional<GradeSettings> grade;
    double programmeStart = 0, tin = 0, tout = 0;
};

/// The programme as laid out from the clips: segments end to end with their
/// crossfades, and its length.
struct ExportPlan {
    QSize renderSize;
    QList<Segment> segments;
    double total = 0;
};

using Failure = std::unexpected<TimelineExportError>;

MediaTime movieFrameDuration(const TimelineExportRequest& request)
{
    if (request.exactFrameDuration && request.exactFrameDuration->isValid() && request.exactFrameDuration->value > 0)
        return *request.exactFrameDuration;
    return frameDuration(request.frameRate);
}

// Each readable clip becomes a segment; a clip whose file cannot be read fails the
// export with the file's reason, naming it.
std::expected<ExportPlan, TimelineExportError> plan(const TimelineExportRequest& request)
{
    if (request.clips.isEmpty())
        return Failure(TimelineExportError::emptyTimeline());
    ExportPlan p;
    p.renderSize = request.renderSizeOverride.value_or(renderSize(request.preset));
    // Refused with the reason rather than cropped by a line behind the user's back.
    if (!MovieEncoder::isEncodableSize(p.renderSize))
        return Failure(TimelineExportError::exportFailed(MovieEncoder::oddSizeMessage(p.renderSize)));
    const QSizeF sizeF(p.renderSize);
    for (const TimelineExportClip& clip : request.clips) {
        const auto info = loadMediaFileInfo(clip.filePath);
        if (!info) {
            return Failure(TimelineExportError::exportFailed(
                QStringLiteral("%1: %2").arg(QFileInfo(clip.filePath).fileName(), description(info.error()))));
        }
        double d = info->duration ? info->duration->seconds() : 0.0;
        if (!std::isfinite(d) || d < 0)
            d = 0;
        const double start = std::max(0.0, std::min(d, clip.sourceStart));
        const double end = std::max(start, std::min(d, clip.sourceEnd));
        const bool hold = clip.speed == 0.0;
        // A clip whose file ends early ends with it, at its own speed.
        const double length =
            clip.isRetimed() ? (hold ? clip.programmeSeconds() : (end - start) / clip.speed) : end - start;
        if (!std::isfinite(length) || length <= 0.001 || (!hold && end - start <= 0.001))
            continue;
        if (info->videoTracks.isEmpty())
            return Failure(TimelineExportError::noVideoTrack(clip.filePath));
        Segment s;
        s.path = clip.filePath;
        s.start = start;
        s.length = length;
        s.retimed = clip.isRetimed();
        s.reversed = clip.reversed;
        s.blendsFrames = clip.blendsFrames;
        s.sourceLength = hold ? 0.0 : end - start;
        const MediaTrackInfo& v = info->videoTracks.first();
        const QRectF r = v.preferredTransform.mapRect(QRectF(QPointF(0, 0), QSizeF(v.displaySize().value_or(QSize()))));
        s.upright = QSizeF(std::abs(r.width()), std::abs(r.height()));
        // Frames arrive upright, so the fit works on the upright picture.
        const QTransform fit = s.upright.isEmpty() ? QTransform() : aspectFitTransform(s.upright, sizeF);
        s.display = ExportTreatments::applyProDepthTransform(fit, sizeF, request.proDepthSettings);
        s.hasAudio = !info->audioTracks.isEmpty();
        s.muted = clip.muted;
        s.style = clip.transitionStyle;
        s.fadeSeconds = std::isfinite(clip.transitionSeconds) ? std::max(0.0, clip.transitionSeconds) : 0.0;
        if (clip.colorGradeEffect) {
            const GradeSettings g = ColorGradeProcessor::settings(*clip.colorGradeEffect);
            if (!g.isIdentity())
                s.grade = g;
        }
        p.segments.append(s);
    }
    if (p.segments.isEmpty())
        return Failure(TimelineExportError::emptyTimeline());

    QList<Segment>& segments = p.segments;
    for (qsizetype i = 1; i < segments.size(); ++i) {
        double t = 0;
        if (segments[i].fadeSeconds > 0) {
            // An exact length: as long as asked, but never over more than the
            // previous segment has left after its own dissolve in, nor longer than
            // this segment, so at most two pictures ever mix.
            t = std::min({segments[i].fadeSeconds, segments[i - 1].length - segments[i - 1].tin, segments[i].length});
        } else {
            t = std::min({TimelineExporter::crossfadeSeconds(segments[i].style), 0.45 * segments[i - 1].length,
                          0.45 * segments[i].length});
        }
        segments[i].tin = t > 0.02 ? t : 0.0;
    }
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            segments[i].programmeStart = segments[i - 1].programmeStart + segments[i - 1].length - segments[i].tin;
        segments[i].tout = i + 1 < segments.size() ? segments[i + 1].tin : 0.0;
    }
    p.total = segments.last().programmeStart + segments.last().length;
    return p;
}

// Two alternating tracks per kind, so neighbours overlap during a crossfade; the
// instructions dissolve between them, grades run on each source picture before its
// fit, the treatments paint over the frame and the audio mix fades the sound.
std::expected<Composition, TimelineExportError> compose(const ExportPlan& p, const TimelineExportRequest& request)
{
    const QList<Segment>& segments = p.segments;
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
        auto place = [&](CompositionTrack& track) {
            return s.retimed
                ? track.insertRetimedRange(s.path, from, t600(s.sourceLength), length, at, s.reversed, s.blendsFrames)
                : track.insertTimeRange(s.path, from, length, at);
        };
        if (!place(c.videoTracks[k]))
            return Failure(TimelineExportError::exportFailed(QStringLiteral("Cannot place a video segment")));
        layers[k].setTransform(s.display, at);
        layers[k].opacity.setValue(1.0f, at);
        if (s.tin > kZero)
            layers[k].opacity.setRamp(0.0f, 1.0f, at, t600(s.tin));
        if (s.tout > kZero)
            layers[k].opacity.setRamp(1.0f, 0.0f, t600(s.programmeStart + s.length - s.tout), t600(s.tout));
        else
            layers[k].opacity.setValue(0.0f, t600(s.programmeStart + s.length));
        if (s.hasAudio && !s.muted && place(c.audioTracks[k]))
            plans.append({k, at, length, t600(s.tin), t600(s.tout)});
    }
    VideoComposition& vc = c.videoComposition;
    vc.renderSize = p.renderSize;
    vc.frameDuration = movieFrameDuration(request);
    if (segments.size() == 1) {
        vc.instructions.append({MediaTime::zero(), t600(p.total), {layers[0]}});
    } else {
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            const int k = int(i % 2);
            const double pass = s.length - s.tin - s.tout;
            if (pass > kZero)
                vc.instructions.append({t600(s.programmeStart + s.tin), t600(pass), {layers[k]}});
            if (s.tout > kZero && i + 1 < segments.size()) {
                // The two ramps are complementary, so the layers sum to a cross dissolve.
                vc.instructions.append({t600(s.programmeStart + s.length - s.tout),
                                        t600(s.tout),
                                        {layers[1 - k], layers[k]},
                                        VideoCompositionInstruction::Blend::dissolve});
            }
        }
    }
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
    const QSizeF sizeF(p.renderSize);
    const bool drawsOverlay = request.creativeSettings
        && (ExportTreatments::colorWash(request.creativeSettings->autoColor)
            || ExportTreatments::captionLayout(request.creativeSettings->captions, sizeF));
    if (drawsOverlay && p.total > 0) {
        const ExportCreativeSettings creative = *request.creativeSettings;
        vc.overlay = [creative](QPainter& painter, QSize size, MediaTime) {
            ExportTreatments::paintOverlay(painter, QSizeF(size), creative);
        };
    }
    // Burn-ins draw after the treatments, so a caption never hides the timecode.
    if (request.timecodeOverlay && p.total > 0) {
        installTimecodeOverlay(vc, *request.timecodeOverlay, request.timelineFrameAt);
    }
    if (auto mix = ExportTreatments::makeAudioMix(2, plans, request.creativeSettings, t600(p.total)))
        c.audioMix = *mix;
    return c;
}

// The codec, container and rate control that keep the file within its length limit.
std::expected<MovieEncoderSettings, TimelineExportError>
encoderSettings(QSize renderSize, double total, bool withAudio, const TimelineExportRequest& request, qint64 limit)
{
    const bool hevc = request.codecStrategy == ExportCodecStrategy::hevcEfficient
        && MovieEncoder::isCodecAvailable(MovieEncoderSettings::VideoCodec::hevc);
    const ExportEncoderPreset preset =
        TimelineExporter::preferredPresetName(request.codecStrategy, request.qualityMode, hevc);
    const auto fileType = TimelineExporter::bestOutputFileType(
        request.fileFormat, {ExportFileType::mpeg4, ExportFileType::quickTime}, request.profileMode);
    if (!fileType)
        return Failure(TimelineExportError::exportSessionUnavailable());
    MovieEncoderSettings es;
    es.container = *fileType == ExportFileType::quickTime ? MovieEncoderSettings::Container::mov
                                                          : MovieEncoderSettings::Container::mp4;
    es.codec = preset == ExportEncoderPreset::hevcHighestQuality ? MovieEncoderSettings::VideoCodec::hevc
                                                                 : MovieEncoderSettings::VideoCodec::h264;
    es.size = renderSize;
    es.frameDuration = movieFrameDuration(request);
    es.withAudio = withAudio;
    es.audioBitrate = kAudioBitrate;
    es.fastStart = request.profileMode == ExportProfileMode::webOptimized
        || request.performanceMode == AppPerformanceMode::economy;
    es.quality = preset == ExportEncoderPreset::mediumQuality ? 23 : 18;
    es.speedPreset =
        preset == ExportEncoderPreset::mediumQuality ? QStringLiteral("veryfast") : QStringLiteral("medium");
    // Leave room for the sound, the container and the rate control's slack.
    const double budgetBits = double(limit) * 8.0 * 0.85 / std::max(total, 0.1);
    es.maxVideoBitrate = std::max<qint64>(100'000, qint64(budgetBits) - (es.withAudio ? kAudioBitrate : 0));
    return es;
}

// Bytes kept free for what the muxer writes after the last frame (its index).
qint64 trailerReserve(qint64 frames)
{
    return 64 * 1024 + frames * 48;
}

// Renders and encodes the programme into `es.path`. Stops early when cancelled, and
// ends the movie early rather than let the file grow past its length limit.
std::expected<void, TimelineExportError>
encode(const Composition& composition, double total, const MovieEncoderSettings& es, qint64 limit,
       const TimelineExporter::Progress& onProgress, const ExportCancelFlag& cancel,
       const std::shared_ptr<const TimelineSoundSnapshot>& sound, std::optional<ExportPictures> pictures = std::nullopt)
{
    auto encoder = MovieEncoder::open(es);
    if (!encoder) {
        qCWarning(lcExport) << "Cannot start encoding:" << encoder.error();
        return Failure(TimelineExportError::exportSessionUnavailable());
    }
    const MediaTime fd = es.frameDuration;
    const qint64 frames = std::max<qint64>(1, qint64(std::ceil(total * fd.timescale / double(fd.value) - 1e-9)));
    // At the start, after the first frame (so a caller learns early that frames
    // flow), then at most every 0.1 s.
    QElapsedTimer sinceReport;
    auto report = [&](float fraction, bool now = false) {
        if (onProgress && (now || !sinceReport.isValid() || sinceReport.elapsed() >= kProgressIntervalMs)) {
            sinceReport.start();
            onProgress(fraction);
        }
    };
    report(0.0f);
    TimelineExporterPipeline pipeline(composition, fd, frames, es.withAudio, std::move(pictures), sound);
    const qint64 reserve = trailerReserve(frames);
    for (qint64 n = 0; n < frames; ++n) {
        if (cancel && cancel->load())
            return Failure(TimelineExportError::cancelled());
        if (n > 0 && QFileInfo(es.path).size() + reserve >= limit) {
            qCWarning(lcExport) << "The movie reached its file length limit of" << limit << "bytes at frame" << n
                                << "of" << frames;
            break;
        }
        auto frame = pipeline.next();
        if (!frame)
            return Failure(TimelineExportError::exportFailed(QStringLiteral("Rendering stopped early")));
        // A picture that cannot be decoded is never written as black.
        if (!frame->failure.isEmpty())
            return Failure(TimelineExportError::exportFailed(frame->failure));
        if (auto e = (*encoder)->writeVideo(frame->picture); !e)
            return Failure(TimelineExportError::exportFailed(e.error()));
        if (es.withAudio) {
            if (auto e = (*encoder)->writeAudio(frame->sound.constData(), frame->soundFrames); !e)
                return Failure(TimelineExportError::exportFailed(e.error()));
        }
        report(float(n + 1) / float(frames) * 0.99f, n == 0);
    }
    pipeline.stop();
    if (auto e = (*encoder)->finish(); !e)
        return Failure(TimelineExportError::exportFailed(e.error()));
    return {};
}

// Moves the finished movie over the output in one step: whatever was there stays
// until the new movie takes its place, and a move that fails loses neither.
std::expected<void, TimelineExportError> publish(const QString& partial, const QString& outputPath)
{
    const bool replacing = QFileInfo::exists(outputPath);
    if (auto moved = replaceFile(partial, outputPath); !moved) {
        const QString name = QFileInfo(outputPath).fileName();
        return Failure(TimelineExportError::exportFailed(
            (replacing ? QStringLiteral("Cannot replace %1: %2") : QStringLiteral("Cannot write %1: %2"))
                .arg(name, moved.error().reason)));
    }
    return {};
}

// Moves the finished partial file to `output`, or removes it when encoding or the
// move failed; full progress is reported only for a movie in place.
TimelineExporter::Result publishOrDiscard(std::expected<void, TimelineExportError> result, const QString& partial,
                                          const QString& output, const TimelineExporter::Progress& onProgress)
{
    if (result)
        result = publish(partial, output);
    if (!result) {
        QFile::remove(partial);
        return result;
    }
    if (onProgress)
        onProgress(1.0f);
    return {};
}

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

ExportEncoderPreset TimelineExporter::preferredPresetName(ExportCodecStrategy strategy, ExportQualityMode quality,
                                                          bool hevcAvailable)
{
    if (strategy == ExportCodecStrategy::hevcEfficient && hevcAvailable)
        return ExportEncoderPreset::hevcHighestQuality;
    return quality == ExportQualityMode::high ? ExportEncoderPreset::highestQuality
                                              : ExportEncoderPreset::mediumQuality;
}

std::optional<ExportFileType> TimelineExporter::bestOutputFileType(ExportFileFormat format,
                                                                   const QList<ExportFileType>& supported,
                                                                   ExportProfileMode profile)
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

qint64 TimelineExporter::fileLengthLimit(double durationSeconds, ExportBitrateMode bitrate,
                                         AppPerformanceMode performance)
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
    quietMediaLibraryLog();
    if (request.pictures)
        return runPictures(request, onProgress, cancel);
    QList<ExportSourceFile> sources = request.sources;
    for (const TimelineExportClip& clip : request.clips)
        sources.append({clip.filePath, QFileInfo(clip.filePath).fileName(), ExportSourceFile::Role::media});
    if (const auto refused = ExportTargetGuard::refusal(request.outputPath, sources))
        return Failure(TimelineExportError::exportFailed(*refused));
    const auto planned = plan(request);
    if (!planned)
        return Failure(planned.error());
    const auto composition = compose(*planned, request);
    if (!composition)
        return Failure(composition.error());
    const qint64 limit = fileLengthLimit(planned->total, request.bitrateMode, request.performanceMode);
    const bool withAudio =
        std::any_of(planned->segments.begin(), planned->segments.end(), [](const Segment& s) { return s.hasAudio; });
    auto settings = encoderSettings(planned->renderSize, planned->total, withAudio, request, limit);
    if (!settings)
        return Failure(settings.error());

    const auto partial = PartialFile::create(request.outputPath, u"partial");
    if (!partial) {
        // As when the encoder cannot open its file: the session could not start.
        qCWarning(lcExport) << "Cannot start encoding:" << partial.error().message();
        return Failure(TimelineExportError::exportSessionUnavailable());
    }
    settings->path = *partial;
    auto result = encode(*composition, planned->total, *settings, limit, onProgress, cancel, request.sound);
    return publishOrDiscard(std::move(result), *partial, request.outputPath, onProgress);
}

TimelineExporter::Result TimelineExporter::runPictures(const TimelineExportRequest& request, const Progress& onProgress,
                                                       const ExportCancelFlag& cancel)
{
    const RenderGraph& graph = *request.pictures;
    QList<ExportSourceFile> sources = request.sources;
    for (const RenderClip& clip : graph.clips) {
        if (!clip.filePath.isEmpty())
            sources.append({clip.filePath, clip.clip.name, ExportSourceFile::Role::media});
    }
    if (const auto refused = ExportTargetGuard::refusal(request.outputPath, sources))
        return Failure(TimelineExportError::exportFailed(*refused));
    // Never a movie with a hole where a picture belongs.
    if (const QList<RenderClip> missing = graph.missingMedia(); !missing.isEmpty()) {
        const RenderClip& first = missing.first();
        const QString file =
            first.filePath.isEmpty() ? QStringLiteral("no file") : QFileInfo(first.filePath).fileName();
        return Failure(TimelineExportError::exportFailed(
            QStringLiteral("The clip “%1” has no media: %2 is missing.").arg(first.clip.name, file)));
    }
    const QSize size = request.renderSizeOverride.value_or(renderSize(request.preset));
    if (!MovieEncoder::isEncodableSize(size))
        return Failure(TimelineExportError::exportFailed(MovieEncoder::oddSizeMessage(size)));
    const qint64 start = std::max<qint64>(0, request.pictureStartFrame);
    const qint64 end = std::min(graph.lengthFrames(), request.pictureEndFrame.value_or(graph.lengthFrames()));
    if (end <= start)
        return Failure(TimelineExportError::emptyTimeline());
    const double fps = graph.frameRate;
    const double total = double(end - start) / fps;

    // The sound is the viewer's, from the same moment on.
    Composition composition;
    if (request.soundTimeline) {
        if (auto built = TimelineCompositionBuilder::build(*request.soundTimeline, request.soundAssets))
            composition = std::move(built->composition);
    }
    composition.videoTracks.clear();
    composition.videoComposition = {};
    composition.videoComposition.renderSize = size;
    composition.videoComposition.frameDuration = movieFrameDuration(request);
    const auto timelineFrameAt = [start, fps](MediaTime t) {
        return start + qint64(std::floor(t.seconds() * fps + 1e-6));
    };
    if (request.creativeSettings
        && (ExportTreatments::colorWash(request.creativeSettings->autoColor)
            || ExportTreatments::captionLayout(request.creativeSettings->captions, QSizeF(size)))) {
        const ExportCreativeSettings creative = *request.creativeSettings;
        composition.videoComposition.overlay = [creative](QPainter& painter, QSize frame, MediaTime) {
            ExportTreatments::paintOverlay(painter, QSizeF(frame), creative);
        };
    }
    if (request.timecodeOverlay)
        installTimecodeOverlay(composition.videoComposition, *request.timecodeOverlay,
                               request.timelineFrameAt ? request.timelineFrameAt
                                                       : std::function<qint64(MediaTime)>(timelineFrameAt));
    const bool withAudio = request.sound
        || std::any_of(composition.audioTracks.begin(), composition.audioTracks.end(),
                       [](const CompositionTrack& t) { return t.hasMedia(); });

    const qint64 limit = fileLengthLimit(total, request.bitrateMode, request.performanceMode);
    auto settings = encoderSettings(size, total, withAudio, request, limit);
    if (!settings)
        return Failure(settings.error());
    const auto partial = PartialFile::create(request.outputPath, u"partial");
    if (!partial) {
        qCWarning(lcExport) << "Cannot start encoding:" << partial.error().message();
        return Failure(TimelineExportError::exportSessionUnavailable());
    }
    settings->path = *partial;
    auto result =
        encode(composition, total, *settings, limit, onProgress, cancel, request.sound,
               ExportPictures{request.pictures, size, start, MediaTime::fromSeconds(double(start) / fps, 90000)});
    return publishOrDiscard(std::move(result), *partial, request.outputPath, onProgress);
}

Job<TimelineExporter::Result> TimelineExporter::start(TimelineExportRequest request, JobRegistry& registry)
{
    return registry.start([request = std::move(request)](JobContext& job) {
        return run(
            request, [&job](float fraction) { job.setProgress(fraction); }, job.cancelFlag());
    });
}

} // namespace oryn
