#include "App/Editor/EditorSession.h"
#include "App/Editor/MissingLutNotice.h"
#include "App/Editor/ProxyFallbackNotice.h"

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "AI/Search/MediaSearchHost.h"
#include "Actions/Registry/MacroCommandSource.h"
#include "App/Editor/AssetCacheLoad.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/DocumentOnDisk.h"
#include "App/Editor/EditorAppearance.h"
#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSessionLogging.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/RatedMediaFiles.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/StabilizationStrip.h"
#include "App/Editor/WindowStateParts.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Project/CheckedProjectDocument.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/PackageDebris.h"
#include "Core/Store/MediaRelinkStore.h"
#include "Core/Store/OwnedJobsCanceller.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Core/Store/RecoveryKey.h"
#include "Core/Store/TimelineViewState.h"
#include "Media/ClipPreviewPictures.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/HeapTrim.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <array>
#include <utility>

namespace oryn {

namespace {

// What playback silences now: the roles muted, or not soloed while some are, the
// clips the role assignment's enable and solo leave out, and the lanes muted, or
// not soloed while some are.
/// The timelines the project's clips nest, which the player draws and hears.
QMap<QString, Timeline> nestedTimelines(const EditorStore& store)
{
    return store.project() ? store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{})
                           : QMap<QString, Timeline>{};
}

HeardTimeline::PlaybackMutes playbackMutes(const Timeline& timeline, const EditorStore& store)
{
    return HeardTimeline::playbackMutes(timeline, nestedTimelines(store), store.viewState());
}

/// The timeline and what its clips nest as playback hears them.
HeardTimeline::Heard heardTimeline(const Timeline& timeline, const EditorStore& store,
                                   const HeardTimeline::PlaybackMutes& mutes)
{
    return HeardTimeline::playback(timeline, nestedTimelines(store), mutes);
}

} // namespace

Q_LOGGING_CATEGORY(lcEditorSession, "oryn.editorsession")

namespace {

constexpr const char* kHandoffTag = "web-handoff";

} // namespace

/// What the package read at open found, handed from the worker to the main thread.
struct EditorSession::LoadResult {
    std::optional<Project> project;
    /// Set when nle_project.json exists but could not be read or decoded.
    std::optional<QString> failure;
    std::optional<WebHandoffBundle> handoff;
    /// The timelines' mixers (audio_mix.json); a damaged file gives none, logged.
    QHash<QString, AudioPostModel> mixers;
    /// The package's lock, taken before the read, and who holds it when not us. In
    /// a box the session empties: the finished job's future keeps a copy of this
    /// result, and a lock held in that copy would outlive the window.
    std::shared_ptr<ProjectLock::Result> lock = std::make_shared<ProjectLock::Result>();
    /// nle_project.json as it was before the read; none when there was none.
    std::optional<CheckedProjectDocument::Identity> documentIdentity;
    /// The name the package's recovery data lives under (RecoveryKey).
    QString recoveryKey;
};

namespace {

/// Installs the session's perception builder and lets the analysis strip show its
/// runs while nothing else holds the strip; the strip's Stop cancels the run.
void linkPerceptionAnalysis(AnalysisResults& analysis, BackgroundProgress& progress, QObject* context,
                            AnalysisResults::PerceptionBuilder builder)
{
    analysis.setPerceptionBuilder(std::move(builder));
    const QString label = QStringLiteral("Analyzing in background…");
    auto ownsStrip = std::make_shared<bool>(false);
    QObject::connect(&analysis, &AnalysisResults::perceptionChanged, context, [&analysis, &progress, label, ownsStrip] {
        if (analysis.isAnalyzing() && !*ownsStrip && !progress.analysisRunning()) {
            *ownsStrip = true;
            progress.startAnalysis(label);
        } else if (!analysis.isAnalyzing() && *ownsStrip) {
            *ownsStrip = false;
            if (progress.analysisLabel() == label)
                progress.endAnalysis();
        }
    });
    QObject::connect(&analysis, &AnalysisResults::analysisProgressChanged, context, [&analysis, &progress, ownsStrip] {
        if (*ownsStrip)
            progress.setAnalysisProgress(analysis.analysisProgress());
    });
    QObject::connect(&progress, &BackgroundProgress::analysisChanged, context, [&analysis, &progress, ownsStrip] {
        if (*ownsStrip && !progress.analysisRunning()) {
            *ownsStrip = false;
            analysis.cancelAnalysis();
        }
    });
}

} // namespace

EditorSession::EditorSession(EditorSessionOptions options, EditorSessionServices services, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_services(std::move(services))
    , m_scheduler(m_services.scheduler ? *m_services.scheduler : Scheduler::shared())
    , m_defaults(m_services.defaults ? *m_services.defaults : UserDefaults::shared())
    , m_jobs(m_services.jobs ? *m_services.jobs : JobRegistry::shared())
    , m_cancellingDialogs(std::make_unique<CancellingFileDialogs>())
    , m_fileDialogs(m_services.fileDialogs ? m_services.fileDialogs : m_cancellingDialogs.get())
    // Recovery snapshots and saves are written one after another, in the order of
    // the changes, so a later state is never overwritten by an earlier one. The
    // queue outlives the session: its last writes land after the session is gone,
    // and the package read of a later open waits behind them.
    , m_serialJobs(JobRegistry::serial(QStringLiteral("oryn.session.writes")))
    , m_onDisk(std::make_shared<DocumentOnDisk>())
{

    m_store = std::make_unique<EditorStore>(std::nullopt, &m_defaults);
    // Key repeats fold into one undo step on the session's clock.
    m_store->setScheduler(m_scheduler);
    m_ownedJobs = std::make_unique<OwnedJobsCanceller>(*m_store);
    m_playbackEngine = std::make_unique<PlaybackEngine>(m_scheduler);
    m_playerCache = m_services.playerBuilder ? std::make_unique<TimelinePlayerCache>(m_services.playerBuilder)
                                             : std::make_unique<TimelinePlayerCache>();
    m_thumbnailCache = m_services.thumbnailExtractor ? std::make_unique<ThumbnailCache>(m_services.thumbnailExtractor)
                                                     : std::make_unique<ThumbnailCache>();
    m_waveformCache = m_services.waveformExtractor ? std::make_unique<WaveformCache>(m_services.waveformExtractor)
                                                   : std::make_unique<WaveformCache>();
    m_relinkStore = std::make_unique<MediaRelinkStore>(RelinkChooser{}, &m_defaults);
    m_clipPreview = std::make_unique<ClipPreviewPictures>();
    m_ratedMedia = std::make_unique<RatedMediaFiles>();
    m_banner = std::make_unique<WorkspaceStatusBanner>(m_scheduler);
    m_macroCommands = std::make_unique<MacroCommandSource>();
    m_progress = std::make_unique<BackgroundProgress>();
    m_windowNotices = std::make_unique<EditorWindowNotices>();
    ProxyFallbackNotice::install(*this);
    MissingLutNotice::install(*this);
    linkPerceptionAnalysis(m_store->analysis(), *m_progress, this,
                           m_services.perceptionBuilder ? m_services.perceptionBuilder
                                                        : &PerceptionGraphBuilder::buildForJob);

    // Passes the viewer starts show on the strip; one the user stopped there runs
    // again when playback next starts.
    new StabilizationStrip(StabilizationPasses::shared(), *m_progress, this);
    connect(m_playbackEngine.get(), &PlaybackEngine::changed, this,
            [engine = m_playbackEngine.get(), wasPlaying = false]() mutable {
                if (engine->isPlaying() && !wasPlaying)
                    StabilizationPasses::shared().allowStopped();
                wasPlaying = engine->isPlaying();
            });

    connect(m_store.get(), &EditorStore::mutationCountChanged, this, &EditorSession::onMutationCountChanged);
    AudioMixStore& mixers = AudioMixStore::of(*m_store);
    mixers.setScheduler(m_scheduler);
    connect(&mixers, &AudioMixStore::edited, this, &EditorSession::onMixerEdited);
    connect(&mixers, &AudioMixStore::soundNotice, this,
            [this](const QString& text) { showStatus(text, WorkspaceActionTone::blocked); });
    // A refused edit changed nothing; its reason is what the user reads.
    connect(m_store.get(), &EditorStore::editRefused, this,
            [this](const QString&, const QString& reason) { showStatus(reason, WorkspaceActionTone::blocked); });
    connect(m_store.get(), &EditorStore::playheadFrameChanged, this, &EditorSession::onStorePlayheadChanged);
    // The graded preview shows the selected clip (the first of the store's selection).
    connect(m_store.get(), &EditorStore::selectedClipIDsChanged, this, [this] {
        if (SessionReadouts::selectedClipID(*this) == m_previewedClipID)
            return;
        m_previewedClipID = SessionReadouts::selectedClipID(*this);
        rebuildClipPreview(m_store->mutationCount());
    });
    connect(m_playbackEngine.get(), &PlaybackEngine::playheadFrameChanged, this,
            &EditorSession::onEnginePlayheadChanged);
    // A role or lane muted, unmuted, soloed or unsoloed changes what plays without an edit.
    connect(&m_store->viewState(), &TimelineViewState::changed, this, [this] {
        const auto timeline = m_store->currentTimeline();
        auto heard = timeline ? playbackMutes(*timeline, *m_store)
                              : HeardTimeline::PlaybackMutes{m_store->viewState().audioRoleMuted(), {}};
        if (heard == m_heardRoleMutes)
            return;
        m_heardRoleMutes = std::move(heard);
        if (!m_isOpen || !timeline || !m_store->project())
            return;
        m_playerCache->forgetLastRequest();
        const HeardTimeline::Heard played = heardTimeline(*timeline, *m_store, m_heardRoleMutes);
        m_playerCache->rebuild(played.timeline, m_store->project()->mediaAssets, m_store->mutationCount(),
                               played.nested);
    });
}

EditorSession::~EditorSession()
{
    close();
    m_scheduler.cancel(m_autoSaveTask);
    m_scheduler.cancel(m_badgeTask);
    m_scheduler.cancel(m_recoveryTimeout);
    m_scheduler.cancel(m_mixerRecoveryTask);
    for (const quint64 task : std::as_const(m_followUps))
        m_scheduler.cancel(task);
    // The last recovery snapshots still land on the serial queue after the session
    // goes; the application's shutdown waits for them, the GUI thread never does.
}

void EditorSession::setFileDialogs(EditorFileDialogs* dialogs)
{
    m_fileDialogs = dialogs ? dialogs : m_cancellingDialogs.get();
}

// ---- window state and settings

void EditorSession::updateWindowState(const std::function<void(EditorWindowState&)>& change)
{
    EditorWindowState changed = m_window;
    change(changed);
    if (changed == m_window)
        return;
    std::swap(m_window, changed);
    // Every field belongs to one part, so a change always reaches some part's listeners.
    Q_ASSERT(WindowStateParts::changed(changed, m_window));
    m_windowNotices->publish(changed, m_window);
    Q_EMIT windowStateChanged();
}

void EditorSession::showStatus(const QString& message, WorkspaceActionTone tone)
{
    m_banner->showStatus(message, tone);
}

const std::optional<WorkspaceActionStatus>& EditorSession::workspaceStatus() const
{
    return m_banner->status();
}

// ---- lifecycle

void EditorSession::setCommandCenterWiring(std::function<void(EditorSession&)> wire)
{
    m_wire = std::move(wire);
}

void EditorSession::setCommandCenterUnwiring(std::function<void(EditorSession&)> unwire)
{
    m_unwire = std::move(unwire);
}

void EditorSession::setProjectLoading(bool loading)
{
    if (m_isProjectLoading == loading)
        return;
    m_isProjectLoading = loading;
    Q_EMIT isProjectLoadingChanged(loading);
}

void EditorSession::open()
{
    if (m_isOpen)
        return;
    m_isOpen = true;
    const quint64 generation = ++m_openGeneration;
    // Read before this session marks itself running: false or missing means the
    // window shown before did not go away normally.
    m_lastRunEndedCleanly = m_defaults.boolValue(QLatin1String(kCleanShutdownKey)).value_or(false);
    // Marked at once rather than after the read: a crash while the package is
    // still loading is an unclean end too. Written by the defaults' worker, so the
    // open does not wait for the disk; it lands long before the package is read.
    m_defaults.setBoolInBackground(QLatin1String(kCleanShutdownKey), false);

    if (m_options.projectFilePath.isEmpty()) {
        finishOpen();
        return;
    }
    setProjectLoading(true);
    updateWindowState([](EditorWindowState& w) { w.emptyStateOverlayDismissed = false; });

    // Reading and decoding a large document takes longer than a frame: off the main
    // thread, on the queue the saves and recovery copies go to. A window closed just
    // before may still have its last save and mixer copy queued there: read beside
    // them, this open could load the document from before that save (and a later
    // save would put it back over the newer one) or find the recovery copy the save
    // is about to remove, and offer it. Behind them, it reads what they wrote.
    const QString packagePath = m_options.projectFilePath;
    const bool readHandoff = m_options.catalogTags.contains(QLatin1String(kHandoffTag));
    std::shared_ptr<CheckedProjectDocument> checked = std::exchange(m_options.checkedDocument, nullptr);
    auto job = m_serialJobs.start([packagePath, readHandoff, checked](JobContext&) mutable {
        LoadResult result;
        const QString documentPath =
            QDir(packagePath).filePath(QLatin1String(ProjectPackageStore::kFrameProjectFileName));
        // The document as the open's check decoded it, unless a save queued here
        // before this read has replaced the file since.
        std::shared_ptr<CheckedProjectDocument> decoded = std::exchange(checked, nullptr);
        // One writer per project: the lock is taken before the read, so a second
        // window or process learns it is not the writer before it shows anything.
        *result.lock = ProjectLock::acquire(packagePath);
        // The package's writer clears what killed writes left in it; a read-only
        // window touches nothing there.
        const bool writer = result.lock->lock != nullptr;
        if (writer)
            PackageDebris::sweepKilledWrites(packagePath);
        if (decoded && !decoded->isCurrent(documentPath))
            decoded.reset();
        if (QFileInfo::exists(documentPath)) {
            auto read = decoded ? std::expected<std::shared_ptr<CheckedProjectDocument>, FileError>(std::move(decoded))
                                : CheckedProjectDocument::read(packagePath);
            decoded.reset();
            if (read) {
                // A save later replaces only a file that still holds the bytes decoded here.
                result.documentIdentity = (*read)->identity;
                result.project = std::move((*read)->project);
                result.recoveryKey = RecoveryKey::of(result.project->id, packagePath);
                result.mixers = AudioMixFile::read(packagePath);
            } else {
                result.documentIdentity = CheckedProjectDocument::identityOf(documentPath);
                result.failure = read.error().message();
                // A copy beside the damaged document keeps it safe should anything
                // be saved into this package later.
                if (writer)
                    PackageDebris::keepUnreadableDocument(packagePath);
            }
        }
        if (readHandoff)
            result.handoff = WebHandoffBundle::readAccepted(
                QDir(packagePath).filePath(QLatin1String(ProjectPackageStore::kHandoffFileName)));
        return result;
    });
    m_background.append(
        FutureThen::onLater(job.future(), mainThreadContext(), [self = QPointer(this), generation](LoadResult result) {
            if (self && self->m_isOpen && self->m_openGeneration == generation)
                self->finishLoad(std::move(result));
        }));
}

void EditorSession::finishLoad(LoadResult result)
{
    const ProjectLock::Result lock = std::exchange(*result.lock, {});
    m_lock = lock.lock;
    m_onDisk->set(result.documentIdentity);
    if (const auto& holder = lock.heldBy) {
        const QString where = lock.heldInThisProcess
            ? QStringLiteral("another window")
            : QStringLiteral("another window or program (%1)").arg(holder->describe());
        m_readOnlyReason =
            QStringLiteral("This project is open in %1. It is open here read-only: changes are not saved.").arg(where);
    } else if (!m_lock && !m_options.projectFilePath.isEmpty()) {
        // Without its lock this window cannot know it is the one writer: it writes nothing.
        qCWarning(lcEditorSession).noquote() << "No lock in" << m_options.projectFilePath << "—" << lock.failure;
        m_readOnlyReason = QStringLiteral("This project cannot be locked for writing here: %1. It is open here "
                                          "read-only: changes are not saved.")
                               .arg(lock.failure.isEmpty() ? QStringLiteral("the reason is unknown") : lock.failure);
    }
    if (lock.tookOverFrom)
        qCInfo(lcEditorSession).noquote() << "Took over the lock left by" << lock.tookOverFrom->describe();
    // Known to the gate before the document is in the store: nothing the load
    // starts may write for a read-only session.
    ProjectWriteGate& gate = ProjectWriteGate::of(*m_store);
    gate.setOpen(m_options.projectFilePath, result.project ? result.project->id : QString());
    gate.setReadOnly(m_readOnlyReason);
    if (m_lock) {
        // Every write of the session asks, not only its saves: a lock gone turns it read-only.
        gate.setLockCheck([lock = std::weak_ptr<const ProjectLock>(m_lock)]() -> std::optional<QString> {
            const auto held = lock.lock();
            return held ? held->lost() : std::nullopt;
        });
        connect(&gate, &ProjectWriteGate::lockLost, this, &EditorSession::turnReadOnlyAfterLosingTheLock,
                Qt::UniqueConnection);
    }
    if (result.project) {
        RecoveryKey::setFor(*m_store, result.project->id, result.recoveryKey);
        m_store->setProject(std::move(result.project));
        AudioMixStore::of(*m_store).load(std::move(result.mixers));
        // The search index is built on its worker now, not when a search first asks.
        MediaSearchHost::of(*m_store);
        const auto& project = *m_store->project();
        m_store->setSelectedTimelineID(project.timelines.isEmpty() ? std::nullopt
                                                                   : std::optional(project.timelines.first().id));
        QStringList assetIDs;
        assetIDs.reserve(project.mediaAssets.size());
        for (const MediaAsset& asset : project.mediaAssets)
            assetIDs.append(asset.id);
        AssetCacheLoad::startAll(*this, std::move(assetIDs));
        if (!project.mediaAssets.isEmpty())
            updateWindowState([](EditorWindowState& w) { w.emptyStateOverlayDismissed = true; });
    } else if (result.failure) {
        // The damaged document stays where it is. The load kept a copy beside it
        // when this window is the package's writer; a read-only window is refused
        // that copy, and the gate counts it so.
        if (!m_lock)
            (void)gate.refusal(ProjectWritePath::unreadableDocumentCopy);
        qCWarning(lcEditorSession).noquote() << "Project did not load:" << *result.failure;
        showStatus(QStringLiteral("Could not open the project: %1").arg(*result.failure), WorkspaceActionTone::blocked);
    }

    if (const auto timeline = m_store->currentTimeline()) {
        m_playbackEngine->configure(timeline->frameRate, timeline->durationFrames);
        const HeardTimeline::Heard heard = heardTimeline(*timeline, *m_store, playbackMutes(*timeline, *m_store));
        m_playerCache->rebuild(heard.timeline, m_store->project()->mediaAssets, 0, heard.nested);
    }
    if (result.handoff && result.handoff->mediaRelinkRequired)
        m_relinkStore->populateFromHandoff(*result.handoff, m_options.projectFilePath);
    // Stays on show while the window is read-only; other messages pass over it.
    m_banner->setStandingStatus(m_readOnlyReason, WorkspaceActionTone::blocked);
    setProjectLoading(false);
    // The document's text and tree were freed on the loading thread.
    HeapTrim::soon();

    m_followUps.append(scheduleFor(m_scheduler, kReadinessCheckDelayMs, this, [this] { runExportReadinessCheck(); }));
    m_followUps.append(
        scheduleFor(m_scheduler, kQualityScanDelayMs, this, [this] { scheduleBackgroundQualityScan(); }));
    m_followUps.append(scheduleFor(m_scheduler, kSuggestionDelayMs, this, [this] { runContentTypeSuggestion(); }));
    finishOpen();
}

void EditorSession::finishOpen()
{
    if (m_wire)
        m_wire(*this);
    checkForRecovery();
    EditorAppearance::applyWorkspacePreset(*this, EditorAppearance::activeWorkspacePreset(m_defaults));
    Q_EMIT projectOpened();
}

void EditorSession::close()
{
    if (!m_isOpen)
        return;
    // An edit made within the debounce before closing is queued now, not dropped.
    if (m_mixerRecoveryTask != 0) {
        m_scheduler.cancel(m_mixerRecoveryTask);
        m_mixerRecoveryTask = 0;
        writeMixerRecovery();
    }
    if (m_autoSaveTask != 0) {
        m_scheduler.cancel(m_autoSaveTask);
        m_autoSaveTask = 0;
        saveProject();
    }
    m_scheduler.cancel(m_badgeTask);
    m_badgeTask = 0;
    setSavedBadge(false);
    // Changes the user chose to throw away are no crash to recover from: behind
    // the session's last recovery copies, every copy and unsaved step is answered.
    if (std::exchange(m_discardingAtClose, false))
        keepRecoveryAnswer(std::nullopt, true);
    // The lock goes behind the last write queued above, never before it lands.
    if (m_lock) {
        auto held = std::make_shared<std::shared_ptr<ProjectLock>>(std::move(m_lock));
        auto release = m_serialJobs.start([held](JobContext&) {
            held->reset();
            return true;
        });
        m_background.append(FutureThen::after(release.future(), [](bool) {}));
    }
    m_readOnlyReason.reset();
    m_isOpen = false;
    if (m_unwire)
        m_unwire(*this);
    // Written by the settings worker, as opening writes it: waiting for the disk here
    // held the window for up to a tenth of a second on a busy disk. The value reads
    // back at once, and quitting waits for the write.
    m_defaults.setBoolInBackground(QLatin1String(kCleanShutdownKey), true);
}

// ---- change hooks

void EditorSession::onMutationCountChanged(qint64 count)
{
    autoSaveIfNeeded();
    writeRecoverySnapshot(count);
    const auto timeline = m_store->currentTimeline();
    if (timeline && m_store->project()) {
        const HeardTimeline::Heard heard = heardTimeline(*timeline, *m_store, playbackMutes(*timeline, *m_store));
        m_playerCache->rebuild(heard.timeline, m_store->project()->mediaAssets, count, heard.nested);
    }
    rebuildClipPreview(count);
}

void EditorSession::onStorePlayheadChanged(qint64 frame)
{
    const auto timeline = m_store->currentTimeline();
    const QString timecode = SessionReadouts::formatTimecode(frame, timeline ? timeline->frameRate : 30.0);
    updateWindowState([&](EditorWindowState& w) { w.playheadTimecode = timecode; });
    if (!m_playbackEngine->isPlaying())
        m_playbackEngine->setPlayheadFrame(std::clamp<qint64>(frame, 0, m_playbackEngine->timelineDurationFrames()));
}

void EditorSession::onEnginePlayheadChanged(qint64 frame)
{
    m_store->seek(std::max<qint64>(frame, 0));
    if (!m_playbackEngine->isPlaying())
        return;
    const TimelineViewport range = m_store->viewState().visibleFrameRange();
    if (range.startFrame + 30 <= frame && frame <= range.endFrame - 60)
        return;
    const qint64 start = std::max<qint64>(frame - 60, 0);
    const qint64 width = std::max<qint64>(range.endFrame - range.startFrame, 300);
    m_store->viewState().setVisibleFrameRange({start, start + width});
}

void EditorSession::waitForBackgroundWork()
{
    // Each tracked future is the main-thread continuation of a piece of work: it
    // finishes once its result has been delivered here. Deliver posted events
    // until all have, including whatever they started in turn.
    QDeadlineTimer deadline(120'000);
    while (!m_background.isEmpty() && !deadline.hasExpired()) {
        const QList<QFuture<void>> pending = std::exchange(m_background, {});
        for (const QFuture<void>& future : pending) {
            while (!future.isFinished() && !deadline.hasExpired()) {
                QCoreApplication::sendPostedEvents();
                QThread::yieldCurrentThread();
            }
        }
    }
}

} // namespace oryn
