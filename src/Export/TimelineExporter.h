#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Workspace/AppPerformanceMode.h"
#include "Export/AdvancedExportConfig.h"
#include "Export/ExportBitrateMode.h"
#include "Export/ExportCodecStrategy.h"
#include "Export/ExportCreativeSettings.h"
#include "Export/ExportEncoderPreset.h"
#include "Export/ExportFileFormat.h"
#include "Export/ExportFileType.h"
#include "Export/ExportFrameRate.h"
#include "Export/ExportPreset.h"
#include "Export/ExportProDepthSettings.h"
#include "Export/ExportProfileMode.h"
#include "Export/ExportQualityMode.h"
#include "Export/ExportSourceFile.h"
#include "Export/TimelineExportClip.h"
#include "Export/TimelineExportError.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Media/GifPalette.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MovieEncoder.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct Composition;
class TimecodeOverlayLayer;
struct RenderGraph;

struct TimelineSoundSnapshot;

/// Everything one export needs; a plain value the export thread owns.
struct TimelineExportRequest {
    QList<TimelineExportClip> clips;
    QString outputPath;
    ExportPreset preset = ExportPreset::youtube16x9;
    ExportFileFormat fileFormat = ExportFileFormat::mp4;
    ExportQualityMode qualityMode = ExportQualityMode::high;
    ExportFrameRate frameRate = ExportFrameRate::fps30;
    /// The movie's frame length when it is none of `frameRate`'s: a 25 or 29.97 fps
    /// project written at its own rate. Takes the place of `frameRate` when set.
    std::optional<MediaTime> exactFrameDuration;
    ExportProfileMode profileMode = ExportProfileMode::webOptimized;
    ExportCodecStrategy codecStrategy = ExportCodecStrategy::auto_;
    ExportBitrateMode bitrateMode = ExportBitrateMode::medium;
    AppPerformanceMode performanceMode = AppPerformanceMode::balanced;
    /// The most bytes the movie may take, in place of the limit its duration and
    /// bit rate give (`TimelineExporter::fileLengthLimit`): a destination's own cap.
    std::optional<qint64> fileLengthLimit;
    std::optional<QSize> renderSizeOverride;
    /// The movie's frame when it is larger than the pictures (`renderSizeOverride`):
    /// the pictures are centred in it on black, kept in proportion.
    std::optional<QSize> movieFrameSize;
    /// The colour space the movie is tagged with (its pictures converted to it).
    MovieEncoderSettings::ColourSpace colourSpace = MovieEncoderSettings::ColourSpace::rec709;
    std::optional<ExportCreativeSettings> creativeSettings;
    std::optional<ExportProDepthSettings> proDepthSettings;
    /// Timecode burn-ins and overlays drawn over the finished frames (those of the
    /// timeline marked for the final export); none when nothing draws.
    std::shared_ptr<const TimecodeOverlayLayer> timecodeOverlay;
    /// The timeline frame shown at a programme time, where the two differ (clips
    /// overlapping in cross-fades); without it programme time is timeline time.
    /// Called on rendering threads.
    std::function<qint64(MediaTime)> timelineFrameAt;
    /// The files the timeline plays and their proxies: the output may be none of
    /// them (nor the file of any clip above).
    QList<ExportSourceFile> sources;

    /// The timeline's pictures (the render graph the viewer draws). When set, the
    /// movie shows them from `pictureStartFrame` to `pictureEndFrame` (the timeline's
    /// end when none), at timeline time, and its sound is the viewer's: the timeline
    /// mix of `sound`, else of `soundTimeline` with `soundAssets` and the default
    /// buses (see `heardSound`). `clips` is then not read.
    std::shared_ptr<const RenderGraph> pictures;
    qint64 pictureStartFrame = 0;
    std::optional<qint64> pictureEndFrame;
    std::optional<Timeline> soundTimeline;
    /// The timelines clips of `soundTimeline` nest, heard through those clips.
    QMap<QString, Timeline> soundNested;
    QHash<QString, MediaAsset> soundAssets;
    /// The timeline's sound for the movie: when set, the movie carries the timeline
    /// mix (every clip with sound, connected ones included, through roles, buses
    /// and master, as the mixdown) from the snapshot's start, instead of the
    /// segments' own sound.
    std::shared_ptr<const TimelineSoundSnapshot> sound;
    /// The integrated loudness (EBU R128, LUFS) the movie's sound is brought to:
    /// the timeline mix over the exported range is measured first, then heard at
    /// the one gain that reaches it, lowered so the true peak stays at the master's
    /// ceiling (as a normalised mixdown), before the audio treatment's level. None:
    /// the mix as it is.
    std::optional<double> loudnessTargetLUFS;
    /// The snapshot the movie's sound is mixed from: `sound`, else one of
    /// `soundTimeline` and `soundAssets` from the first exported frame on; null
    /// when there is neither.
    std::shared_ptr<const TimelineSoundSnapshot> heardSound() const;

    /// An advanced export: the container, codecs, rate control, passes, size and
    /// extras come from here instead of the destination fields above (preset,
    /// format, quality, codec strategy, bit rate), and no file length limit
    /// applies. A container that cannot hold a codec fails before anything is written.
    std::optional<AdvancedExportConfig> advanced;
    /// The timeline's markers: its chapter markers become the movie's chapters
    /// when `advanced` asks for them (frames at the pictures' rate).
    QList<Marker> markers;
    /// The movie's title tag (advanced exports that keep metadata).
    QString title;
    /// Threads the video encoder may use; 0 leaves the choice to the encoder.
    int encoderThreads = 0;
    /// The H.264/HEVC encoder's speed preset ("ultrafast" … "slow") in place of the
    /// one the quality mode picks; empty keeps that.
    QString encoderSpeedPreset;
    /// An animated GIF instead of a movie: the pictures only (no sound), at the
    /// render size and frame length above, each stretch of them on a palette made
    /// for it and dithered this way; it loops. Takes the place of `advanced`.
    std::optional<GifPalette::Dither> animatedGif;
};

/// Set to true to stop an export; it then ends with `cancelled` and leaves no file.
using ExportCancelFlag = std::shared_ptr<std::atomic<bool>>;

/// Renders export clips into one movie file through the same compositor the viewer
/// uses: segments end to end on two alternating tracks (so crossfades overlap, as
/// cross dissolves that keep the brightness of equal pictures), each at its clip's
/// speed and direction (a hold freezes one picture), every picture
/// fitted (rotation kept) and graded with its clip's grade, the creative
/// treatments painted on top, the sound mixed at 48 kHz stereo.
///
/// Every clip's file must be readable: one that is missing or damaged fails the
/// export with its reason, naming the file. With a render graph, a layer whose media
/// is missing fails the export before anything is written, naming the clip. The movie stays within its file length
/// limit: the encoder's peak rate is set so that the whole programme fits, its rate
/// buffer included. A limit that leaves no room for a watchable movie fails before
/// anything is written; a movie that still reaches its limit is never passed off as
/// finished: the export fails naming the limit and the frame it reached, and the
/// partial file goes like that of any failed export.
///
/// An output that is one of the files the programme is made from (a clip's file or
/// a proxy, links resolved) is refused before anything is read, naming the clip.
///
/// The file is written next to the output under a partial name of its own and
/// moved into place only when complete, so a failed or cancelled export leaves no
/// partial file, keeps whatever was at the output before, and never touches the
/// partial file of another export heading for the same output.
///
/// Threading: `run` blocks while it decodes and encodes, so never call it on the
/// GUI thread; `start` runs it as a job of a `JobRegistry` (the application's by
/// default), which cancels and joins it at shutdown. Inside, one helper of the
/// shared long-work pool decodes frames in order, tasks on the shared compute pool
/// draw them, and the calling thread encodes them. Progress is reported from the
/// encoding thread at most every 0.1 s and with 1.0 once the file is in place; the
/// callback must be safe to call from any thread.
class TimelineExporter {
public:
    TimelineExporter() = delete;

    using Result = std::expected<void, TimelineExportError>;
    using Progress = std::function<void(float)>;

    static Result run(const TimelineExportRequest& request, const Progress& onProgress = {},
                      const ExportCancelFlag& cancel = {});
    /// The kind of an export's job (`JobKey`).
    static constexpr QLatin1String kJobKind{"export"};
    /// Runs the export as a job: its progress, cancel and result come through the
    /// handle. `owner` names what it works for (the project's id, kind `kJobKind`), so
    /// that closing the project cancels it.
    static Job<Result> start(TimelineExportRequest request, JobRegistry& registry, JobKey owner = {});

    /// The encoder preset: HEVC only when asked for and its encoder opens here.
    static ExportEncoderPreset preferredPresetName(ExportCodecStrategy strategy, ExportQualityMode quality,
                                                   bool hevcAvailable);
    static std::optional<ExportFileType>
    bestOutputFileType(ExportFileFormat format, const QList<ExportFileType>& supported, ExportProfileMode profile);
    /// Bytes the file may take: at least 1,000,000, else duration (at least 0.1 s) ×
    /// target bit rate × (0.75 in economy) ÷ 8, clamped to 64 bits.
    static qint64 fileLengthLimit(double durationSeconds, ExportBitrateMode bitrate, AppPerformanceMode performance);
    /// The peak video bit rate that keeps a movie of `seconds` and `frames` pictures
    /// (with 192 kbit/s sound when `withAudio`) within `limit` bytes, or 0 when that
    /// would be under 100 kbit/s. The encoder's rate buffer holds one second at the
    /// peak rate and may start nearly full, so the video can take the peak rate over
    /// the duration plus one second: 85 % of the bytes left after the muxer's index
    /// are spread over that, and the sound's rate comes off it.
    static qint64 peakVideoBitrate(qint64 limit, double seconds, qint64 frames, bool withAudio);
    /// Crossfade length of a style: 0, 0.25 or 0.5 s.
    static double crossfadeSeconds(TimelineTransitionStyle style);

private:
    static Result runPictures(const TimelineExportRequest& request, const Progress& onProgress,
                              const ExportCancelFlag& cancel);
    static Result runAdvanced(const TimelineExportRequest& request, const Composition& composition,
                              const std::shared_ptr<const TimelineSoundSnapshot>& sound, double total, QSize size,
                              qint64 start, const Progress& onProgress, const ExportCancelFlag& cancel);
};

} // namespace oryn
