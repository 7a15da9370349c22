/*
 * Turns an export into a queue job that stands on its own, and turns such a job back into a movie
 * or an audio file. The builders (fromStore, fromClip, fromClips) write settings and source into
 * the job as JSON, so that run needs nothing but the job and its context. On the way back, run
 * decodes the settings first and then takes one of three paths: an audio mixdown when a loudness
 * is set, a plain clip list when the source holds "clips", otherwise a timeline snapshot rebuilt
 * into a render graph and sound. Writers and readers of each record share one JSON layout, so a
 * key changed on one side has to change on the other. Queue entries outlive the code that wrote
 * them, which is why many fields have defaults on reading.
 */
#include "Export/QueuedExport.h"

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/AudioMixdownRequest.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HeardTimeline.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/ExportSources.h"
#include "Export/StoreExportRequest.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDir>

#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

// Readers of the queued source's records, found by the codec's list reader.
// Hand-written codec: queue entries written before a clip's speed, direction and
// mute were kept read those as their defaults, which a field description cannot say.
static JsonStatus fromJson(const Json& j, TimelineExportClip& out)
{
    // Reads into a local clip and hands it over only once the whole record is good, so a failed
    // read leaves the caller's clip untouched.
    TimelineExportClip c;
    JsonObjectReader reader(j);
    reader.required("filePath", c.filePath)
        .required("sourceStart", c.sourceStart)
        .required("sourceEnd", c.sourceEnd)
        .orDefault("speed", c.speed, 1.0)
        .orDefault("reversed", c.reversed, false)
        .orDefault("muted", c.muted, false);
    if (!reader.ok())
        return reader.status();
    out = std::move(c);
    return {};
}

// Hand-written codec: a source file's role is stored as a "proxy" flag, which entries written
// before the role was named still carry; a field description cannot map a flag onto the role.
static JsonStatus fromJson(const Json& j, ExportSourceFile& out)
{
    // An entry without the flag is read as media, the same role sourceFileJson writes as false.
    // The fields go straight into `out`, so its content counts only when the returned status is
    // good.
    bool proxy = false;
    JsonObjectReader reader(j);
    reader.required("path", out.path).required("clipName", out.clipName).orDefault("proxy", proxy, false);
    out.role = proxy ? ExportSourceFile::Role::proxy : ExportSourceFile::Role::media;
    return reader.status();
}

namespace {

// Raw strings of the encoder choices, as the journal keeps them.
template <class E, std::size_t N>
struct RawTable {
    // The pairs are searched in order in both directions, and the first one doubles as the answer
    // for a value that has no pair.
    std::array<std::pair<E, const char*>, N> cases;
    Json write(E value) const
    {
        for (const auto& [v, raw] : cases)
            if (v == value)
                return raw;
        // A value missing from the table is written as the first case rather than reported. An
        // encoder choice added to an enum therefore needs its pair here too: a frame rate left out
        // of kRates would be stored as "fps24".
        return cases[0].second;
    }
    E read(const Json* j, E fallback) const
    {
        // A missing key, a value that is not a string and an unknown string all end at the
        // fallback, so an odd entry stays readable. With "fps25" stored and fps30 as fallback, the
        // result is fps30.
        if (j && j->is_string())
            for (const auto& [v, raw] : cases)
                if (j->get_ref<const std::string&>() == raw)
                    return v;
        return fallback;
    }
};

// These strings are the stored form. Renaming one makes entries that hold the old string fall back
// to the default without any error, so an old spelling has to stay readable.
constexpr RawTable<ExportFileFormat, 2> kFormats{{{{ExportFileFormat::mp4, "mp4"}, {ExportFileFormat::mov, "mov"}}}};
constexpr RawTable<ExportQualityMode, 2> kQualities{
    {{{ExportQualityMode::standard, "standard"}, {ExportQualityMode::high, "high"}}}};
constexpr RawTable<ExportFrameRate, 3> kRates{
    {{{ExportFrameRate::fps24, "fps24"}, {ExportFrameRate::fps30, "fps30"}, {ExportFrameRate::fps60, "fps60"}}}};

// Hand-written codec: the journal keeps the encoder choices as their raw strings and leaves out
// what is unset, beside a frame size stored as a pair; its reader below reads the same layout.
Json settingsJson(const QueuedExportSettings& s)
{
    Json j = Json::object();
    j["preset"] = toJson(s.preset);
    j["fileFormat"] = kFormats.write(s.fileFormat);
    j["qualityMode"] = kQualities.write(s.qualityMode);
    j["frameRate"] = kRates.write(s.frameRate);
    // The size is stored as width then height, for example [1920, 1080]; settingsFrom reads the
    // two by position.
    if (s.renderSize)
        j["renderSize"] = Json::array({s.renderSize->width(), s.renderSize->height()});
    if (s.advanced)
        j["advanced"] = toJson(*s.advanced);
    // Zero is left out, and settingsFrom puts zero back for a missing key, so the value survives
    // the round trip.
    if (s.encoderThreads > 0)
        j["encoderThreads"] = s.encoderThreads;
    if (!s.encoderSpeedPreset.isEmpty())
        j["encoderSpeedPreset"] = toJson(s.encoderSpeedPreset);
    if (s.audioOnlyLUFS)
        j["audioOnlyLUFS"] = *s.audioOnlyLUFS;
    return j;
}

// Decodes what settingsJson wrote. Two kinds of trouble are treated differently: an unknown
// format, quality or frame rate quietly becomes the default, while a bad size, advanced block,
// loudness, thread count or speed preset refuses the whole job with a message.
std::expected<QueuedExportSettings, QString> settingsFrom(const Json& j)
{
    QueuedExportSettings s;
    JsonObjectReader reader(j);
    reader.orDefault("preset", s.preset, ExportPreset::youtube16x9);
    // The fallback passed in is the value `s` was just constructed with, so the defaults live in
    // QueuedExportSettings alone.
    s.fileFormat = kFormats.read(reader.find("fileFormat"), s.fileFormat);
    s.qualityMode = kQualities.read(reader.find("qualityMode"), s.qualityMode);
    s.frameRate = kRates.read(reader.find("frameRate"), s.frameRate);
    if (const Json* size = reader.find("renderSize")) {
        int w = 0, h = 0;
        // The array test and the length test come first because the elements are indexed right
        // after them. Each side must lie in 2 to 16384: [1920, 1080] passes, [1920, 1] and [1920]
        // are refused.
        if (!size->is_array() || size->size() != 2 || !fromJson((*size)[0], w) || !fromJson((*size)[1], h) || w < 2
            || h < 2 || w > 16384 || h > 16384)
            return std::unexpected(QStringLiteral("The export's picture size cannot be read."));
        s.renderSize = QSize(w, h);
    }
    if (const Json* advanced = reader.find("advanced")) {
        AdvancedExportConfig config;
        if (!fromJson(*advanced, config))
            return std::unexpected(QStringLiteral("The export's advanced settings cannot be read."));
        s.advanced = config;
    }
    reader.orDefault("encoderThreads", s.encoderThreads, 0)
        .orDefault("encoderSpeedPreset", s.encoderSpeedPreset, QString())
        .optional("audioOnlyLUFS", s.audioOnlyLUFS);
    // The range is tested as a negated "inside", so a value that compares false with everything,
    // such as NaN, is refused as well. Both ends, -70 and 0, are allowed.
    if (s.audioOnlyLUFS && !(*s.audioOnlyLUFS >= -70 && *s.audioOnlyLUFS <= 0))
        return std::unexpected(QStringLiteral("The export's settings cannot be read."));
    // Only the encoder's own names reach it; a journal edited by hand steers nothing else.
    static const QStringList kSpeedPresets = {u"ultrafast"_s, u"superfast"_s, u"veryfast"_s, u"faster"_s,
                                              u"fast"_s,      u"medium"_s,    u"slow"_s,     u"slower"_s};
    // The reader gathers the outcome of the chained reads above, so it is asked once here, before
    // the settings are given out. Threads may be 0 to 256, and an empty speed preset is accepted
    // as "not set".
    if (!reader.ok() || s.encoderThreads < 0 || s.encoderThreads > 256
        || (!s.encoderSpeedPreset.isEmpty() && !kSpeedPresets.contains(s.encoderSpeedPreset)))
        return std::unexpected(QStringLiteral("The export's settings cannot be read."));
    return s;
}

// Hand-written codec: written for the reader above, which reads entries written before a clip's
// speed, direction and mute were kept; one layout for both.
Json clipJson(const TimelineExportClip& c)
{
    Json j = Json::object();
    j["filePath"] = toJson(c.filePath);
    j["sourceStart"] = c.sourceStart;
    j["sourceEnd"] = c.sourceEnd;
    j["speed"] = c.speed;
    j["reversed"] = c.reversed;
    j["muted"] = c.muted;
    return j;
}

// Hand-written codec: the role is written as the "proxy" flag its reader above reads, the layout
// queue entries have always had.
Json sourceFileJson(const ExportSourceFile& f)
{
    Json j = Json::object();
    j["path"] = toJson(f.path);
    j["clipName"] = toJson(f.clipName);
    j["proxy"] = f.role == ExportSourceFile::Role::proxy;
    return j;
}

// The part every builder shares. The source is left for the caller to fill, and so is the timeline
// id where there is one.
RenderQueueJob baseJob(const QString& outputPath, const QueuedExportSettings& settings, const QString& name)
{
    RenderQueueJob job;
    job.kind = RenderJobKind::export_;
    job.name = name;
    job.outputPath = outputPath;
    job.settings = settingsJson(settings);
    return job;
}

// The request of a timeline snapshot, built as the export command builds it from the store.
std::expected<TimelineExportRequest, QString> timelineRequest(const Json& source)
{
    const auto unreadable = [] { return std::unexpected(QStringLiteral("The queued timeline cannot be read.")); };
    JsonObjectReader reader(source);
    Timeline timeline;
    QList<MediaAsset> assets;
    QMap<QString, Timeline> compounds;
    QList<ExportSourceFile> sources;
    AudioPostModel post = AudioPostModel::defaults();
    qint64 inPoint = 0;
    std::optional<qint64> outPoint;
    std::optional<int> width, height;
    bool burnSubtitles = true;
    QString title;
    // Only the timeline and its media must be present. Without the other keys the job means the
    // whole timeline from frame 0, with the default mixer and subtitles burned in; storeSource
    // does not write "burnSubtitles", so its entries take that default.
    reader.required("timeline", timeline)
        .required("assets", assets)
        .orDefault("compoundTimelines", compounds, QMap<QString, Timeline>{})
        .orDefault("sources", sources, QList<ExportSourceFile>{})
        .orDefault("mixer", post, AudioPostModel::defaults())
        .orDefault("inPoint", inPoint, qint64(0))
        .optional("outPoint", outPoint)
        .optional("width", width)
        .optional("height", height)
        .orDefault("burnSubtitles", burnSubtitles, true)
        .orDefault("title", title, QString());
    if (!reader.ok())
        return unreadable();

    const QHash<QString, MediaAsset> byId = TimelinePlayerCache::indexAssets(assets);
    RenderGraphBuilder::Request picturesRequest;
    picturesRequest.burnSubtitles = burnSubtitles;
    // The timecode the generator and the burn-in put on clips, as the viewer draws it.
    if (auto timecode = timecodeRenderOverlay(timeline, TimecodeRenderTarget::finalExport))
        picturesRequest.overlays.append(std::move(*timecode));
    picturesRequest.compoundTimelines = compounds;
    // The project size counts only when both sides are there and within 1 to 16384. Otherwise it
    // stays unset and the build goes on, unlike a bad size in the settings, which fails the job.
    if (width && height && *width > 0 && *height > 0 && *width <= 16384 && *height <= 16384)
        picturesRequest.projectSize = QSize(*width, *height);
    auto pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, byId, picturesRequest));
    const qint64 length = pictures->lengthFrames();
    // An out point past the end is cut to the length for this test, and a range without frames is
    // refused before any rendering. With 300 frames, in 100 and out 90, min(300, 90) = 90 is not
    // after 100, so the timeline counts as empty.
    if (std::min(length, outPoint.value_or(length)) <= inPoint)
        return std::unexpected(TimelineExportError::emptyTimeline().description());

    TimelineExportRequest render;
    // The project's size is only a starting value here: run replaces it when the settings carry a
    // size of their own.
    render.renderSizeOverride = picturesRequest.projectSize;
    // The graph is handed over here, so its length has to be read before this line.
    render.pictures = std::move(pictures);
    render.pictureStartFrame = inPoint;
    render.pictureEndFrame = outPoint;
    // Clips that nest a timeline are heard through what they nest, as they are drawn.
    render.soundTimeline = timeline;
    render.soundNested = compounds;
    render.soundAssets = byId;
    // The frame rate divides below, so a timeline without a positive one gets no sound snapshot.
    if (timeline.frameRate > 0) {
        auto sound = std::make_shared<TimelineSoundSnapshot>();
        sound->timeline = timeline;
        sound->nested = compounds;
        sound->post = post;
        for (auto it = byId.begin(); it != byId.end(); ++it)
            sound->addAsset(it.key(), *it);
        // Sound has to begin at the same moment as the first picture, so the in point is turned
        // from frames into samples. Frame 60 at 30 frames a second is 2 seconds, hence twice the
        // sample rate. The conversion to double comes first so that a fraction of a second is
        // kept.
        sound->startSample = std::llround(double(inPoint) / timeline.frameRate * TimelineAudioMix::kSampleRate);
        render.sound = std::move(sound);
    }
    render.sources = sources;
    render.markers = timeline.markers;
    render.title = title;
    return render;
}

// The timeline's mix alone, as the mixdown bounces it: the queued timeline, its
// media and its mixer, loudness-normalised, encoded as AAC.
RenderJobOutcome mixdown(const RenderQueueJob& job, double lufs, JobContext& context)
{
    JsonObjectReader reader(job.source);
    AudioMixdownRequest request;
    QList<MediaAsset> assets;
    reader.required("timeline", request.timeline)
        .required("assets", assets)
        .orDefault("compoundTimelines", request.nested, QMap<QString, Timeline>{})
        .orDefault("mixer", request.post, AudioPostModel::defaults());
    if (!reader.ok())
        return std::unexpected(QStringLiteral("The queued timeline cannot be read."));
    for (const MediaAsset& asset : assets) {
        // When an id occurs twice in the list, the first asset wins, for its path and its frame
        // count alike.
        if (request.assetPaths.contains(asset.id))
            continue;
        request.assetPaths.insert(asset.id, asset.filePath);
        // The media's length is recorded in frames of the timeline's rate, and only where one can
        // be told; an asset without it still keeps its path.
        if (const auto frames = FramePlan::mediaFrames(asset, request.timeline.frameRate))
            request.assetFrames.insert(asset.id, *frames);
    }
    // The stream format is fixed for audio-only jobs; the job's file format and quality settings
    // play no part on this path.
    request.format = AudioStreamEncoder::Format::aac128;
    request.normalize = true;
    request.targetLUFS = lufs;
    request.destination = job.outputPath;
    const auto cancel = context.cancelFlag();
    const auto done = AudioMixdown::run(
        request, [&context](double p) { context.setProgress(float(p)); }, *cancel);
    // A cancelled mixdown also comes back as an error, so it gets its own short text in place of
    // the engine's message.
    if (!done)
        return std::unexpected(done.error().cancelled ? QStringLiteral("Cancelled") : done.error().message);
    return {};
}

} // namespace

namespace {

// Gives an empty map both when the store has no project and when the project has no compound
// timelines, so callers need no case of their own.
QMap<QString, Timeline> nestedOf(const EditorStore& store)
{
    return store.project() ? store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{})
                           : QMap<QString, Timeline>{};
}

// What an export of `heard` (a timeline of the store's project and what its clips
// nest, as heard) carries: the timeline, its media, the project's size and
// compounds, the files no export may replace and the mixer.
// Hand-written codec: a bundle of records each written by its own codec.
Json storeSource(const EditorStore& store, const HeardTimeline::Heard& heard, const QString& title)
{
    // The keys written here are the ones timelineRequest and mixdown read back.
    Json source = Json::object();
    source["timeline"] = toJson(heard.timeline);
    source["assets"] = toJson(store.mediaAssets());
    if (const auto& project = store.project()) {
        source["width"] = project->width;
        source["height"] = project->height;
        // The nested timelines are taken from `heard`, not from the project, so that they match
        // the timeline stored beside them.
        source["compoundTimelines"] = toJson(heard.nested);
    }
    source["title"] = toJson(title);
    Json files = Json::array();
    for (const ExportSourceFile& f : ExportSources::of(store))
        files.push_back(sourceFileJson(f));
    source["sources"] = std::move(files);
    source["mixer"] = toJson(AudioMixStore::mixerOf(store, heard.timeline.id));
    return source;
}

} // namespace

std::optional<RenderQueueJob> QueuedExport::fromStore(const EditorStore& store, const QString& outputPath,
                                                      const QueuedExportSettings& settings, const QString& name)
{
    const auto timeline = store.currentTimeline();
    // This request is built only to learn whether the timeline can be exported and how long it is.
    // It is not stored; run builds its own from the JSON.
    const auto request = timeline ? StoreExportRequest::make(store) : std::nullopt;
    // An empty request also covers the case of no current timeline, so the timeline may be
    // dereferenced from here on. The frame rate is a divisor further down.
    if (!request || timeline->frameRate <= 0)
        return std::nullopt;
    const qint64 length = request->pictures->lengthFrames();
    // The end is cut to the timeline's length, so an out point beyond the last frame does not
    // lengthen the stated duration.
    const qint64 end = std::min(length, request->pictureEndFrame.value_or(length));
    RenderQueueJob job = baseJob(outputPath, settings, name);
    job.timelineId = timeline->id;
    // Muted roles and lanes stay out of the movie, as they are out of the viewer.
    const auto& project = store.project();
    const HeardTimeline::Heard heard = HeardTimeline::exported(*timeline, nestedOf(store), store.viewState());
    Json source = storeSource(store, heard, project ? project->name : timeline->name);
    source["inPoint"] = store.inPoint().value_or(0);
    // The key is left out when no out point is set, which the reader takes as "to the end".
    if (store.outPoint())
        source["outPoint"] = *store.outPoint();
    // Kept for durationSeconds, which can then answer without building the timeline. In 50, end
    // 200 at 25 frames a second gives 150 / 25 = 6 seconds.
    source["durationSeconds"] = double(end - request->pictureStartFrame) / timeline->frameRate;
    job.source = std::move(source);
    return job;
}

std::optional<RenderQueueJob> QueuedExport::fromClip(const EditorStore& store, const QString& clipID,
                                                     const QString& outputPath, const QueuedExportSettings& settings,
                                                     const QString& name)
{
    const auto timeline = store.currentTimeline();
    if (!timeline || timeline->frameRate <= 0)
        return std::nullopt;
    // The location tells which of the two lists holds the clip as well as its index, and the index
    // is valid only in that list.
    const auto location = locateClip(*timeline, clipID);
    if (!location)
        return std::nullopt;
    const ClipList& list = location->inPrimaryStoryline ? timeline->primaryStoryline : timeline->connectedClips;
    const Clip& clip = list[location->index];
    // A gap has nothing of its own to export, and a clip without frames would give an empty range
    // that timelineRequest refuses later; both are turned down before queuing.
    if (ClipKind::isGap(clip.type) || clip.durationFrames <= 0)
        return std::nullopt;
    // The clip alone, where it sits: its own picture and sound, effects and all.
    Timeline alone = *timeline;
    // The copy keeps the timeline's id, frame rate and other properties; only its clips and
    // markers are emptied, before the one clip is put back.
    alone.primaryStoryline.clear();
    alone.connectedClips.clear();
    alone.markers.clear();
    if (location->inPrimaryStoryline) {
        alone.primaryStoryline.append(clip);
    } else {
        Clip lifted = clip;
        // The clip this one was attached to is not in the reduced timeline, so the link must go or
        // it would point at a clip that is not there.
        lifted.parentClipId.reset();
        alone.connectedClips.append(lifted);
    }
    const HeardTimeline::Heard heard = HeardTimeline::exported(alone, nestedOf(store), store.viewState());
    RenderQueueJob job = baseJob(outputPath, settings, name);
    job.timelineId = timeline->id;
    Json source = storeSource(store, heard, clip.name);
    // The clip keeps its place on the timeline, so the range has to start there and not at 0. A
    // clip at frame 120 lasting 75 frames gives in 120 and out 195, and 3 seconds at 25 frames a
    // second.
    source["inPoint"] = clip.timelineStartFrame;
    source["outPoint"] = clip.timelineStartFrame + clip.durationFrames;
    source["durationSeconds"] = double(clip.durationFrames) / timeline->frameRate;
    job.source = std::move(source);
    return job;
}

// Queues one job per listed clip and gives how many the queue took. The jobs are all built before
// the first is added, so one clip that cannot be exported stops the call with nothing queued.
std::expected<qsizetype, QString> QueuedExport::queueClips(RenderQueue& queue, const EditorStore& store,
                                                           const QList<QString>& clipIDs, const QString& folder,
                                                           const QueuedExportSettings& settings)
{
    // A read-only queue is turned down before anything is created on disk; its load message serves
    // as the reason.
    if (queue.isReadOnly())
        return std::unexpected(queue.loadMessage());
    if (clipIDs.isEmpty())
        return std::unexpected(QStringLiteral("Select clips in the timeline first."));
    // mkpath also succeeds when the folder already exists, so exporting into the same folder again
    // is fine.
    if (!QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("The folder \u201C%1\u201D cannot be created.").arg(folder));
    QList<RenderQueueJob> jobs;
    const auto timeline = store.currentTimeline();
    for (const QString& id : clipIDs) {
        const Clip* clip = timeline ? findClip(*timeline, id) : nullptr;
        const QString name = clip && !clip->name.isEmpty() ? clip->name : QStringLiteral("Clip");
        // The output path is left empty on purpose and filled in by the second loop. An id that is
        // no longer on the timeline ends here too, under the name "Clip".
        auto job = fromClip(store, id, QString(), settings, name);
        if (!job)
            return std::unexpected(QStringLiteral("\u201C%1\u201D cannot be exported: it has no length.").arg(name));
        job->origin = QStringLiteral("selection");
        jobs.append(std::move(*job));
    }
    // A worker already set for exports is kept; ours is put in only when there is none, and before
    // the queue is started.
    if (!queue.hasWorker(RenderJobKind::export_))
        install(queue);
    qsizetype queued = 0;
    for (RenderQueueJob& job : jobs) {
        // Each path is taken once the job before it holds its own.
        job.outputPath = queue.uniqueOutputPath(folder, job.name, QStringLiteral("mp4"));
        // Only jobs for which the queue gives back a non-empty result are counted, so the number
        // returned can be smaller than the number of clips.
        if (!queue.add(std::move(job)).isEmpty())
            ++queued;
    }
    queue.start();
    return queued;
}

// Builds a job from plain file ranges, with no timeline, size or mixer stored. The "clips" key is
// what makes run take its clip list path.
RenderQueueJob QueuedExport::fromClips(const QList<TimelineExportClip>& clips, const QString& outputPath,
                                       const QueuedExportSettings& settings, const QString& name)
{
    RenderQueueJob job = baseJob(outputPath, settings, name);
    Json list = Json::array();
    for (const TimelineExportClip& c : clips)
        list.push_back(clipJson(c));
    double seconds = 0;
    // The length is the sum of what each clip reports as its programme time, so clips of 4 and 6
    // seconds store 10.
    for (const TimelineExportClip& c : clips)
        seconds += c.programmeSeconds();
    job.source = Json::object();
    job.source["clips"] = std::move(list);
    job.source["durationSeconds"] = seconds;
    return job;
}

RenderJobOutcome QueuedExport::run(const RenderQueueJob& job, JobContext& context)
{
    const auto settings = settingsFrom(job.settings);
    if (!settings)
        return std::unexpected(settings.error());
    // Loudness is tested before the kind of source, so an audio-only job has to carry a timeline;
    // a source holding just "clips" is refused by mixdown as unreadable.
    if (settings->audioOnlyLUFS)
        return mixdown(job, *settings->audioOnlyLUFS, context);
    TimelineExportRequest request;
    // The presence of "clips" alone decides between the two kinds of source. A list that is
    // present but unreadable fails the job and does not fall through to the timeline.
    if (const auto it = job.source.find("clips"); it != job.source.end()) {
        QList<TimelineExportClip> clips;
        if (!fromJson(*it, clips))
            return std::unexpected(QStringLiteral("The queued clips cannot be read."));
        request.clips = clips;
    } else {
        auto built = timelineRequest(job.source);
        if (!built)
            return std::unexpected(built.error());
        request = std::move(*built);
    }
    // These assignments must follow the branch above, because the timeline path replaces the whole
    // request.
    request.outputPath = job.outputPath;
    request.preset = settings->preset;
    request.fileFormat = settings->fileFormat;
    request.qualityMode = settings->qualityMode;
    request.frameRate = settings->frameRate;
    // Assigned only when set, so that the project's size from timelineRequest is not wiped out by
    // an empty value.
    if (settings->renderSize)
        request.renderSizeOverride = settings->renderSize;
    request.advanced = settings->advanced;
    request.encoderThreads = settings->encoderThreads;
    request.encoderSpeedPreset = settings->encoderSpeedPreset;

    const auto result = TimelineExporter::run(
        request, [&context](float p) { context.setProgress(p); }, context.cancelFlag());
    if (!result)
        return std::unexpected(result.error().description());
    return {};
}

double QueuedExport::durationSeconds(const RenderQueueJob& job)
{
    double seconds = 0;
    const auto it = job.source.find("durationSeconds");
    // A missing, unreadable or negative length counts as 0. The negated comparison sends NaN the
    // same way, so callers get a number they can add up.
    if (it == job.source.end() || !fromJson(*it, seconds) || !(seconds >= 0))
        return 0;
    return seconds;
}

// A short label such as "H.264 1080p", worked out from the stored JSON alone. Settings that cannot
// be read give an empty text.
QString QueuedExport::encodingSummary(const RenderQueueJob& job)
{
    const auto settings = settingsFrom(job.settings);
    if (!settings)
        return {};
    // The size the movie is drawn at: the settings' own, else the queued project's.
    QSize size = renderSize(settings->preset);
    // Each later source of a size overrides the one before: the preset's, then the project's when
    // both sides are readable and positive, then the settings' own.
    int width = 0, height = 0;
    const auto w = job.source.find("width");
    const auto h = job.source.find("height");
    if (w != job.source.end() && h != job.source.end() && fromJson(*w, width) && fromJson(*h, height) && width > 0
        && height > 0)
        size = QSize(width, height);
    if (settings->renderSize)
        size = *settings->renderSize;
    // The smaller side names the size, so 1920 by 1080 and the upright 1080 by 1920 both read
    // "1080p".
    const QString lines = QString::number(std::min(size.width(), size.height())) + u'p';
    if (settings->advanced)
        return QStringLiteral("Advanced ") + lines;
    return QStringLiteral("H.264 ") + lines;
}

// Has to be in place before queued exports can be worked on; queueClips calls it itself when no
// export worker is set.
void QueuedExport::install(RenderQueue& queue)
{
    queue.setWorker(RenderJobKind::export_, &QueuedExport::run);
}

} // namespace oryn
