/*
 * Takes an export from the readiness sheet through the destination picker and save panel to a
 * running job, and keeps the fields those sheets display. Each step changes the fields and then
 * emits changed(). executeExport does the real work: it turns the store into a render request,
 * puts the job and what belongs to it in a shared Render, and hands that to a JobWatcher. The
 * watcher's callbacks write progress and the result back, but only while their Render is still the
 * one in m_render, so a later export silences an earlier one. A successful end also produces a
 * learning event.
 */
#include "App/Editor/ExportEntryHandler.h"
#include "AI/LearningEvents/ExportLearningSignal.h"
#include "AI/Provider/AILearningEvent.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Learning/LearningModuleStore.h"

#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/ExportPlan.h"
#include "App/Editor/ProjectBackupTriggers.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/TimelineRoleMute.h"
#include "Core/Services/AppPerformancePreferences.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/CheckpointStore.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/ExportDestinationEncoding.h"
#include "Export/ExportSources.h"
#include "Export/ExportTargetGuard.h"
#include "Export/StoreExportRequest.h"
#include "Export/TimelineExporter.h"
#include "Media/Browser/RevealTarget.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JobWatcher.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/ProposedFileName.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Media/InstalledFontFamily.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSize>

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcExportEntry, "oryn.exportEntry")

// A sound-only card: the timeline mix between the In and Out marks as the card's
// AAC, brought to its loudness.
Job<TimelineExporter::Result> startSoundOnly(const TimelineExportRequest& render, const ExportDestination& destination,
                                             JobRegistry& jobs, JobKey owner)
{
    // When the request has no sound, the mix keeps its default timeline and range; only the
    // format, loudness and destination below are filled in.
    AudioMixdownRequest mix;
    if (render.sound) {
        mix.timeline = render.sound->timeline;
        mix.nested = render.sound->nested;
        mix.assetPaths = render.sound->assetPaths;
        mix.assetFrames = render.sound->assetFrames;
        mix.post = render.sound->post;
        mix.startSample = render.sound->startSample;
        // Without an Out mark the sound runs to its end, as a mixdown does.
        if (render.pictureEndFrame && render.pictures && render.pictures->frameRate > 0) {
            // The Out mark is cut to the programme's length, and the frame count becomes seconds
            // before it becomes samples. With a start at frame 48, an end at 120 and 24 frames per
            // second, that is 72 / 24 = 3 seconds of sound.
            const qint64 end = std::min(*render.pictureEndFrame, render.pictures->lengthFrames());
            const double seconds = double(end - render.pictureStartFrame) / render.pictures->frameRate;
            // An end before the start would give a negative length, so it is held at zero.
            mix.lengthSamples = std::max<qint64>(0, std::llround(seconds * TimelineAudioMix::kSampleRate));
        }
    }
    mix.format = AudioStreamEncoder::Format::aac192;
    mix.sampleRate = 48000;
    const std::optional<double> target = ExportDestinationEncoding::loudnessTarget(destination);
    mix.normalize = target.has_value();
    // A destination without a loudness target leaves normalize off and keeps the request's own
    // default level.
    mix.targetLUFS = target.value_or(mix.targetLUFS);
    mix.destination = render.outputPath;
    // The job owns its copy of the mix, because it outlives this call and the render request that
    // was passed in by reference.
    return jobs.start(std::move(owner), [mix = std::move(mix)](JobContext& job) -> TimelineExporter::Result {
        const auto cancel = job.cancelFlag();
        const auto done = AudioMixdown::run(
            mix, [&job](double p) { job.setProgress(float(p)); }, *cancel);
        // Cancelling and failing stay separate error kinds: the end of the render is shown as a
        // warning for the first and as blocked for the second.
        if (!done)
            return std::unexpected(done.error().cancelled ? TimelineExportError::cancelled()
                                                          : TimelineExportError::exportFailed(done.error().message));
        job.setProgress(1.0f);
        return {};
    });
}
} // namespace

// One export and what must live as long as it does. m_render holds the lasting reference; the
// watcher's callbacks hold weak ones and compare them with m_render to learn whether they still
// speak for the current export.
struct ExportEntryHandler::Render {
    Job<TimelineExporter::Result> job;
    /// A child of the handler, so it goes with it; otherwise it goes with the render.
    QPointer<JobWatcher> watcher;
    /// Set by a cancel: whatever progress is still on its way belongs to frames
    /// that will never be written.
    bool stopping = false;
    /// Set when the render's end has been taken in.
    bool ended = false;
    /// The project's checkpoints, held while the checkpoint taken before the export is stored.
    std::shared_ptr<CheckpointStore> checkpoints;
    /// What the export's learning event is measured on: the timeline as exported.
    QString projectID;
    std::optional<Timeline> timeline;
    QString outputPath;

    // The last reference can go while the watcher is still delivering finished(), for example when
    // a listener starts another export from there. deleteLater lets that signal return before the
    // watcher is destroyed. The QPointer is null if the handler already deleted its child.
    ~Render()
    {
        if (watcher)
            watcher->deleteLater();
    }
};

ExportEntryHandler::ExportEntryHandler(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_lastFolder(std::make_unique<PersistedValue<QString>>(session.defaults(), PersistedKeys::lastExportFolder(),
                                                             QString(), lcExportEntry()))
    , m_selectedDestination(ExportDestination::all().first())
{
    // Written only when no template is stored, so one the user has set survives the next start.
    if (!m_session.defaults().stringValue(QString::fromLatin1(kFilenameTemplateKey)))
        m_session.defaults().setString(QString::fromLatin1(kFilenameTemplateKey),
                                       QStringLiteral("[Project]_[Resolution]"));
}

ExportEntryHandler::~ExportEntryHandler()
{
    // The registry joins the render at shutdown; a handler going away only stops it.
    if (m_render)
        m_render->job.cancel();
}

void ExportEntryHandler::setAICommandHandler(std::function<void(const QString&)> handler)
{
    m_aiCommand = std::move(handler);
}

QString ExportEntryHandler::filenameTemplate() const
{
    return m_session.defaults()
        .stringValue(QString::fromLatin1(kFilenameTemplateKey))
        .value_or(QStringLiteral("[Project]_[Resolution]"));
}

// An empty timeline fails the first comparison, since 0 is not less than 0. The marks must leave
// at least one frame: with a length of 100, an Out at 500 counts as 100, while In and Out both at
// 40 give 40 > 40, which is false.
bool ExportEntryHandler::hasExportableClips() const
{
    const EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return false;
    // Something draws in the range, and not only pictures whose file is gone: the
    // export itself names a clip whose media is missing.
    const RenderGraph graph =
        RenderGraphBuilder::build(*timeline, TimelinePlayerCache::indexAssets(store.mediaAssets()), {});
    const qint64 length = graph.lengthFrames();
    return graph.missingMedia().size() < graph.clips.size()
        && std::min(length, store.outPoint().value_or(length)) > store.inPoint().value_or(0);
}

// Stops with a status message when there is nothing to export; otherwise it collects the issues
// and opens the readiness sheet. The issues inform and do not block: continueFromReadiness goes on
// whatever the list holds.
void ExportEntryHandler::beginShareExport()
{
    const EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline) {
        m_session.showStatus(QStringLiteral("Add clips to timeline first."), WorkspaceActionTone::blocked);
        return;
    }
    if (!hasExportableClips()) {
        m_session.showStatus(QStringLiteral("No file-backed video clips to export."), WorkspaceActionTone::blocked);
        return;
    }
    std::optional<ExportReadinessChecker::Perception> perception;
    if (store.analysis().perceptionGraph())
        perception = ExportReadinessChecker::perceptionOf(*store.analysis().perceptionGraph());
    // Assigning a fresh list drops the issues of the last opening, so the shape notice appended
    // below cannot pile up.
    m_readinessIssues = ExportReadinessChecker::check(
        *timeline, perception, store.analysis().clipQualityReports(),
        store.project() ? store.project()->mediaAssets : QList<MediaAsset>{}, &InstalledFontFamily::isInstalled);
    // Until the user picks one, the sheet offers what changes the project least.
    if (!m_destinationChosen) {
        // Worked out anew at each opening until a choice is made, so the offer follows changes to
        // the project's size or frame rate. Without a project the size is passed as 0 by 0.
        const auto& project = store.project();
        m_selectedDestination = ExportPlan::closestDestination(project ? project->width : 0,
                                                               project ? project->height : 0, timeline->frameRate);
    }
    // A destination of another shape fits the programme in; the check says how.
    if (const auto& project = store.project(); project && m_selectedDestination) {
        // Clamped before the narrowing to int, which could otherwise wrap a very large stored size
        // into a wrong one. A width of 20000 is compared as 16384.
        const QSize programme(int(std::clamp<qint64>(project->width, 0, 16384)),
                              int(std::clamp<qint64>(project->height, 0, 16384)));
        const QString fitted = ExportDestinationEncoding::shapeNotice(programme, *m_selectedDestination);
        if (!fitted.isEmpty()) {
            ExportReadinessChecker::Issue issue;
            issue.severity = ExportReadinessChecker::Severity::warning;
            issue.title = QStringLiteral("Frame shape");
            issue.detail = fitted;
            m_readinessIssues.append(issue);
        }
    }
    m_showExportReadiness = true;
    Q_EMIT changed();
}

void ExportEntryHandler::continueFromReadiness()
{
    m_showExportReadiness = false;
    Q_EMIT changed();
    triggerExportFlow();
}

void ExportEntryHandler::cancelReadiness()
{
    m_showExportReadiness = false;
    Q_EMIT changed();
}

// The clips are checked again here because the timeline may have changed while the readiness sheet
// was open. If nothing is left to export, the picker stays closed without a message.
void ExportEntryHandler::triggerExportFlow()
{
    if (!hasExportableClips())
        return;
    m_showDestinationPicker = true;
    Q_EMIT changed();
}

// The button's label is itself the key, matched exactly and with case, so rewording a label in the
// checker needs the same change here. A label not listed becomes a typed command in lower case:
// "Trim Silence" would be sent as "trim silence".
void ExportEntryHandler::handleExportReadinessFix(const QString& label)
{
    const auto openInspector = [this](ORYNInspectorTab tab) {
        m_session.updateWindowState([tab](EditorWindowState& window) {
            window.inspectorTab = tab;
            window.showInspector = true;
        });
    };
    // Stays empty for the labels handled on the spot, which open an inspector tab or show a
    // message; only a filled value reaches the command handler.
    std::optional<QString> command;
    if (label == QLatin1String("Close Gaps"))
        command = QStringLiteral("close gaps");
    else if (label == QLatin1String("Add Captions"))
        command = QStringLiteral("generate captions");
    else if (label == QLatin1String("Open Audio Enhance"))
        openInspector(ORYNInspectorTab::audio);
    else if (label == QLatin1String("Review Quality") || label == QLatin1String("Open Color Inspector"))
        openInspector(ORYNInspectorTab::effects);
    else if (label == QLatin1String("Review Clips"))
        openInspector(ORYNInspectorTab::video);
    else if (label == QLatin1String("Relink Media"))
        m_session.showStatus(QStringLiteral("Use the Browser to relink missing media files."),
                             WorkspaceActionTone::warning);
    else
        command = label.toLower();

    if (command) {
        if (m_aiCommand)
            m_aiCommand(*command);
        else
            m_session.showStatus(
                QStringLiteral("\"%1\" was not run: typed AI commands are not available in this window.").arg(label),
                WorkspaceActionTone::blocked);
    }
}

void ExportEntryHandler::setSelectedExportDestination(std::optional<ExportDestination> destination)
{
    // Set before the comparison, so picking the card that is already offered also counts as a
    // choice and beginShareExport stops replacing it.
    m_destinationChosen = true;
    if (m_selectedDestination == destination)
        return;
    m_selectedDestination = std::move(destination);
    Q_EMIT changed();
}

void ExportEntryHandler::confirmDestination(const ExportDestination& destination,
                                            const std::optional<QString>& outputName)
{
    m_showDestinationPicker = false;
    Q_EMIT changed();
    // The destination and name are captured by value because the caller's references may be gone
    // when the delay ends. executeExport reads the store at that later moment, not as it was at
    // the confirmation.
    scheduleFor(m_session.scheduler(), kConfirmDelayMs, this,
                [this, destination, outputName] { executeExport(destination, outputName); });
}

void ExportEntryHandler::cancelDestination()
{
    m_showDestinationPicker = false;
    Q_EMIT changed();
}

// m_render stays set after its job ends, so the pointer alone does not tell. A cancelled render
// still counts as exporting until its job has really finished.
bool ExportEntryHandler::isExporting() const
{
    return m_render && !m_render->job.isFinished();
}

// Runs in two halves. Up to the target check, every return leaves a running render and its
// progress fields untouched; after it, the old render is dropped, the fields are reset and the new
// job starts. A new reason to refuse belongs in the first half.
void ExportEntryHandler::executeExport(const ExportDestination& destination, const std::optional<QString>& outputName)
{
    const EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    auto prepared = StoreExportRequest::make(store);
    if (!prepared)
        return;
    // A card this computer cannot write says so before a file is asked for.
    if (const auto missing = ExportDestinationEncoding::unavailability(destination)) {
        m_session.showStatus(*missing, WorkspaceActionTone::blocked);
        return;
    }
    const std::optional<QString> chosen = chooseMovieFile(destination, outputName);
    // Closing the save panel without a file ends here, with nothing changed.
    if (!chosen || chosen->isEmpty())
        return;
    // Refused before anything starts, so a render already running goes on.
    const QList<ExportSourceFile>& sources = prepared->sources;
    if (const auto refused = ExportTargetGuard::refusal(*chosen, sources)) {
        const QString message = TimelineExportError::exportFailed(*refused).description();
        qCWarning(lcExportEntry) << "Export refused:" << message;
        m_session.showStatus(message, WorkspaceActionTone::blocked);
        return;
    }
    // The next save panel opens where this movie goes.
    m_lastFolder->set(QFileInfo(*chosen).absolutePath());

    if (m_render) {
        // Once m_render is reset, the old render's callbacks no longer find themselves current, so
        // its late progress and its cancelled result cannot overwrite the fields of the new
        // export.
        m_render->job.cancel(); // the later export takes over the fields
        m_render.reset();
    }
    m_progress = 0;
    m_done = false;
    m_error.reset();
    m_outputPath = *chosen;
    m_showProgress = true;
    Q_EMIT changed();

    // This empties prepared, and sources refers into it, so the target check had to come first and
    // sources must not be read from here on.
    TimelineExportRequest render = std::move(*prepared);
    // The card's own size, rate, codec, bit rates, sound and colours, written as an
    // advanced export is; a programme of another shape is fitted in, not stretched.
    const QSize programme = render.renderSizeOverride.value_or(QSize(1920, 1080));
    // apply writes into render, so the programme size was copied out beforehand. The path and
    // encoder settings are set afterwards and therefore win over anything apply may have put
    // there.
    ExportDestinationEncoding::apply(render, destination, programme,
                                     ExportPlan::movieFrameDuration(destination, timeline->frameRate));
    render.outputPath = *chosen;
    render.encoderSpeedPreset = m_speedPreset;
    render.encoderThreads = m_encoderThreads;
    render.performanceMode = AppPerformancePreferences::loadMode(m_session.defaults());
    AppPerformancePreferences::applyToWorkPools(render.performanceMode);

    // Taken once, so the backup notice and the checkpoint describe the same state of the project.
    // Both come before the job starts.
    const BackupRequest before = ProjectBackupTriggers::backupRequestFor(m_session);
    ProjectBackupStore::forDefaults(m_session.defaults())->noteExportStarting(before);
    auto state = std::make_shared<Render>();
    // A project with no package path has no place for checkpoints, so its export goes on without
    // one.
    if (!before.project.packagePath.isEmpty() && before.timeline) {
        state->checkpoints = CheckpointStore::forPackage(before.project.packagePath);
        state->checkpoints->record(*before.timeline, store.clips().size(), QString(), QString(), false);
    }
    state->projectID = store.project() ? store.project()->id : QString();
    // Kept with the render, so edits made while it runs do not change what the learning event is
    // measured on.
    state->timeline = timeline;
    state->outputPath = *chosen;
    // The project's export: closing the project cancels it.
    JobKey owner{state->projectID, QString(TimelineExporter::kJobKind)};
    // Both branches give the same job type, so watching and cancelling need not know which one
    // ran. Only one branch is evaluated, so owner is moved once; render must not be used
    // afterwards.
    state->job = ExportDestinationEncoding::isAudioOnly(destination)
        ? startSoundOnly(render, destination, m_session.jobs(), std::move(owner))
        : TimelineExporter::start(std::move(render), m_session.jobs(), std::move(owner));
    state->watcher = new JobWatcher(this);
    // m_render has to be set before the watching begins, since the callbacks ignore any render
    // that is not the current one.
    m_render = state;
    watchRender(state);
}

// Returns no path when the user backs out of the panel. A single mark, In or Out, is enough for
// the proposed name to treat the export as a range.
std::optional<QString> ExportEntryHandler::chooseMovieFile(const ExportDestination& destination,
                                                           const std::optional<QString>& outputName)
{
    const EditorStore& store = m_session.store();
    EditorFileDialogs::SaveRequest request;
    request.title = QStringLiteral("Export — ") + destination.name;
    request.suggestedName = ProposedFileName::of(
        ExportPlan::proposedFileName(outputName, SessionReadouts::projectName(m_session),
                                     store.inPoint().has_value() || store.outPoint().has_value(), destination));
    request.nameFilters = {ExportPlan::fileTypeFilter(destination.fileExtension)};
    request.startFolder = ExportPlan::saveStartFolder(m_lastFolder->value(), m_session.projectFilePath());
    return m_session.fileDialogs().chooseSaveLocation(request);
}

void ExportEntryHandler::watchRender(const std::shared_ptr<Render>& state)
{
    // A strong reference in the connections would form a ring: the Render's destructor releases
    // the watcher, and the watcher's connections would keep the Render alive.
    std::weak_ptr<Render> weak = state;
    connect(state->watcher, &JobWatcher::progressChanged, this, [this, weak](float fraction) {
        // Reports that arrive after the end or after a cancel are stale: the sheet
        // shows the end, not a bar that moves again.
        const auto current = weak.lock();
        if (!current || current != m_render || current->stopping || current->ended)
            return;
        m_progress = fraction;
        Q_EMIT changed();
    });
    connect(state->watcher, &JobWatcher::finished, this, [this, weak] {
        const auto finished = weak.lock();
        // Unlike the progress callback, this one does not test stopping: a cancelled render must
        // still have its end shown.
        if (!finished || finished != m_render)
            return;
        // The watcher announced the end: the job has already finished, so this takes its result without waiting.
        const TimelineExporter::Result result = finished->job.result();
        finished->ended = true;
        // Set for failures too. Success is m_done together with an empty m_error.
        m_done = true;
        if (result) {
            m_progress = 1.0;
            logLearningEvent(*finished);
        } else {
            m_error = result.error().description();
            qCWarning(lcExportEntry) << "Export failed:" << *m_error;
            const bool cancelled = result.error().kind == TimelineExportError::Kind::cancelled;
            m_session.showStatus(*m_error, cancelled ? WorkspaceActionTone::warning : WorkspaceActionTone::blocked);
        }
        Q_EMIT changed();
        Q_EMIT exportFinished();
    });
    // Connected first and watched last, so no report, not even from a job that ends at once, comes
    // before its callback is in place.
    state->watcher->watch(state->job);
}

// Called only after a successful render, when the output file is there to be measured.
void ExportEntryHandler::logLearningEvent(const Render& render)
{
    if (!render.timeline)
        return;
    // The loudness is measured on the written file, off the GUI thread; the event
    // goes to the learning log, which keeps it on disk only with the user's consent.
    const double cutsPerMinute = LearningModuleStore::shared().activeModule().thresholds.cutsPerMinute;
    Job<LoudnessReport> loudness =
        LoudnessMeter::measureAsync(m_session.jobs(), render.outputPath, render.timeline->frameRate);
    // Everything the event needs is captured by value, because another export may replace this
    // Render before the measurement is done. The cuts per minute are likewise those in force when
    // the export ended.
    FutureThen::on(
        loudness.future(), this,
        [project = render.projectID, timeline = *render.timeline, cutsPerMinute](const LoudnessReport& report) {
            // A report without a measured loudness still yields an event, just without the
            // loudness value.
            const std::optional<double> lufs =
                report.measured() ? std::optional<double>(report.integrated) : std::nullopt;
            AILearningEventLog::shared().append(
                ExportLearningSignal::event(project, timeline, cutsPerMinute, lufs, QDateTime::currentDateTimeUtc()));
        });
}

void ExportEntryHandler::cancelExport()
{
    if (!m_render || m_render->job.isFinished())
        return;
    // Set before the cancel, so progress already on its way is ignored. m_render is kept, because
    // the finished callback still has to take in the end.
    m_render->stopping = true;
    m_render->job.cancel();
}

// The cancel is only a request, so the job's end arrives after the sheet is closed. It is reported
// through the status line and does not reopen the sheet, as m_showProgress is left alone.
void ExportEntryHandler::cancelAndDismissProgress()
{
    cancelExport();
    dismissProgress();
}

void ExportEntryHandler::setRevealHandler(std::function<void(const QString&)> reveal)
{
    m_reveal = std::move(reveal);
}

void ExportEntryHandler::revealOutput()
{
    // The path is set when an export starts and cleared on dismissal, so after that there is
    // nothing to reveal.
    if (!m_outputPath || !m_reveal)
        return;
    if (const auto target = RevealTarget::forPath(*m_outputPath))
        m_reveal(target->toLocalFile());
}

// Clears only what the sheet shows. A running render goes on and can still log its learning event,
// because the Render keeps its own output path.
void ExportEntryHandler::dismissProgress()
{
    m_showProgress = false;
    m_progress = 0;
    m_done = false;
    m_error.reset();
    m_outputPath.reset();
    Q_EMIT changed();
}

} // namespace oryn
