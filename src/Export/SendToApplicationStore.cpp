/*
 * Carries one send from the editor's current timeline to a hand-off bundle on disk. send() copies
 * what it needs from the store into a shared request, then either calls write() at once or first
 * queues a render and calls write() when that job completes. write() runs the bundle writer as a
 * background job and comes back to finish(), where successes and failures alike end. One send runs
 * at a time, guarded by m_isSending; m_renderJobId is set only during the render and m_running
 * only during the write, which tells cancel() and the destructor what to stop.
 */
#include "Export/SendToApplicationStore.h"

#include "Core/Models/Project/Project.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/ClipConform/SequenceSettings.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HeardTimeline.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/HandoffBundle.h"
#include "Export/QueuedExport.h"
#include "Export/SendScopeTimeline.h"
#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Platform/Foundation/FileNameBytes.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSendToApplication, "oryn.sendtoapplication")

namespace oryn {

namespace {

constexpr QLatin1StringView kRenderOrigin("handoff");

using Config = AdvancedExportConfig;

// Maps a quality name to encoder settings. Names without a branch of their own, "ProRes 422" among
// them, give ProRes 422 in a mov file.
QueuedExportSettings renderSettings(const QString& quality)
{
    QueuedExportSettings s;
    s.fileFormat = ExportFileFormat::mov;
    Config c;
    c.container = Config::VideoContainer::mov;
    c.audioCodec = Config::AudioCodec::pcm;
    c.multiPass = 1;
    c.includeChapters = false;
    c.embedThumbnail = false;
    c.fastStart = false;
    if (quality == u"H.264 (Fast)") {
        // The container is held twice, here and in fileFormat; the two must agree, because send()
        // picks the file extension from fileFormat.
        c.container = Config::VideoContainer::mp4;
        c.videoCodec = Config::VideoCodec::h264;
        c.audioCodec = Config::AudioCodec::aac;
        c.videoBitrateMode = Config::BitrateModeV::crf;
        s.fileFormat = ExportFileFormat::mp4;
        s.encoderSpeedPreset = u"veryfast"_s;
    } else if (quality == u"ProRes 422 LT") {
        c.videoCodec = Config::VideoCodec::proresLT;
    } else if (quality == u"ProRes 4444") {
        c.videoCodec = Config::VideoCodec::prores4444;
    } else {
        c.videoCodec = Config::VideoCodec::prores422;
    }
    s.advanced = c;
    return s;
}

/// The project's media by id, the first of any two with one id.
QHash<QString, MediaAsset> assetsById(const QList<MediaAsset>& media)
{
    QHash<QString, MediaAsset> assets;
    // QHash::insert replaces the value of a key already present, so the contains test is what
    // keeps the first asset.
    for (const MediaAsset& asset : media)
        if (!assets.contains(asset.id))
            assets.insert(asset.id, asset);
    return assets;
}

/// How the hand-off describes the sequence: at the known resolution of
/// `frameSize` (1080p when none is), with sound, markers and annotations.
TimelineXMLHandoffConfig handoffConfig(const QString& targetName, QSize frameSize, double frameRate)
{
    TimelineXMLHandoffConfig config;
    config.id = newUuidString();
    config.name = u"ORYN Send To "_s + targetName;
    config.resolution = HandoffResolution::hd1080p;
    // Width and height must both match. A size no resolution has leaves 1080p in the config, while
    // the real size still reaches the XML exporter as its own argument.
    for (const auto& known : EnumTraits<HandoffResolution>::cases)
        if (handoffWidth(known.value) == frameSize.width() && handoffHeight(known.value) == frameSize.height())
            config.resolution = known.value;
    config.frameRate = std::max(frameRate, 1.0);
    config.colorSpace = HandoffColorSpace::rec709;
    config.audioSampleRate = 48000;
    config.audioChannels = 2;
    config.embedSourcePaths = true;
    config.includeMarkers = true;
    config.includeAIAnnotations = true;
    config.eventName = u"ORYN "_s + targetName;
    config.libraryName = u"ORYN"_s;
    return config;
}

/// The render shows what the hand-off describes: the scoped timeline, whole.
void renderWhole(RenderQueueJob& job, const Timeline& scoped, const QMap<QString, Timeline>& nested,
                 const TimelineViewState& view)
{
    // The job arrives describing the store's timeline; its timeline and nested timelines are
    // replaced here by the scoped ones.
    const HeardTimeline::Heard heard = HeardTimeline::exported(scoped, nested, view);
    job.source["timeline"] = toJson(heard.timeline);
    job.source["compoundTimelines"] = toJson(heard.nested);
    // The scope has already been cut and moved to 0, so marks left in the source would trim it
    // again. A range of frames 48 to 288 is now 0 to 240.
    job.source["inPoint"] = 0;
    job.source.erase("outPoint");
    // 240 frames at 24 frames per second give 10 s; the floor of 1 avoids dividing by a zero rate.
    job.source["durationSeconds"] = double(scoped.durationFrames) / std::max(scoped.frameRate, 1.0);
}

} // namespace

// The queue and the job registry are held by reference and must outlive this store, whose
// destructor may still discard a job. An empty folder selects the default hand-off folder.
SendToApplicationStore::SendToApplicationStore(RenderQueue& queue, JobRegistry& jobs, Opener open, Revealer reveal,
                                               QString folder, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_jobs(jobs)
    , m_open(std::move(open))
    , m_reveal(std::move(reveal))
    , m_folder(folder.isEmpty() ? HandoffBundle::defaultFolder() : std::move(folder))
    , m_renderQuality(u"ProRes 422"_s)
{
    // A worker already set is kept. The one installed here is not bound to this store, so it stays
    // usable after the panel closes.
    if (!m_queue.hasWorker(RenderJobKind::handoffRender))
        m_queue.setWorker(RenderJobKind::handoffRender, &QueuedExport::run);
}

SendToApplicationStore::~SendToApplicationStore()
{
    // A send still running ends with the panel: its writer stops and leaves nothing.
    if (m_running)
        m_running->cancel();
    if (!m_renderJobId.isEmpty())
        m_queue.discard(m_renderJobId);
}

// These strings are also the keys renderSettings() compares with; a name added only here would
// render as ProRes 422.
const QStringList& SendToApplicationStore::renderQualities()
{
    static const QStringList qualities = {u"ProRes 422 LT"_s, u"ProRes 422"_s, u"ProRes 4444"_s, u"H.264 (Fast)"_s};
    return qualities;
}

SendToAppInfo SendToApplicationStore::info(SendToApp target)
{
    switch (target) {
    case SendToApp::audioDAW:
        return {u"music.note.house.fill"_s, u"ORYNXML + audio files"_s,
                u"Multi-track audio mixing, MIDI, virtual instruments."_s};
    case SendToApp::motionGraphics:
        return {u"sparkles.rectangle.stack.fill"_s, u"Motion project (JSON)"_s,
                u"Motion graphics, 3D, particle effects, generators."_s};
    case SendToApp::encoderWorkflow:
        return {u"arrow.down.circle.fill"_s, u"Encoder job (JSON)"_s,
                u"Batch encoding, delivery, hardware-optimized compression."_s};
    case SendToApp::colorAndGrading:
        return {u"wand.and.stars"_s, u"ORYNXML + ProRes render"_s,
                u"Professional color grading, integrated audio, VFX."_s};
    case SendToApp::vfxCompositor:
        return {u"rectangle.stack.fill.badge.plus"_s, u"ORYNXML"_s,
                u"VFX compositing, motion graphics, 3D integration."_s};
    case SendToApp::audioRestoration:
        return {u"waveform.circle.fill"_s, u"ORYNXML + audio files"_s,
                u"Audio restoration, spectral editing, podcast workflow."_s};
    case SendToApp::audioMixSession:
        return {u"slider.vertical.3"_s, u"ORYNXML + audio files"_s,
                u"Industry-standard DAW, professional mix session."_s};
    case SendToApp::postProductionDAW:
        return {u"tuningfork"_s, u"ORYNXML + audio files"_s, u"Post-production DAW, ADR, game audio."_s};
    }
    // A target without a case gets an empty description.
    return {};
}

// For other targets the render switch has no effect, since send() requires both.
bool SendToApplicationStore::takesRender(SendToApp target)
{
    return target == SendToApp::colorAndGrading || target == SendToApp::encoderWorkflow;
}

// Cancels each unfinished hand-off render in the queue without asking who waits for it, so a call
// during a send would end that send's render too. Ids are gathered first, so the walk is over
// before the first cancel.
void SendToApplicationStore::cancelOrphanedRenders(RenderQueue& queue)
{
    QStringList orphans;
    for (const RenderQueueJob& job : queue.jobs())
        if (job.kind == RenderJobKind::handoffRender && !isFinishedRenderJobState(job.state))
            orphans << job.id;
    for (const QString& id : orphans)
        queue.cancel(id);
}

void SendToApplicationStore::setSelectedApp(SendToApp app)
{
    if (app == m_selectedApp)
        return;
    m_selectedApp = app;
    Q_EMIT changed();
}

void SendToApplicationStore::setScope(SendScope scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT changed();
}

void SendToApplicationStore::setRenderBeforeSend(bool on)
{
    if (on == m_renderBeforeSend)
        return;
    m_renderBeforeSend = on;
    Q_EMIT changed();
}

void SendToApplicationStore::setRenderQuality(const QString& quality)
{
    // A name outside the list is ignored and the current quality stays.
    if (quality == m_renderQuality || !renderQualities().contains(quality))
        return;
    m_renderQuality = quality;
    Q_EMIT changed();
}

void SendToApplicationStore::setOpenAfterExport(bool on)
{
    if (on == m_openAfterExport)
        return;
    m_openAfterExport = on;
    Q_EMIT changed();
}

void SendToApplicationStore::setProgress(double progress)
{
    if (progress == m_sendProgress)
        return;
    m_sendProgress = progress;
    Q_EMIT changed();
}

// Starts a send and returns before the bundle is written; a call while one is under way is
// ignored. The outcome shows in the error message or the last sent path, and onComplete is called
// on success only.
void SendToApplicationStore::send(const EditorStore& store, Completion onComplete)
{
    if (m_isSending)
        return;
    // From here each way out has to reach finish(), which clears this flag; a plain return would
    // leave the store refusing further sends.
    m_isSending = true;
    m_sendProgress = 0;
    m_errorMessage.reset();
    m_lastSentPath.reset();
    Q_EMIT changed();

    const auto timeline = store.currentTimeline();
    if (!timeline)
        return finish(std::nullopt, u"No timeline available — open a project first."_s, {});
    if (timeline->primaryStoryline.isEmpty())
        return finish(std::nullopt, u"Timeline is empty — add clips before sending."_s, {});

    const QHash<QString, MediaAsset> assets = assetsById(store.mediaAssets());
    // Scope and target are copied because the panel can change them while the send is still
    // running.
    const SendScope scope = m_scope;
    const auto scoped = SendScopeTimeline::apply(
        *timeline, scope, SendScopeTimeline::Selection{store.selectedClipIDs(), store.inPoint(), store.outPoint()},
        assets);
    if (!scoped)
        return finish(std::nullopt, scoped.error(), {});

    const SendToApp target = m_selectedApp;
    const QString targetName = rawValue(target);
    // The receiver gets the project's own frame size, named where a hand-off
    // resolution has it.
    const SequenceSettings sequence = SequenceSettings::of(store.project() ? &*store.project() : nullptr, &*timeline);
    // Clamped to 1 to 65536 before narrowing to int, so a zero width becomes 1 and a huge one
    // cannot overflow.
    const QSize frameSize(int(std::clamp<qint64>(sequence.width, 1, 1 << 16)),
                          int(std::clamp<qint64>(sequence.height, 1, 1 << 16)));
    const TimelineXMLHandoffConfig config = handoffConfig(targetName, frameSize, timeline->frameRate);
    setProgress(0.25);

    // What the timeline's compound, multicam and synchronized clips hold.
    const QMap<QString, Timeline> nested = store.project()
        ? store.project()->compoundTimelines.value_or(QMap<QString, Timeline>())
        : QMap<QString, Timeline>();
    // Shared because the render watcher and the background writer both use the request after this
    // function has returned.
    auto request = std::make_shared<HandoffBundleRequest>();
    request->target = target;
    request->projectName = store.project() ? store.project()->name : u"Untitled"_s;
    // The XML is built now, from the same scoped copy the request keeps, so edits made during the
    // render do not reach the bundle.
    request->xml = TimelineXMLExporter::buildXML(*scoped, config, request->projectName, assets, frameSize, nested);
    request->timeline = *scoped;
    request->nested = nested;
    request->frameWidth = sequence.width;
    request->frameHeight = sequence.height;
    request->assets = assets;
    // Sound alone has no picture to render.
    const bool rendering = m_renderBeforeSend && takesRender(target) && scope != SendScope::audioOnly;
    // Records the decision rather than the panel's switch, which may be on for a target or scope
    // that gets no render.
    request->renderBeforeSend = rendering;
    request->renderQuality = m_renderQuality;
    request->folder = m_folder;
    request->now = QDateTime::currentDateTimeUtc();

    if (!rendering)
        return write(request, std::move(onComplete));

    // The render goes through the queue, into a folder of its own beside the hand-offs.
    const QString renders = QDir(m_folder).filePath(u".renders"_s);
    // mkpath also succeeds when the folder already exists, so a failure means it could not be
    // made.
    if (!QDir().mkpath(renders))
        return finish(std::nullopt, u"The hand-off folder “%1” cannot be written to."_s.arg(m_folder), {});
    const QueuedExportSettings settings = renderSettings(m_renderQuality);
    const QString extension = settings.fileFormat == ExportFileFormat::mp4 ? u"mp4"_s : u"mov"_s;
    auto job =
        QueuedExport::fromStore(store,
                                QDir(renders).filePath(HandoffBundle::baseName(request->projectName, request->now,
                                                                               FileNameBytes::maxIn(renders))
                                                       + u'.' + extension),
                                settings, u"Hand-off Render — "_s + request->projectName);
    if (!job)
        return finish(std::nullopt, u"The timeline has nothing to render."_s, {});
    // A send of the entire timeline keeps the source that fromStore() built.
    if (scope != SendScope::timeline)
        renderWhole(*job, *scoped, nested, store.viewState());
    // The kind selects the worker installed by the constructor and is what cancelOrphanedRenders()
    // looks for.
    job->kind = RenderJobKind::handoffRender;
    job->origin = QString(kRenderOrigin);
    // An empty id means the queue did not take the job, so there is nothing to watch or cancel.
    m_renderJobId = m_queue.add(std::move(*job));
    if (m_renderJobId.isEmpty())
        return finish(std::nullopt, u"Another ORYN window owns the render queue."_s, {});
    // The render fills the bar from 0.25 to 0.75: a job 40 % done shows 0.25 + 0.5 × 0.4 = 0.45.
    // Progress of other jobs in the queue is ignored.
    m_renderProgress = connect(&m_queue, &RenderQueue::progressChanged, this, [this](const QString& id) {
        if (const RenderQueueJob* j = m_queue.job(id); id == m_renderJobId && j)
            setProgress(0.25 + 0.5 * j->progress);
    });
    m_renderWatch = connect(&m_queue, &RenderQueue::jobEnded, this,
                            [this, request, onComplete = std::move(onComplete)](const QString& id) {
                                const RenderQueueJob* held = m_queue.job(id);
                                // Paused elsewhere: the send waits for it to go on.
                                if (id != m_renderJobId || (held && held->state == RenderJobState::paused))
                                    return;
                                // Both connections belong to this one render; left in place, they
                                // would pile up with each further send.
                                disconnect(m_renderWatch);
                                disconnect(m_renderProgress);
                                const RenderQueueJob* j = m_queue.job(id);
                                // Cleared before going on, so that cancel() and the destructor
                                // turn to the writer and no longer touch this job.
                                const QString jobId = std::exchange(m_renderJobId, QString());
                                // A job already gone from the queue counts as cancelled. One that
                                // failed stays there; only a completed render is removed below.
                                if (!j || j->state != RenderJobState::complete) {
                                    const QString why = j && !j->error.isEmpty() ? j->error : u"Cancelled"_s;
                                    return finish(std::nullopt, u"The render failed: "_s + why, {});
                                }
                                // The path is copied before the removal because j points at the
                                // queue's own job.
                                request->renderedMovie = j->outputPath;
                                m_queue.remove(jobId);
                                write(request, onComplete);
                            });
    // Started after both connections are made, so whatever this sets off finds its listeners. It
    // also resumes a queue that was paused.
    m_queue.start();
}

// Only asks the current stage to stop. The store stays in the sending state until that stage
// reports its end and finish() runs.
void SendToApplicationStore::cancel()
{
    if (m_running)
        m_running->cancel();
    if (!m_renderJobId.isEmpty())
        m_queue.cancel(m_renderJobId);
}

// Writes the bundle in the background, with or without a rendered movie in the request, and
// reports through finish().
void SendToApplicationStore::write(std::shared_ptr<HandoffBundleRequest> request, Completion onComplete)
{
    m_running = std::make_shared<JobContext>();
    // The write starts where the bar stands: 0.25 without a render, up to 0.75 after one.
    const double from = m_sendProgress;
    // The context holds the listener, so a strong pointer inside it would make the context keep
    // itself alive.
    std::weak_ptr<JobContext> weak = m_running;
    m_running->setProgressListener([self = QPointer(this), weak, from] {
        const auto context = weak.lock();
        if (!context)
            return;
        // Spreads the writer's progress over what is left up to 0.85: from 0.25, a writer half
        // done shows 0.25 + 0.6 × 0.5 = 0.55.
        const double p = from + (0.85 - from) * double(context->progress());
        QMetaObject::invokeMethod(
            self,
            [self, p] {
                // Queued updates can arrive late. The flag drops those that come after the end,
                // and the max keeps the bar from moving back.
                if (self && self->m_isSending)
                    self->setProgress(std::max(self->m_sendProgress, p));
            },
            Qt::QueuedConnection);
    });
    // The job runs on the context held in m_running, which is how cancel() reaches the writer.
    auto job =
        m_jobs.start([request](JobContext& context) { return HandoffBundle::write(*request, &context); }, m_running);
    FutureThen::onLater(job.future(), this,
                        [this, target = request->target,
                         onComplete = std::move(onComplete)](const std::expected<QString, QString>& written) {
                            // Released first, so a cancel() called from a listener during finish()
                            // finds no writer.
                            m_running.reset();
                            if (!written)
                                return finish(std::nullopt, written.error(), {});
                            setProgress(0.85);
                            finish(*written, {}, onComplete, target);
                        });
}

// A missing main file means failure: the error is kept, the bar returns to 0 and neither the
// callback nor the target is used.
void SendToApplicationStore::finish(const std::optional<QString>& mainFile, const QString& error,
                                    const Completion& onComplete, SendToApp target)
{
    if (!mainFile) {
        m_errorMessage = error;
        m_sendProgress = 0;
        qCWarning(lcSendToApplication) << "Send failed:" << error;
    } else {
        m_lastSentPath = mainFile;
        m_sendProgress = 1.0;
        // The file is revealed whenever it was not opened: with the option off, without an opener,
        // or when the opener reports failure.
        const bool opened = m_openAfterExport && m_open && m_open(*mainFile);
        if (!opened && m_reveal)
            m_reveal(*mainFile);
        qCInfo(lcSendToApplication) << "Sent to" << rawValue(target) << "->" << *mainFile;
    }
    // Cleared before the signal, so listeners see the send as over and may start another.
    m_isSending = false;
    Q_EMIT changed();
    // Last: the host may close the panel that owns this store from here.
    if (mainFile && onComplete)
        onComplete(target, *mainFile);
}

} // namespace oryn
