/*
 * Turns an export request into a movie or GIF file. Requests made of file ranges are first rebuilt
 * as a timeline and render graph, so both kinds meet in runPictures, which checks media, size and
 * range, prepares sound and overlays, and takes the GIF, advanced or standard route. Each route
 * encodes into a partial file, with frames pulled one at a time from the pipeline into the
 * encoder. The partial file then replaces the output in one move, or is deleted on failure. Errors
 * travel back as values, and a cancel flag is looked at before each frame. TimelineExporter::start
 * wraps the whole run in a job.
 */
#include "Export/TimelineExporter.h"

#include "Core/Engine/Project/ExportPartialRecord.h"

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Captions/Cea608Schedule.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Export/AdvancedExportEncoding.h"
#include "Export/ExportClipProgramme.h"
#include "Export/ExportLogging.h"
#include "Export/ExportTargetGuard.h"
#include "Export/ExportTreatments.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/PartialFile.h"
#include "Platform/Foundation/ReplaceFile.h"
#include "Platform/Media/MediaLibraryLog.h"
#include "Platform/Media/MovieEncoder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace oryn {

Q_LOGGING_CATEGORY(lcExport, "oryn.export")

namespace {

// In bits per second. peakVideoBitrate subtracts the same value from the room for pictures, so the
// two must stay equal for the length limit to hold.
constexpr int kAudioBitrate = 192000;
constexpr qint64 kProgressIntervalMs = 100;
// Below this no picture is worth watching: such a limit fails before anything is written.
constexpr qint64 kMinimumVideoBitrate = 100'000;
// The encoder's rate buffer holds this long at the peak rate (see MovieCodecTable).
constexpr double kRateBufferSeconds = 1.0;

using Failure = std::unexpected<TimelineExportError>;

// An exact duration wins over the plain frame rate when it is valid and positive. Frame count,
// captions and encoder settings take their duration from here, so they agree on the length of a
// frame.
MediaTime movieFrameDuration(const TimelineExportRequest& request)
{
    if (request.exactFrameDuration && request.exactFrameDuration->isValid() && request.exactFrameDuration->value > 0)
        return *request.exactFrameDuration;
    return frameDuration(request.frameRate);
}

// Pictures in a programme of `total` seconds.
qint64 frameCount(double total, MediaTime fd)
{
    // The small amount taken off before rounding up keeps a rounding error from adding a picture:
    // 2 seconds at 1/30 s stay 60 even when computed as 60.0000000001, while 2.01 seconds give
    // 60.3 and so 61. Even the shortest programme has one picture.
    return std::max<qint64>(1, qint64(std::ceil(total * fd.timescale / double(fd.value) - 1e-9)));
}

// Bytes kept free for what the muxer writes after the last frame (its index).
qint64 trailerReserve(qint64 frames)
{
    // Grows with the frame count, as the index lists the frames: 1800 frames reserve 65,536 +
    // 86,400 = 151,936 bytes.
    return 64 * 1024 + frames * 48;
}

// The codec, container and rate control that keep the file within its length limit.
std::expected<MovieEncoderSettings, TimelineExportError>
encoderSettings(QSize renderSize, double total, bool withAudio, const TimelineExportRequest& request, qint64 limit)
{
    // HEVC needs both the request and an encoder that is available here; otherwise the export
    // falls back to H.264 without an error.
    const bool hevc = request.codecStrategy == ExportCodecStrategy::hevcEfficient
        && MovieEncoder::isCodecAvailable(MovieEncoderSettings::VideoEncoding::hevc);
    const ExportEncoderPreset preset =
        TimelineExporter::preferredPresetName(request.codecStrategy, request.qualityMode, hevc);
    // Both containers are offered as supported, so the outcome rests on the requested format and
    // the profile alone.
    const auto fileType = TimelineExporter::bestOutputFileType(
        request.fileFormat, {ExportFileType::mpeg4, ExportFileType::quickTime}, request.profileMode);
    if (!fileType)
        return Failure(TimelineExportError::exportSessionUnavailable());
    MovieEncoderSettings es;
    es.container = *fileType == ExportFileType::quickTime ? MovieEncoderSettings::Container::mov
                                                          : MovieEncoderSettings::Container::mp4;
    es.codec = preset == ExportEncoderPreset::hevcHighestQuality ? MovieEncoderSettings::VideoEncoding::hevc
                                                                 : MovieEncoderSettings::VideoEncoding::h264;
    es.size = renderSize;
    es.frameDuration = movieFrameDuration(request);
    es.withAudio = withAudio;
    es.audioBitrate = kAudioBitrate;
    es.fastStart = request.profileMode == ExportProfileMode::webOptimized
        || request.performanceMode == AppPerformanceMode::economy;
    // Only the medium preset takes the quicker settings; both other presets share 18 and "medium".
    // A speed preset named in the request then replaces this choice but leaves the quality number
    // alone.
    es.quality = preset == ExportEncoderPreset::mediumQuality ? 23 : 18;
    es.speedPreset =
        preset == ExportEncoderPreset::mediumQuality ? QStringLiteral("veryfast") : QStringLiteral("medium");
    if (!request.encoderSpeedPreset.isEmpty())
        es.speedPreset = request.encoderSpeedPreset;
    es.threads = std::max(0, request.encoderThreads);
    // The limit is turned into a peak bitrate up front, so the encoder aims below it from the
    // first frame. A result of 0 means the limit leaves too little for pictures, and the export
    // ends here, before a partial file exists.
    es.maxVideoBitrate =
        TimelineExporter::peakVideoBitrate(limit, total, frameCount(total, es.frameDuration), es.withAudio);
    if (es.maxVideoBitrate <= 0)
        return Failure(TimelineExportError::exportFailed(
            QStringLiteral("A movie of %1 s cannot be written within its file length limit of %2 bytes.")
                .arg(total, 0, 'f', 2)
                .arg(limit)));
    return es;
}

// The movie's closed captions: the first enabled caption lane set to CEA-608 (or
// CEA-708, whose 608 bytes are what is carried), one byte pair per movie frame.
QList<quint16> closedCaptionTrack(const TimelineExportRequest& request, qint64 start, double total)
{
    if (!request.soundTimeline)
        return {};
    const Timeline& timeline = *request.soundTimeline;
    // This is the timeline's rate, used to turn the start frame into seconds. The movie's own
    // frame duration below may differ from it.
    const double fps = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 30.0;
    const double frameSeconds = movieFrameDuration(request).seconds();
    if (!(frameSeconds > 0) || !std::isfinite(total))
        return {};
    for (const CaptionLane& lane : CaptionLaneEdits::lanes(timeline)) {
        // The loop returns at the first enabled lane with a matching format, so any further such
        // lane is not carried.
        if (!lane.isEnabled || (lane.format != CaptionFormat::ceaTEA && lane.format != CaptionFormat::ceaTEN))
            continue;
        QList<CaptionCue> cues = CaptionLaneEdits::cues(timeline, lane.layerIndex);
        const double offset = double(start) / fps;
        for (CaptionCue& cue : cues) {
            // Cue times count from the timeline's start, the movie from the first exported frame.
            // An export from frame 300 at 30 per second moves a cue at 12 seconds to 2. Cues
            // before the start are not filtered out here and get negative times.
            cue.start -= offset;
            cue.end -= offset;
        }
        return Cea608Schedule::pairsPerFrame(cues, 1.0 / frameSeconds, 0, qint64(std::ceil(total / frameSeconds)));
    }
    return {};
}

// What one run of the encoder writes: its settings, the file length it must stay
// within, and the share of the progress it reports (two passes split it).
struct EncodeRun {
    MovieEncoderSettings settings;
    qint64 limit = 0;
    float progressFrom = 0.0f;
    float progressSpan = 1.0f;
    /// The first picture becomes the movie's thumbnail.
    bool coverFromFirstFrame = false;
    /// An encoder that will not start is named with the reason (settings the user chose).
    bool explainOpenFailure = false;
};

// A JPEG of a picture at most 640 wide, for a movie's thumbnail.
QByteArray coverOf(const VideoPicture& picture)
{
    // Returns no bytes when there is no image or it cannot be saved, and encode carries on with
    // that rather than failing the export. Wider pictures shrink in proportion, 1920×1080 to
    // 640×360; smaller ones keep their size.
    QImage image = picture.image();
    if (image.isNull())
        return {};
    if (image.width() > 640)
        image = image.scaledToWidth(640, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 90))
        return {};
    return jpeg;
}

// Renders and encodes the programme into `run.settings.path`. Stops early when
// cancelled, and fails rather than let the file grow past its length limit: a movie
// cut short is not the programme.
std::expected<void, TimelineExportError> encode(const Composition& composition, double total, EncodeRun run,
                                                const TimelineExporter::Progress& onProgress,
                                                const ExportCancelFlag& cancel,
                                                const std::shared_ptr<const TimelineSoundSnapshot>& sound,
                                                ExportPictures pictures)
{
    // The run was passed by value, so the cover stored in these settings later does not reach the
    // caller's copy.
    MovieEncoderSettings& es = run.settings;
    const MediaTime fd = es.frameDuration;
    const qint64 frames = frameCount(total, fd);
    // At the start, after the first frame (so a caller learns early that frames
    // flow), then at most every 0.1 s.
    QElapsedTimer sinceReport;
    // The timer is invalid until its first start, which lets the first report through at once. The
    // fraction is mapped into the run's share: with a start of 0.5 and a span of 0.5, a fraction
    // of 0.4 is reported as 0.7.
    auto report = [&](float fraction, bool now = false) {
        if (onProgress && (now || !sinceReport.isValid() || sinceReport.elapsed() >= kProgressIntervalMs)) {
            sinceReport.start();
            onProgress(run.progressFrom + fraction * run.progressSpan);
        }
    };
    std::unique_ptr<MovieEncoder> encoder;
    // Opening is kept apart because it happens at one of two moments, before the loop or after the
    // first picture.
    const auto open = [&]() -> std::expected<void, TimelineExportError> {
        auto opened = MovieEncoder::open(es);
        if (!opened) {
            qCWarning(lcExport) << "Cannot start encoding:" << opened.error();
            return Failure(run.explainOpenFailure ? TimelineExportError::exportFailed(opened.error())
                                                  : TimelineExportError::exportSessionUnavailable());
        }
        encoder = std::move(*opened);
        return {};
    };
    // The cover has to be in the settings before the encoder opens, so a run that needs one waits
    // for its first picture. Other runs open now, and settings the encoder rejects fail before
    // anything is rendered.
    if (!run.coverFromFirstFrame) {
        if (auto opened = open(); !opened)
            return opened;
    }
    report(0.0f);
    TimelineExporterPipeline pipeline(composition, fd, frames, es.withAudio, std::move(pictures), sound);
    const qint64 reserve = trailerReserve(frames);
    for (qint64 n = 0; n < frames; ++n) {
        // Returning here leaves an unfinished file behind; removing it is up to the caller,
        // through publishOrDiscard.
        if (cancel && cancel->load())
            return Failure(TimelineExportError::cancelled());
        // The reserve counts as already used, so the index still has room at the end. With a limit
        // of 1,000,000 bytes and 300 frames the reserve is 79,936, and the run stops once the file
        // reaches 920,064 bytes. The first frame is exempt, as the encoder may not be open yet.
        if (n > 0 && QFileInfo(es.path).size() + reserve >= run.limit) {
            qCWarning(lcExport) << "The movie reached its file length limit of" << run.limit << "bytes at frame" << n
                                << "of" << frames;
            return Failure(TimelineExportError::exportFailed(
                QStringLiteral("The movie reached its file length limit of %1 bytes at frame %2 of %3.")
                    .arg(run.limit)
                    .arg(n)
                    .arg(frames)));
        }
        // No frame before the count is reached means the pipeline ended early. That is an error,
        // since finishing now would give a shorter movie that looks complete.
        auto frame = pipeline.next();
        if (!frame)
            return Failure(TimelineExportError::exportFailed(QStringLiteral("Rendering stopped early")));
        // A picture that cannot be decoded is never written as black.
        if (!frame->failure.isEmpty())
            return Failure(TimelineExportError::exportFailed(frame->failure));
        // Reached with no encoder only on the first frame of a run with a cover. The same picture
        // is then written as the first frame as well.
        if (!encoder) {
            es.coverJpeg = coverOf(frame->picture);
            if (auto opened = open(); !opened)
                return opened;
        }
        if (auto e = encoder->writeVideo(frame->picture); !e)
            return Failure(TimelineExportError::exportFailed(e.error()));
        // Each picture is followed by the sound that belongs to it, so both tracks advance
        // together and neither has to be held until the end.
        if (es.withAudio) {
            if (auto e = encoder->writeAudio(frame->sound.constData(), frame->soundFrames); !e)
                return Failure(TimelineExportError::exportFailed(e.error()));
        }
        // Stops at 0.99 because the encoder must still finish and the file must still be moved;
        // publishOrDiscard reports the 1.0. The first frame is reported whatever the timer says.
        report(float(n + 1) / float(frames) * 0.99f, n == 0);
    }
    pipeline.stop();
    if (!encoder)
        return Failure(TimelineExportError::exportFailed(QStringLiteral("Rendering stopped early")));
    // Writes out the frames the encoder still holds. The file is complete only after this, so a
    // failure here counts like one in the loop.
    if (auto e = encoder->finish(); !e)
        return Failure(TimelineExportError::exportFailed(e.error()));
    // The encoder holds frames back, so the last of them and the index land only now.
    if (const qint64 written = QFileInfo(es.path).size(); written > run.limit) {
        qCWarning(lcExport) << "The finished movie passed its file length limit of" << run.limit << "bytes:" << written;
        return Failure(TimelineExportError::exportFailed(
            QStringLiteral("The movie passed its file length limit of %1 bytes: its %2 came to %3 bytes.")
                .arg(run.limit)
                .arg(CountText::of(frames, u"frame"))
                .arg(written)));
    }
    return {};
}

// Moves the finished movie over the output in one step: whatever was there stays
// until the new movie takes its place, and a move that fails loses neither.
std::expected<void, TimelineExportError> publish(const QString& partial, const QString& outputPath)
{
    // Looked up before the move, since afterwards the output exists either way. It only chooses
    // the wording of the error.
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
    // The outcome of the move takes the place of the encoding result, so both kinds of failure
    // share the clean-up below.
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
    // HEVC takes precedence over the quality mode: when it is asked for and available, even a
    // request below high quality gets the HEVC preset.
    if (strategy == ExportCodecStrategy::hevcEfficient && hevcAvailable)
        return ExportEncoderPreset::hevcHighestQuality;
    return quality == ExportQualityMode::high ? ExportEncoderPreset::highestQuality
                                              : ExportEncoderPreset::mediumQuality;
}

std::optional<ExportFileType> TimelineExporter::bestOutputFileType(ExportFileFormat format,
                                                                   const QList<ExportFileType>& supported,
                                                                   ExportProfileMode profile)
{
    // The web profile overrules a request for MOV and prefers MP4. The other container is only the
    // fallback, then whatever is supported first; an empty list gives no value.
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

// Multiplies the length by the target bitrate and turns bits into bytes: 60 seconds at 8,000,000
// bits per second give 60,000,000 bytes, or 45,000,000 in economy mode. Lengths under 0.1 seconds,
// or not finite, count as 0.1, and the result is at least 1,000,000 bytes.
qint64 TimelineExporter::fileLengthLimit(double durationSeconds, ExportBitrateMode bitrate,
                                         AppPerformanceMode performance)
{
    const double factor = performance == AppPerformanceMode::economy ? 0.75 : 1.0;
    const double seconds = std::isfinite(durationSeconds) ? std::max(durationSeconds, 0.1) : 0.1;
    const double bytes = std::floor(seconds * double(targetBitrate(bitrate)) * factor / 8.0);
    constexpr double kMax = 9.2e18;
    // The comparison comes before the conversion because turning a double beyond the range of
    // qint64 into one is undefined.
    return std::max<qint64>(1'000'000, bytes >= kMax ? qint64(kMax) : qint64(bytes));
}

// Finds the peak rate that keeps the movie within its limit even if the encoder stays at it
// throughout. The index reserve comes off first, 15 percent is kept spare, and one buffer length
// is added to the duration. For 60,000,000 bytes, 60 seconds, 1800 frames and sound: 59,848,064
// bytes × 8 × 0.85 ÷ 61 is about 6,671,587, less 192,000 for sound leaves 6,479,587 bits per
// second.
qint64 TimelineExporter::peakVideoBitrate(qint64 limit, double seconds, qint64 frames, bool withAudio)
{
    const qint64 usable = limit - trailerReserve(std::max<qint64>(frames, 1));
    if (usable <= 0)
        return 0;
    const double duration = std::isfinite(seconds) ? std::max(seconds, 0.1) : 0.1;
    const double peak = double(usable) * 8.0 * 0.85 / (duration + kRateBufferSeconds);
    // A huge limit over a short programme passes what qint64 can hold, so it gets a fixed large
    // rate instead of a conversion out of range. The negated comparison also sends a value that is
    // not a number this way.
    if (!(peak < 9.0e18))
        return std::numeric_limits<qint64>::max() / 2;
    const qint64 video = qint64(peak) - (withAudio ? kAudioBitrate : 0);
    // Too low a rate becomes 0, which encoderSettings reports as a limit that cannot be met.
    return video < kMinimumVideoBitrate ? 0 : video;
}

TimelineExporter::Result TimelineExporter::run(const TimelineExportRequest& request, const Progress& onProgress,
                                               const ExportCancelFlag& cancel)
{
    quietMediaLibraryLog();
    // A request that already has pictures goes straight on; runPictures does its own check of the
    // output against the sources.
    if (request.pictures)
        return runPictures(request, onProgress, cancel);
    QList<ExportSourceFile> sources = request.sources;
    // The clips' files join the sources, so an output path that names one of them is refused
    // before anything is built or read.
    for (const TimelineExportClip& clip : request.clips)
        sources.append({clip.filePath, QFileInfo(clip.filePath).fileName(), ExportSourceFile::Role::media});
    if (const auto refused = ExportTargetGuard::refusal(request.outputPath, sources))
        return Failure(TimelineExportError::exportFailed(*refused));
    // A programme of file ranges is drawn as a timeline, through the render graph
    // like every other export.
    const MediaTime fd = movieFrameDuration(request);
    // The rate is the inverse of the frame duration: 1001/30000 of a second gives about 29.97
    // frames per second.
    const auto programme = ExportClipProgramme::make(request.clips, double(fd.timescale) / double(fd.value));
    if (!programme)
        return Failure(programme.error());
    RenderGraphBuilder::Request build;
    // Uses the same rule as runPictures does for the movie, so the graph is built for the size it
    // is drawn at.
    build.projectSize = request.renderSizeOverride.value_or(renderSize(request.preset));
    // The copy keeps the output path and encoding choices while its contents are swapped. The new
    // timeline holds exactly the requested ranges, so the start goes to 0 and the end is cleared
    // to export all of it.
    TimelineExportRequest drawn = request;
    drawn.clips.clear();
    drawn.pictures =
        std::make_shared<const RenderGraph>(RenderGraphBuilder::build(programme->timeline, programme->assets, build));
    drawn.pictureStartFrame = 0;
    drawn.pictureEndFrame.reset();
    // heardSound builds the sound from this timeline unless the request already carries a finished
    // snapshot, which wins.
    drawn.soundTimeline = programme->timeline;
    drawn.soundAssets = programme->assets;
    return runPictures(drawn, onProgress, cancel);
}

namespace {

/// The timeline's sound at the export's level, and brought to the loudness asked
/// for: the mix over the exported range is measured first, then the whole movie
/// hears it at one gain. None when the export has no sound.
std::expected<std::shared_ptr<const TimelineSoundSnapshot>, TimelineExportError>
exportedSound(const TimelineExportRequest& request, double total, const ExportCancelFlag& cancel)
{
    // Snapshots are shared and constant, so each change below is made on a copy and other holders
    // keep theirs as it was.
    std::shared_ptr<const TimelineSoundSnapshot> sound = request.heardSound();
    if (const std::optional<float> level = ExportTreatments::audioLevel(request.creativeSettings); level && sound) {
        auto leveled = std::make_shared<TimelineSoundSnapshot>(*sound);
        leveled->level = *level;
        sound = std::move(leveled);
    }
    if (request.loudnessTargetLUFS && sound) {
        AudioMixdownRequest measuring;
        measuring.timeline = sound->timeline;
        measuring.nested = sound->nested;
        measuring.assetPaths = sound->assetPaths;
        measuring.post = sound->post;
        // Start and length limit the measurement to the exported range; loud passages outside it
        // do not affect the gain.
        measuring.startSample = sound->startSample;
        measuring.lengthSamples = std::llround(total * TimelineAudioMix::kSampleRate);
        // Measuring takes a flag by reference, so a request without one gets a local flag that
        // stays false.
        const std::atomic<bool> notCancelled{false};
        const auto measured = AudioMixdown::measureFullMix(measuring, cancel ? *cancel : notCancelled);
        // Cancelling during the measurement is passed on as a cancellation, not as a failed
        // export.
        if (!measured)
            return Failure(measured.error().cancelled ? TimelineExportError::cancelled()
                                                      : TimelineExportError::exportFailed(measured.error().message));
        auto normalised = std::make_shared<TimelineSoundSnapshot>(*sound);
        const double gain = AudioMixdown::normalisingGainDB(*measured, *request.loudnessTargetLUFS, normalised->post);
        // The gain is added to the master gain already set, so that setting still counts.
        normalised->masterGainDB += gain;
        qCInfo(lcExport) << "Sound measured at" << measured->integratedLUFS << "LUFS, heard" << gain << "dB louder for"
                         << *request.loudnessTargetLUFS << "LUFS";
        sound = std::move(normalised);
    }
    return sound;
}

} // namespace

// Checks the output path, the media, the picture size and the range in this order, all before the
// sound is measured or a file is created. The request must have pictures, as the graph is used
// without a test.
TimelineExporter::Result TimelineExporter::runPictures(const TimelineExportRequest& request, const Progress& onProgress,
                                                       const ExportCancelFlag& cancel)
{
    const RenderGraph& graph = *request.pictures;
    QList<ExportSourceFile> sources = request.sources;
    for (const RenderClip& clip : graph.clips) {
        // A clip with an empty path has no file the output could overwrite.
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
    // The requested size wins over the preset's. One the encoder cannot take is refused with a
    // message rather than adjusted.
    const QSize size = request.renderSizeOverride.value_or(renderSize(request.preset));
    if (!MovieEncoder::isEncodableSize(size))
        return Failure(TimelineExportError::exportFailed(MovieEncoder::oddSizeMessage(size)));
    // The range is cut to the graph, with the end left out: a start of -5 becomes 0, and an end
    // past the last frame becomes the length. Frames 30 to 90 at 30 per second make 2 seconds. A
    // range with nothing left counts as an empty timeline.
    const qint64 start = std::max<qint64>(0, request.pictureStartFrame);
    const qint64 end = std::min(graph.lengthFrames(), request.pictureEndFrame.value_or(graph.lengthFrames()));
    if (end <= start)
        return Failure(TimelineExportError::emptyTimeline());
    const double fps = graph.frameRate;
    const double total = double(end - start) / fps;

    // The sound is the viewer's timeline mix, from the same moment on; the
    // composition only carries what is painted over the pictures.
    auto heard = exportedSound(request, total, cancel);
    if (!heard)
        return Failure(heard.error());
    std::shared_ptr<const TimelineSoundSnapshot> sound = std::move(*heard);
    Composition composition;
    composition.videoComposition.renderSize = size;
    composition.videoComposition.frameDuration = movieFrameDuration(request);
    // Movie time starts at 0, so the start frame is added back. The small allowance keeps a time
    // just below a frame boundary from falling to the frame before: 0.1 seconds at 30 per second
    // may compute as 2.9999999 and still gives 3, or 303 for a start of 300.
    const auto timelineFrameAt = [start, fps](MediaTime t) {
        return start + qint64(std::floor(t.seconds() * fps + 1e-6));
    };
    // The overlay is added only if there is a colour wash or a caption layout to paint, which
    // spares the other exports a painting step for each picture.
    if (request.creativeSettings
        && (ExportTreatments::colorWash(request.creativeSettings->autoColor)
            || ExportTreatments::captionLayout(request.creativeSettings->captions, QSizeF(size)))) {
        // The painter keeps its own copy of the settings and so does not depend on the request.
        const ExportCreativeSettings creative = *request.creativeSettings;
        composition.videoComposition.overlays.append([creative](QPainter& painter, QSize frame, MediaTime) {
            ExportTreatments::paintOverlay(painter, QSizeF(frame), creative);
        });
    }
    // A mapping supplied with the request wins; otherwise the burnt-in timecode follows the
    // exported range.
    if (request.timecodeOverlay)
        installTimecodeOverlay(composition.videoComposition, *request.timecodeOverlay,
                               request.timelineFrameAt ? request.timelineFrameAt
                                                       : std::function<qint64(MediaTime)>(timelineFrameAt));
    const bool withAudio = sound != nullptr;

    // Checked before the advanced settings, so a request with both becomes a GIF. This route
    // passes no sound and sets a length limit no file will reach.
    if (request.animatedGif) {
        MovieEncoderSettings gif;
        gif.container = MovieEncoderSettings::Container::gif;
        gif.codec = MovieEncoderSettings::VideoEncoding::gif;
        gif.size = size;
        gif.frameDuration = movieFrameDuration(request);
        gif.withAudio = false;
        gif.gifDither = *request.animatedGif;
        // Encoding goes to a separate file, and an existing output stays as it is until
        // publishOrDiscard moves the new one into place.
        const auto partial = PartialFile::create(request.outputPath, u"partial");
        if (!partial) {
            qCWarning(lcExport) << "Cannot start encoding:" << partial.error().message();
            return Failure(TimelineExportError::exportSessionUnavailable());
        }
        gif.path = *partial;
        // Written down until the export ends, so a killed one's file goes at the next start.
        const ExportPartialRecord::Noted noted(*partial, request.outputPath);
        EncodeRun run{gif, std::numeric_limits<qint64>::max() / 2};
        run.explainOpenFailure = true;
        // The sound is left empty here even if the timeline has some, in keeping with the settings
        // above.
        auto result =
            encode(composition, total, run, onProgress, cancel, {}, ExportPictures{request.pictures, size, start});
        return publishOrDiscard(std::move(result), *partial, request.outputPath, onProgress);
    }
    if (request.advanced)
        return runAdvanced(request, composition, sound, total, size, start, onProgress, cancel);
    // A limit given in the request replaces the one worked out from length and bitrate mode.
    const qint64 limit =
        request.fileLengthLimit.value_or(fileLengthLimit(total, request.bitrateMode, request.performanceMode));
    // Runs before the partial file is created, so an impossible limit leaves nothing to clean up.
    auto settings = encoderSettings(size, total, withAudio, request, limit);
    if (!settings)
        return Failure(settings.error());
    const auto partial = PartialFile::create(request.outputPath, u"partial");
    if (!partial) {
        qCWarning(lcExport) << "Cannot start encoding:" << partial.error().message();
        return Failure(TimelineExportError::exportSessionUnavailable());
    }
    settings->path = *partial;
    // Written down until the export ends, so a killed one's file goes at the next start.
    const ExportPartialRecord::Noted noted(*partial, request.outputPath);
    settings->closedCaptions = closedCaptionTrack(request, start, total);
    auto result = encode(composition, total, EncodeRun{*settings, limit}, onProgress, cancel, sound,
                         ExportPictures{request.pictures, size, start});
    return publishOrDiscard(std::move(result), *partial, request.outputPath, onProgress);
}

// Exports with the user's own encoder settings, in one pass or two and without a length limit. The
// plan decides the settings; the request then adds what belongs to this movie, such as captions,
// chapters and title.
TimelineExporter::Result TimelineExporter::runAdvanced(const TimelineExportRequest& request,
                                                       const Composition& composition,
                                                       const std::shared_ptr<const TimelineSoundSnapshot>& sound,
                                                       double total, QSize size, qint64 start,
                                                       const Progress& onProgress, const ExportCancelFlag& cancel)
{
    const bool withAudio = sound != nullptr;
    const AdvancedExportConfig& config = *request.advanced;
    // Refused before anything is written: no partial file, nothing replaced.
    auto plan = AdvancedExportEncoding::plan(config, request.movieFrameSize.value_or(size), movieFrameDuration(request),
                                             withAudio);
    if (!plan)
        return Failure(TimelineExportError::exportFailed(plan.error()));
    // Notices are only logged and do not stop the export.
    for (const QString& notice : plan->notices)
        qCInfo(lcExport) << notice;
    const double fps = request.pictures->frameRate;
    MovieEncoderSettings settings = plan->settings;
    settings.colourSpace = request.colourSpace;
    settings.threads = std::max(0, request.encoderThreads);
    // An empty preset leaves the plan's choice in place.
    if (!request.encoderSpeedPreset.isEmpty())
        settings.speedPreset = request.encoderSpeedPreset;
    settings.closedCaptions = closedCaptionTrack(request, start, total);
    // Markers are counted from the timeline's start, so the range is handed over along with them.
    if (config.includeChapters)
        settings.chapters = AdvancedExportEncoding::chapters(request.markers, fps, start, total);
    // With metadata stripped, neither a title nor a creation time is set.
    if (!config.stripMetadata) {
        settings.title = request.title;
        settings.creationTime = QDateTime::currentDateTimeUtc();
    }
    const auto partial = PartialFile::create(request.outputPath, u"partial");
    if (!partial) {
        qCWarning(lcExport) << "Cannot start encoding:" << partial.error().message();
        return Failure(TimelineExportError::exportSessionUnavailable());
    }
    settings.path = *partial;
    // Written down until the export ends, so a killed one's file goes at the next start.
    const ExportPartialRecord::Noted noted(*partial, request.outputPath);
    constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max() / 2;
    // Builds a new description for each call because encode takes it over, and two passes need one
    // each. The canvas is set only at a scale of exactly 1.
    const auto pictures = [&] {
        ExportPictures p{request.pictures, size, start};
        if (request.movieFrameSize && config.outputScale == 1.0)
            p.canvas = request.movieFrameSize;
        return p;
    };
    std::expected<void, TimelineExportError> result;
    // The statistics of a first pass live in a folder of their own, gone with it.
    QTemporaryDir passes;
    if (plan->passes == 2) {
        // Tested only when two passes need the folder. The partial file is removed by hand because
        // this return skips publishOrDiscard.
        if (!passes.isValid()) {
            QFile::remove(*partial);
            return Failure(TimelineExportError::exportFailed(
                QStringLiteral("Cannot make a temporary folder for the first pass: %1").arg(passes.errorString())));
        }
        // The first pass covers progress from 0 to 0.5. Its movie goes into the temporary folder
        // and serves only to gather statistics, so sound and chapters are left out.
        EncodeRun first{settings, kNoLimit, 0.0f, 0.5f};
        first.explainOpenFailure = true;
        first.settings.pass = 1;
        first.settings.withAudio = false;
        first.settings.chapters.clear();
        first.settings.path =
            passes.filePath(QStringLiteral("first.") + AdvancedExportEncoding::fileExtension(config.container));
        first.settings.passLogFile = passes.filePath(QStringLiteral("stats"));
        settings.pass = 2;
        // Both passes must name the same statistics file, as the second relies on what the first
        // wrote there.
        settings.passLogFile = first.settings.passLogFile;
        result = encode(composition, total, first, onProgress, cancel, {}, pictures());
    }
    // The result starts out as success, so a single pass goes straight in. A first pass that
    // failed or was cancelled skips this and reaches the clean-up below.
    if (result) {
        // After a first pass this run reports the second half: halfway through its frames it
        // reports 0.5 + 0.495 × 0.5, about 0.75. Only this run takes the cover, since its file is
        // the one kept.
        EncodeRun last{settings, kNoLimit, plan->passes == 2 ? 0.5f : 0.0f, plan->passes == 2 ? 0.5f : 1.0f};
        last.coverFromFirstFrame = config.embedThumbnail;
        last.explainOpenFailure = true;
        result = encode(composition, total, last, onProgress, cancel, sound, pictures());
    }
    return publishOrDiscard(std::move(result), *partial, request.outputPath, onProgress);
}

// A finished snapshot wins over one built from the timeline. With neither the result is null,
// which runPictures takes to mean a movie without a sound track.
std::shared_ptr<const TimelineSoundSnapshot> TimelineExportRequest::heardSound() const
{
    if (sound || !soundTimeline)
        return sound;
    auto made = std::make_shared<TimelineSoundSnapshot>();
    made->timeline = *soundTimeline;
    made->nested = soundNested;
    for (auto it = soundAssets.cbegin(); it != soundAssets.cend(); ++it)
        made->addAsset(it.key(), *it);
    // The start frame becomes a sample position through seconds: frame 300 at 30 per second starts
    // 10 seconds in. A negative start counts as 0, as it does in runPictures, so sound and picture
    // begin at the same moment.
    const double fps = std::isfinite(soundTimeline->frameRate) ? std::max(soundTimeline->frameRate, 1.0) : 1.0;
    made->startSample =
        std::llround(double(std::max<qint64>(0, pictureStartFrame)) / fps * TimelineAudioMix::kSampleRate);
    return made;
}

// Moves the request into the job, so the caller need not keep it alive. The owner's key goes on
// the context before the job starts, and the result comes through the returned job.
Job<TimelineExporter::Result> TimelineExporter::start(TimelineExportRequest request, JobRegistry& registry,
                                                      JobKey owner)
{
    // The export someone started and waits for runs at the main thread's level; the
    // render queue's run in the background.
    auto context = std::make_shared<JobContext>();
    context->setKind(WorkerPriority::WorkKind::directExport);
    context->setKey(std::move(owner));
    // The job's progress and cancel flag are passed straight to run, so cancelling the job stops
    // the encoder loop before its next frame.
    return registry.start(
        [request = std::move(request)](JobContext& job) {
            return run(
                request, [&job](float fraction) { job.setProgress(fraction); }, job.cancelFlag());
        },
        std::move(context));
}

} // namespace oryn
